/*
 * Drives HttpClient against a real HTTP server on the loopback address and checks what comes back
 * through a MainThreadQueue. Each test adds its routes to the fixture's server, starts it, then
 * creates a client as a local variable. Requests go out through the client, and their callbacks
 * run only when the test thread drains the queue. Routes must be added before Start, and Url gives
 * a usable address only after it, because the port is chosen there. Downloads are judged by the
 * files they leave in a per-test folder.
 */
#include "engine/net/http_client.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "tests/engine/net/loopback_server.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// A file that can't be opened reads as an empty string, so comparing with non-empty expected
// content also fails when the file is missing. Binary mode keeps the bytes exact.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("tl_http_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The folder name can repeat between runs, so leftovers of an interrupted run are cleared
    // first; a stale file could otherwise satisfy or break a check.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Sends through the worker and drains the queue as a frame loop would until the answer
  // comes; the callback runs on this thread.
  HttpResponse SendAndWait(HttpClient& client, HttpRequest request) {
    std::optional<HttpResponse> answer;
    client.Send(std::move(request), queue_, [&](const HttpResponse& r) { answer = r; });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!answer && std::chrono::steady_clock::now() < deadline) {
      queue_.Drain();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // A timeout is a non-fatal failure: the caller gets a default HttpResponse and carries on with
    // its own checks.
    EXPECT_TRUE(answer.has_value()) << "no answer within 20 s";
    return answer.value_or(HttpResponse{});
  }

  fs::path folder_;
  MainThreadQueue queue_;
  // The tests keep their client local, so it is destroyed before the queue and the server it uses.
  LoopbackServer server_;
};

TEST_F(HttpClientTest, GetAndPostReachTheServerAndAnswerOnTheQueue) {
  // Written by the handler on a server thread, and read here only after SendAndWait has returned
  // the answer to that request.
  std::string posted;
  std::string postedType;
  server_.server().Get("/hello", [](const httplib::Request&, httplib::Response& res) {
    res.set_header("Retry-After", "30");
    res.set_content("hi there", "text/plain");
  });
  server_.server().Post("/collect", [&](const httplib::Request& req, httplib::Response& res) {
    posted = req.body;
    postedType = req.get_header_value("Content-Type");
    res.set_content("ok", "text/plain");
  });
  server_.Start();
  HttpClient client;

  HttpResponse got = SendAndWait(client, HttpRequest::Get(server_.Url("/hello")));
  EXPECT_TRUE(got.ok()) << got.error;
  EXPECT_EQ(got.status, 200);
  EXPECT_EQ(got.body, "hi there");
  // The server sent "Retry-After"; the lower-case lookup pins down that callers needn't know the
  // server's spelling.
  EXPECT_EQ(got.headers["retry-after"], "30");

  HttpResponse sent = SendAndWait(
      client, HttpRequest::Post(server_.Url("/collect"), "{\"a\":1}\n", "application/x-ndjson"));
  EXPECT_TRUE(sent.ok()) << sent.error;
  EXPECT_EQ(posted, "{\"a\":1}\n");
  EXPECT_EQ(postedType, "application/x-ndjson");
}

TEST_F(HttpClientTest, FailuresAreReportedWithTheirReason) {
  server_.server().Get("/missing",
                       [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
  server_.Start();
  HttpClient client;
  struct Case {
    const char* what;
    std::string url;
    long status;
  };
  // Only the 404 case gets an HTTP answer, so only it carries a status. The others fail before any
  // response exists and must report 0, yet still give an error text.
  const Case cases[] = {
      {"an error status", server_.Url("/missing"), 404},
      {"nobody listening", "http://127.0.0.1:1/", 0},
      {"a scheme other than http(s)", "file:///etc/passwd", 0},
      {"no address at all", "", 0},
  };
  for (const Case& c : cases) {
    HttpResponse r = SendAndWait(client, HttpRequest::Get(c.url));
    EXPECT_FALSE(r.ok()) << c.what;
    EXPECT_FALSE(r.error.empty()) << c.what;
    EXPECT_EQ(r.status, c.status) << c.what;
  }
}

TEST_F(HttpClientTest, ACompleteDownloadIsRenamedIntoPlace) {
  const std::string video(256 * 1024, 'v');
  server_.server().Get("/video.mp4", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(video, "video/mp4");
  });
  server_.Start();
  HttpClient client;
  const fs::path destination = folder_ / "cache7.mp4";

  HttpResponse r =
      SendAndWait(client, HttpRequest::Download(server_.Url("/video.mp4"), destination.string()));
  EXPECT_TRUE(r.ok()) << r.error;
  // The bytes of a download go to the file, not into the response as well.
  EXPECT_TRUE(r.body.empty());
  EXPECT_EQ(ReadFile(destination), video);
  EXPECT_FALSE(fs::exists(destination.string() + ".download"));
}

// A transfer cut short (the server promises more than it sends) or refused leaves the file that
// stood under the name before untouched, and no temporary file behind.
TEST_F(HttpClientTest, AnIncompleteOrFailedDownloadLeavesTheOldFile) {
  server_.server().Get("/cut.mp4", [](const httplib::Request&, httplib::Response& res) {
    // Announces 1000 bytes but writes 11, so the client can notice the loss only by comparing
    // against the announced length.
    res.set_content_provider(1000, "video/mp4", [](size_t, size_t, httplib::DataSink& sink) {
      sink.write("only a part", 11);
      return false;  // the connection drops mid-body
    });
  });
  server_.server().Get("/gone.mp4", [](const httplib::Request&, httplib::Response& res) {
    res.status = 500;
    // The error answer has a body of its own, which must not end up in the destination file.
    res.set_content("server trouble", "text/plain");
  });
  server_.Start();
  HttpClient client;
  const fs::path destination = folder_ / "cache8.mp4";
  // The old file is written anew on each pass, so the second case doesn't depend on what the first
  // left. The inner braces close the stream, flushing it before the transfer starts.
  for (const char* path : {"/cut.mp4", "/gone.mp4"}) {
    { std::ofstream(destination, std::ios::binary) << "the old video"; }
    HttpResponse r =
        SendAndWait(client, HttpRequest::Download(server_.Url(path), destination.string()));
    EXPECT_FALSE(r.ok()) << path;
    EXPECT_EQ(ReadFile(destination), "the old video") << path;
    EXPECT_FALSE(fs::exists(destination.string() + ".download")) << path;
  }
}

// Every answer is bounded: one that announces more than its limit is refused before the body,
// one that never ends (chunked, no length) is cut at the limit, and one exactly at the limit
// arrives whole. A cut download leaves the file that stood there and no temporary file.
TEST_F(HttpClientTest, AnswersPastTheirLimitAreCutOffAndKeepNothing) {
  constexpr std::int64_t kLimit = 4096;
  server_.server().Get("/announced", [](const httplib::Request&, httplib::Response& res) {
    // 4097 bytes, the smallest body over the limit; "/exact" sends 4096, the largest one allowed.
    res.set_content(std::string(kLimit + 1, 'a'), "text/plain");
  });
  server_.server().Get("/exact", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(std::string(kLimit, 'b'), "text/plain");
  });
  // Atomic because server threads add to it while the test thread reads it. It sums over both
  // "/endless" cases, the plain one and the download.
  std::atomic<std::int64_t> endlessSent{0};
  server_.server().Get("/endless", [&](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider("text/plain", [&](size_t, httplib::DataSink& sink) {
      const std::string chunk(1000, 'c');
      // Counted before the write, so a chunk the client no longer takes is included. With
      // 1000-byte chunks the limit of 4096 is crossed in the fifth.
      endlessSent += static_cast<std::int64_t>(chunk.size());
      // Bounded so that a client that never stops reading cannot keep the test running.
      return endlessSent < 50'000'000 && sink.write(chunk.data(), chunk.size());
    });
  });
  server_.Start();
  HttpClient client;

  struct Case {
    const char* path;
    bool download;
    bool tooLarge;
  };
  const Case cases[] = {
      {"/announced", false, true}, {"/endless", false, true}, {"/exact", false, false},
      {"/announced", true, true},  {"/endless", true, true},  {"/exact", true, false},
  };
  const fs::path destination = folder_ / "cache1.mp4";
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + (c.download ? " (download)" : ""));
    { std::ofstream(destination, std::ios::binary) << "the old video"; }
    HttpRequest request = c.download
                              ? HttpRequest::Download(server_.Url(c.path), destination.string())
                              : HttpRequest::Get(server_.Url(c.path));
    request.maxBodyBytes = kLimit;
    HttpResponse r = SendAndWait(client, request);
    EXPECT_EQ(r.tooLarge, c.tooLarge);
    EXPECT_EQ(r.ok(), !c.tooLarge) << r.error;
    if (c.tooLarge) {
      // The text spells out the value of kLimit, so the two must change together.
      EXPECT_EQ(r.error, "answer larger than 4096 bytes");
      EXPECT_TRUE(r.body.empty());
      EXPECT_EQ(ReadFile(destination), "the old video");
    } else if (c.download) {
      EXPECT_EQ(ReadFile(destination), std::string(kLimit, 'b'));
    } else {
      EXPECT_EQ(r.body, std::string(kLimit, 'b'));
    }
    EXPECT_FALSE(fs::exists(destination.string() + ".download"));
  }
  // Far above two times 4096 because the server can push data into socket buffers before it
  // notices the client has gone, but well below the 50,000,000 at which the handler stops by
  // itself.
  EXPECT_LT(endlessSent.load(), 10'000'000) << "the endless answer was not cut off";
}

// Quitting while a slow request is in flight must not hang the game, and no answer may reach
// a queue whose owner is going away.
TEST_F(HttpClientTest, DestroyingTheClientAbortsAndDeliversNothing) {
  std::atomic<bool> release{false};
  server_.server().Get("/slow", [&](const httplib::Request&, httplib::Response& res) {
    // Sends one byte about every 20 ms and ends only once release is set, so the answer can't
    // complete while the client exists.
    res.set_chunked_content_provider("text/plain", [&](size_t, httplib::DataSink& sink) {
      if (release) return false;
      sink.write(".", 1);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      return true;
    });
  });
  server_.Start();
  bool delivered = false;
  const auto started = std::chrono::steady_clock::now();
  {
    HttpClient client;
    HttpRequest slow = HttpRequest::Get(server_.Url("/slow"));
    // Far longer than the 5 seconds allowed below, so a request timeout can't be what lets the
    // destructor return.
    slow.timeoutMs = 60000;
    client.Send(slow, queue_, [&](const HttpResponse&) { delivered = true; });
    client.Send(slow, queue_, [&](const HttpResponse&) { delivered = true; });
    // Gives the transfer time to get going, so the destructor meets work in progress.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  const auto took = std::chrono::steady_clock::now() - started;
  // Set only after the time is taken: the client had to get away without the server's help. It
  // then lets a handler still streaming finish, so the server can stop.
  release = true;
  // Runs whatever the client may have queued before it went; without this drain, delivered would
  // stay false even if an answer had slipped through.
  queue_.Drain();
  EXPECT_FALSE(delivered);
  EXPECT_LT(took, std::chrono::seconds(5));
}

}  // namespace
}  // namespace eng

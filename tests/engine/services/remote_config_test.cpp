#include "engine/services/remote_config.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/replay_timing.h"
#include "tests/engine/io/log_capture.h"
#include "tests/engine/net/loopback_server.h"

namespace eng {
namespace {

// How the body is sent: as it stands, announced as 3 GB, or as chunks that never end.
enum class Stream { Plain, Huge, Endless };

// The service's answer for one case: a status, a body and headers, and how long it takes.
struct Answer {
  int status = 200;
  std::string body;
  std::string retryAfter;
  int delayMs = 0;
  Stream stream = Stream::Plain;
};

// The most a hostile answer sends before the server gives up on a client that reads on.
constexpr size_t kHostileBytes = size_t{64} << 20;

// The lines of the client's own ("remote configuration: ...") that log has seen.
std::vector<std::string> ClientLines(const LogCapture& log) {
  std::vector<std::string> out;
  for (const std::string& line : log.Lines()) {
    if (line.rfind("remote configuration: ", 0) == 0) out.push_back(line);
  }
  return out;
}

class RemoteConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server_.server().Get("/config", [this](const httplib::Request&, httplib::Response& res) {
      ++requests_;
      const Answer answer = CurrentAnswer();
      if (answer.delayMs) std::this_thread::sleep_for(std::chrono::milliseconds(answer.delayMs));
      res.status = answer.status;
      if (!answer.retryAfter.empty()) res.set_header("Retry-After", answer.retryAfter);
      const std::string chunk(64 << 10, ' ');
      if (answer.stream == Stream::Huge) {
        res.set_content_provider(size_t{3} << 30, "application/json",
                                 [chunk](size_t offset, size_t, httplib::DataSink& sink) {
                                   return offset < kHostileBytes &&
                                          sink.write(chunk.data(), chunk.size());
                                 });
      } else if (answer.stream == Stream::Endless) {
        res.set_chunked_content_provider(
            "application/json", [chunk](size_t offset, httplib::DataSink& sink) {
              return offset < kHostileBytes && sink.write(chunk.data(), chunk.size());
            });
      } else {
        res.set_content(answer.body, "application/json");
      }
    });
    server_.Start();
  }
  // A slow answer of an earlier case may still be on the server's thread: the answer is shared.
  void SetAnswer(const Answer& answer) {
    std::lock_guard<std::mutex> lock(answerMutex_);
    answer_ = answer;
  }
  Answer CurrentAnswer() {
    std::lock_guard<std::mutex> lock(answerMutex_);
    return answer_;
  }
  HttpRemoteConfigDef Def(bool withAddress = true) {
    HttpRemoteConfigDef def;
    if (withAddress) def.address = server_.Url("/config");
    def.timeoutSeconds = 0.5;
    return def;
  }
  // Runs "frames" until the fetch task has ended; the clock advances with the real time.
  TaskEnd Fetch(RemoteConfigClient& client) {
    std::optional<TaskEnd> end;
    client.FetchAsync(0, [&](TaskEnd e) { end = e; });
    const auto start = std::chrono::steady_clock::now();
    while (!end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      double now = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      client.Update(now);
      if (now > 10) break;
    }
    EXPECT_TRUE(end.has_value()) << "the fetch never ended";
    return end.value_or(TaskEnd::Cancelled);
  }

  std::mutex answerMutex_;
  Answer answer_;
  std::atomic<int> requests_{0};
  // Declared after the mutex, the answer and the counter, so it is destroyed before them; its
  // handler uses all three.
  LoopbackServer server_;
  LogCapture log_;
};

TEST_F(RemoteConfigTest, EachKindOfAnswerGivesItsStatus) {
  struct Case {
    const char* what;
    Answer answer;
    bool withAddress;
    TaskEnd end;
    LastFetchStatus status;
    FetchFailureReason reason;
  };
  const Case cases[] = {
      {"values",
       {200, R"({"adduration": "30"})", "", 0},
       true,
       TaskEnd::Completed,
       LastFetchStatus::Success,
       FetchFailureReason::None},
      {"an error status",
       {500, "", "", 0},
       true,
       TaskEnd::Faulted,
       LastFetchStatus::Failure,
       FetchFailureReason::Error},
      {"not an object of texts",
       {200, R"({"adduration": 30})", "", 0},
       true,
       TaskEnd::Faulted,
       LastFetchStatus::Failure,
       FetchFailureReason::Error},
      {"throttled",
       {429, "", "120", 0},
       true,
       TaskEnd::Faulted,
       LastFetchStatus::Failure,
       FetchFailureReason::Throttled},
      {"too slow",
       {200, "{}", "", 1500},
       true,
       TaskEnd::Faulted,
       LastFetchStatus::Pending,
       FetchFailureReason::None},
      {"no address",
       {200, "{}", "", 0},
       false,
       TaskEnd::Faulted,
       LastFetchStatus::Failure,
       FetchFailureReason::Error},
  };
  // A new client per case keeps the throttling of one case from turning away the next fetch.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetAnswer(c.answer);
    HttpRemoteConfig client(Def(c.withAddress));
    EXPECT_EQ(Fetch(client), c.end);
    EXPECT_EQ(client.lastFetchStatus(), c.status);
    EXPECT_EQ(client.lastFetchFailureReason(), c.reason);
  }
}

TEST_F(RemoteConfigTest, FetchedValuesCountOnlyOnceActivated) {
  SetAnswer({200, R"({"adduration": "30", "unknown_key": "x"})", "", 0});
  HttpRemoteConfig client(Def());
  bool defaultsSet = false;
  client.SetDefaultsAsync({{"adduration", ""}, {"ad_inhouse", ""}},
                          [&](TaskEnd e) { defaultsSet = e == TaskEnd::Completed; });
  client.Update(0);
  EXPECT_TRUE(defaultsSet);
  EXPECT_EQ(Fetch(client), TaskEnd::Completed);
  EXPECT_EQ(client.GetValue("adduration").StringValue, "") << "not active yet";
  bool activated = false;
  client.ActivateAsync([&](TaskEnd) { activated = true; });
  client.Update(1);
  EXPECT_TRUE(activated);
  EXPECT_EQ(client.GetValue("adduration").StringValue, "30");
  EXPECT_EQ(client.GetValue("adduration").ByteArrayValue(), (std::vector<uint8_t>{'3', '0'}));
  // Defaults and fetched values are joined: "adduration" is in both and is listed once. '_' sorts
  // before 'd', which puts "ad_inhouse" first.
  EXPECT_EQ(client.Keys(), (std::vector<std::string>{"ad_inhouse", "adduration", "unknown_key"}));
}

// After a throttling answer the client does not ask again before the time the service named.
TEST_F(RemoteConfigTest, AThrottledClientWaitsWithoutAsking) {
  SetAnswer({429, "", "120", 0});
  HttpRemoteConfig client(Def());
  const auto before = std::chrono::system_clock::now();
  Fetch(client);
  // The start is taken before the request, so the gap is 120 s plus the time the answer took; the
  // 2 s of slack cover that.
  EXPECT_NEAR(std::chrono::duration<double>(client.throttledEndTime() - before).count(), 120, 2);
  SetAnswer({200, "{}", "", 0});
  // The service would now answer 200, so a faulted fetch with the request count still at 1 shows
  // that the client refused by itself.
  EXPECT_EQ(Fetch(client), TaskEnd::Faulted);
  EXPECT_EQ(client.lastFetchFailureReason(), FetchFailureReason::Throttled);
  EXPECT_EQ(requests_.load(), 1);
}

std::string Keys(int count, const std::string& value = "v") {
  std::string body;
  for (int i = 0; i < count; ++i) {
    body += (i ? ",\"a" : "\"a") + std::to_string(1000000 + i) + "\":\"" + value + "\"";
  }
  return body;
}

// Hostile answers: each ends in one line of the client's, never more, and none of them gets the
// answer's text into the log whole.
TEST_F(RemoteConfigTest, AHostileAnswerIsOneLine) {
  struct Case {
    const char* what;
    Answer answer;
    TaskEnd end;
    std::string line;
  };
  const std::string tooLarge =
      "remote configuration: the fetch failed (answer larger than 262144 bytes)";
  const Case cases[] = {
      {"announced as 3 GB", {200, "", "", 0, Stream::Huge}, TaskEnd::Faulted, tooLarge},
      {"endless", {200, "", "", 0, Stream::Endless}, TaskEnd::Faulted, tooLarge},
      {"a million keys", {200, "{" + Keys(1000000) + "}", "", 0}, TaskEnd::Faulted, tooLarge},
      {"a value of 300 KB",
       {200, R"({"adduration": ")" + std::string(300000, '9') + "\"}", "", 0},
       TaskEnd::Faulted,
       tooLarge},
      {"nested 100000 deep",
       {200, R"({"a": )" + std::string(100000, '[') + std::string(100000, ']') + "}", "", 0},
       TaskEnd::Faulted,
       "remote configuration: the answer is not a JSON object of texts (\"a\" is an array)"},
      {"an unclosed nesting",
       {200, std::string(200000, '{'), "", 0},
       TaskEnd::Faulted,
       "remote configuration: the answer is not a JSON object of texts"},
      {"a number",
       {200, R"({"adduration": 30})", "", 0},
       TaskEnd::Faulted,
       "remote configuration: the answer is not a JSON object of texts (\"adduration\" is a "
       "number)"},
      {"null",
       {200, R"({"ad_inhouse": null})", "", 0},
       TaskEnd::Faulted,
       "remote configuration: the answer is not a JSON object of texts (\"ad_inhouse\" is null)"},
      {"an object under a forged key",
       {200, R"({"k\n[error] forged": {"b": "c"}})", "", 0},
       TaskEnd::Faulted,
       "remote configuration: the answer is not a JSON object of texts (\"k\\n[error] forged\" is "
       "an object)"},
      {"a list",
       {200, R"(["adduration", "30"])", "", 0},
       TaskEnd::Faulted,
       "remote configuration: the answer is not a JSON object of texts"},
      {"10000 unknown keys",
       {200, "{" + Keys(10000) + R"(, "adduration": "30"})", "", 0},
       TaskEnd::Completed,
       "remote configuration: 9936 keys past the first 64 without a default were left out"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LogCapture log;
    SetAnswer(c.answer);
    HttpRemoteConfig client(Def());
    client.SetDefaultsAsync({{"adduration", ""}}, nullptr);
    EXPECT_EQ(Fetch(client), c.end);
    EXPECT_EQ(ClientLines(log), std::vector<std::string>{c.line});
    for (const std::string& line : log.Lines()) EXPECT_LT(line.size(), 400u);
  }
}

TEST_F(RemoteConfigTest, KeysWithoutADefaultAreKeptUpToTheirLimit) {
  SetAnswer({200, "{" + Keys(100) + R"(, "adduration": "30"})", "", 0});
  HttpRemoteConfig client(Def());
  client.SetDefaultsAsync({{"adduration", ""}}, nullptr);
  ASSERT_EQ(Fetch(client), TaskEnd::Completed);
  client.ActivateAsync(nullptr);
  client.Update(100);
  EXPECT_EQ(client.GetValue("adduration").StringValue, "30") << "a key with a default always stays";
  EXPECT_EQ(client.Keys().size(), kMaxUnknownConfigKeys + 1);
  EXPECT_EQ(client.Keys().front(), "a1000000") << "the first keys are kept";
}

// A throttling answer's wait is held to a day: nothing overflows the clock, and a value that
// is no number of seconds gives the default wait.
TEST_F(RemoteConfigTest, AThrottlingWaitIsHeldToADay) {
  struct Case {
    const char* retryAfter;
    double seconds;
  };
  const Case cases[] = {
      {"120", 120},
      {"10000000000", kMaxThrottleSeconds},
      {"99999999999999999999999999999999", kMaxThrottleSeconds},
      {"-5", 60},
      {"1e9", 60},
      {"Wed, 21 Oct 2015 07:28:00 GMT", 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.retryAfter);
    SetAnswer({429, "", c.retryAfter, 0});
    HttpRemoteConfig client(Def());
    const auto before = std::chrono::system_clock::now();
    EXPECT_EQ(Fetch(client), TaskEnd::Faulted);
    EXPECT_NEAR(std::chrono::duration<double>(client.throttledEndTime() - before).count(),
                c.seconds, 2);
  }
}

// A timeout far too long (which once came to no timeout, or a negative one that failed at
// once) or no number at all is held to the range, with one line; the fetch then works.
TEST_F(RemoteConfigTest, ATimeoutOutsideItsRangeIsHeldWithOneLine) {
  struct Case {
    double seconds;
    std::string line;
  };
  const Case cases[] = {
      {1e308,
       "remote configuration: a timeout of 1e+308 seconds is outside 0.1 to 120; waiting "
       "120 seconds"},
      {1e17,
       "remote configuration: a timeout of 1e+17 seconds is outside 0.1 to 120; waiting "
       "120 seconds"},
      {std::nan(""),
       "remote configuration: a timeout of nan seconds is outside 0.1 to 120; "
       "waiting 10 seconds"},
      {-1,
       "remote configuration: a timeout of -1 seconds is outside 0.1 to 120; waiting 10 "
       "seconds"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    LogCapture log;
    SetAnswer({200, R"({"adduration": "30"})", "", 300});
    HttpRemoteConfigDef def = Def();
    def.timeoutSeconds = c.seconds;
    HttpRemoteConfig client(def);
    EXPECT_EQ(Fetch(client), TaskEnd::Completed);
    EXPECT_EQ(ClientLines(log), std::vector<std::string>{c.line});
  }
}

// A replayed run counts in the seconds Update is given, never in the machine's: an answer slower
// than the time-out still comes at the first Update after the fetch, and the throttle ends when
// the given seconds reach what the service named.
TEST_F(RemoteConfigTest, UnderReplayTimingTheAnswerAndTheThrottleFollowTheGivenClock) {
  struct ReplayTimingOn {
    ReplayTimingOn() { SetReplayTiming(true); }
    ~ReplayTimingOn() { SetReplayTiming(false); }
  } replay;
  constexpr double kFrame = 1.0 / 60;
  SetAnswer({429, "", "120", 700});  // longer than the half second the client waits
  HttpRemoteConfig client(Def());
  std::vector<TaskEnd> ends;
  auto fetchAt = [&](double seconds) {
    client.Update(seconds);
    client.FetchAsync(0, [&](TaskEnd end) { ends.push_back(end); });
    client.Update(seconds + kFrame);
  };

  fetchAt(10);
  ASSERT_EQ(ends, (std::vector<TaskEnd>{TaskEnd::Faulted}));
  EXPECT_EQ(client.lastFetchFailureReason(), FetchFailureReason::Throttled);
  EXPECT_EQ(client.throttledEndTime(), ServiceCalendar(10 + kFrame) + std::chrono::seconds(120));

  SetAnswer({200, "{}", "", 0});
  fetchAt(130);
  EXPECT_EQ(client.lastFetchFailureReason(), FetchFailureReason::Throttled);
  EXPECT_EQ(requests_.load(), 1);
  fetchAt(131);
  EXPECT_EQ(ends.back(), TaskEnd::Completed);
  EXPECT_EQ(requests_.load(), 2);
  for (const std::string& line : log_.Lines()) EXPECT_EQ(line.find("no answer in time"), line.npos);
}

}  // namespace
}  // namespace eng

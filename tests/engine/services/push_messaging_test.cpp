// The push client against hostile local clients: fields of the wrong type, tokens that are no
// tokens, lines that never end, clients that connect and say nothing.

#include "engine/services/push_messaging.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/io/temp_folder.h"
#include "tests/engine/io/log_capture.h"

namespace eng {
namespace {

// A connected client of the push socket; closed when it goes.
class Client {
 public:
  explicit Client(const std::string& path) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    // A stream connect on a Unix socket succeeds once the listener has queued it, so connected_
    // does not show that the push client has accepted this connection.
    connected_ = ::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  }
  ~Client() { ::close(fd_); }
  bool Write(const std::string& text) {
    size_t done = 0;
    // A write may take only part of the text, so the loop goes on from the bytes already taken.
    // Without a connection it never runs and the result is false.
    while (connected_ && done < text.size()) {
      const ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
      if (n <= 0) return false;
      done += static_cast<size_t>(n);
    }
    return connected_;
  }
  /// Whether the client's side has seen the end of the connection within a second.
  bool ClosedByPeer() {
    // The receive timeout keeps read from blocking for good. An end of stream gives 0; a timeout
    // gives -1 and a received byte gives 1, so both count as not closed.
    timeval wait{1, 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    char byte;
    return ::read(fd_, &byte, 1) == 0;
  }

 private:
  int fd_;
  bool connected_ = false;
};

// Runs a LocalPushClient on a socket in a temporary folder. The test body only sleeps and polls,
// so the callbacks come from another thread; they append to messages_ and tokens_ under mutex_,
// and the tests watch those through WaitFor.
class PushClientTest : public ::testing::Test {
 protected:
  void SetUp() override { StartClient(""); }
  void StartClient(const std::string& storedToken) {
    // The old client must go first: in the assignment alone, the new one would be built on the
    // same socket path while the old one still lived.
    client_.reset();
    client_ = std::make_unique<LocalPushClient>(LocalPushClientDef{socket_, storedToken});
    // Both receivers are set before the start below, so nothing that arrives early lacks a
    // receiver.
    client_->SetMessageReceived([this](const PushMessage& m) {
      std::lock_guard<std::mutex> lock(mutex_);
      messages_.push_back(m);
    });
    client_->SetTokenReceived([this](const std::string& token) {
      std::lock_guard<std::mutex> lock(mutex_);
      tokens_.push_back(token);
    });
    std::atomic<bool> ready{false};
    client_->CheckDependenciesAsync([&](DependencyStatus) { ready = true; });
    for (int i = 0; i < 1000 && !ready; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // In SetUp a failure here skips the test body. Called from a test body, it only returns from
    // StartClient.
    ASSERT_TRUE(ready);
  }
  // Waits (at most two seconds) until done() holds.
  bool WaitFor(const std::function<bool()>& done) {
    // done() runs with mutex_ held, so it may read the vectors directly but must not lock mutex_
    // itself. The lock is released before each sleep, or the callbacks could not append.
    for (int i = 0; i < 1000; ++i) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        if (done()) return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }
  // The temporary Client closes at the end of this statement, so the line may be read after its
  // sender has gone.
  bool Send(const std::string& line) { return Client(socket_).Write(line + "\n"); }
  std::vector<std::string> PushLines() {
    std::vector<std::string> out;
    for (const std::string& line : log_.Lines()) {
      if (line.rfind("push messaging: ", 0) == 0) out.push_back(line);
    }
    return out;
  }

  // Members are destroyed in reverse order: client_ stands last so that it stops before the
  // vectors, mutex and log it uses go. folder_ must stand before socket_, which is made from it.
  LogCapture log_;
  TempFolder folder_;
  std::string socket_ = folder_.File("push.sock");
  std::mutex mutex_;
  std::vector<PushMessage> messages_;
  std::vector<std::string> tokens_;
  std::unique_ptr<LocalPushClient> client_;
};

// Builds a JSON object of count distinct keys; 2 gives {"k100":"v","k101":"v"}. Starting at 100
// keeps the keys equally long up to 900 entries.
std::string DataEntries(int count) {
  std::string data;
  for (int i = 0; i < count; ++i) {
    if (i) data += ',';
    data += "\"k";
    data += std::to_string(100 + i);
    data += "\":\"v\"";
  }
  return "{" + data + "}";
}

// Each line is followed by a message that marks the end of the case, so a line that gave no
// call at all is seen as such.
TEST_F(PushClientTest, AMalformedLineIsOneLineAndTheClientGoesOn) {
  struct Case {
    const char* what;
    std::string line;
    std::string logged;
    // Called with mutex_ held. The messages include the closing "end of case" one, so a line that
    // was delivered makes two and an ignored line leaves one.
    std::function<void(const std::vector<PushMessage>&, const std::vector<std::string>&)> check;
  };
  // One byte past the limit, the shortest text that must be refused.
  const std::string longText(kMaxPushTextBytes + 1, 't');
  const std::string longToken(5000, 'a');
  // All cases run against the same client, and each must log exactly one line. Sizes are those
  // after JSON decoding: in the line break case, 3 letters, 1 newline and 14 further characters
  // make 18 bytes.
  const Case cases[] = {
      {"a sender that is a number", R"({"message":{"from":5,"link":"https://a.example"}})",
       "push messaging: message fields taken as absent: from (not a text)",
       [](auto& m, auto&) {
         ASSERT_EQ(m.size(), 2u);
         EXPECT_EQ(m[0].from, "");
         EXPECT_EQ(m[0].link, "https://a.example");
       }},
      {"a title that is an array and a null link",
       R"({"message":{"notification":{"title":["Hi"],"body":"b"},"link":null}})",
       "push messaging: message fields taken as absent: link (not a text), notification.title "
       "(not a text)",
       [](auto& m, auto&) {
         // The bad fields are left empty but the message still arrives. The log names link first
         // although it comes last in the JSON, so its order is not the sender's.
         ASSERT_EQ(m.size(), 2u);
         EXPECT_TRUE(m[0].hasNotification);
         EXPECT_EQ(m[0].title, "");
         EXPECT_EQ(m[0].body, "b");
         EXPECT_EQ(m[0].link, "");
       }},
      {"a notification that is a text and data that is a list",
       R"({"message":{"notification":"Hi","data":[1]}})",
       "push messaging: message fields taken as absent: notification (not an object), data (not "
       "an object)",
       [](auto& m, auto&) {
         ASSERT_EQ(m.size(), 2u);
         EXPECT_FALSE(m[0].hasNotification);
         EXPECT_TRUE(m[0].data.empty());
       }},
      {"data entries that are nested, and a body past the limit",
       R"({"message":{"notification":{"body":")" + longText +
           R"("},"data":{"a":"1","b":[[1]],"c":{"d":1},"e":2,"f":true,"g":null}}})",
       "push messaging: message fields taken as absent: notification.body (longer than 4096 "
       "bytes), 3 data entries (not short texts)",
       [](auto& m, auto&) {
         ASSERT_EQ(m.size(), 2u);
         EXPECT_EQ(m[0].body, "");
         // Numbers and booleans are kept as their text. The array b, the object c and the null g
         // are the 3 entries logged as dropped.
         EXPECT_EQ(m[0].data, (std::vector<std::pair<std::string, std::string>>{
                                  {"a", "1"}, {"e", "2"}, {"f", "true"}}));
       }},
      {"more data entries than a message keeps", R"({"message":{"data":)" + DataEntries(70) + "}}",
       "push messaging: message fields taken as absent: 6 data entries past the first 64",
       [](auto& m, auto&) {
         ASSERT_EQ(m.size(), 2u);
         // Of 70 entries 64 stay, which leaves the 6 in the log line.
         EXPECT_EQ(m[0].data.size(), kMaxPushDataEntries);
       }},
      {"a message that is a number", R"({"message":5})",
       "push messaging: a line that is neither a message nor a token was ignored",
       [](auto& m, auto&) { EXPECT_EQ(m.size(), 1u); }},
      {"no JSON", "{\"message\":",
       "push messaging: a line that is neither a message nor a token "
       "was ignored",
       [](auto& m, auto&) { EXPECT_EQ(m.size(), 1u); }},
      {"a token that is a number", R"({"token":5})",
       "push messaging: a token that is not a text was ignored",
       [](auto&, auto& t) { EXPECT_TRUE(t.empty()); }},
      {"a huge token", R"({"token":")" + longToken + "\"}",
       "push messaging: a token of 5000 bytes was ignored (a token is 1 to 1024 visible ASCII "
       "characters)",
       [](auto&, auto& t) { EXPECT_TRUE(t.empty()); }},
      {"a token with a line break", R"({"token":"abc\n[error] forged"})",
       "push messaging: a token of 18 bytes was ignored (a token is 1 to 1024 visible ASCII "
       "characters)",
       [](auto&, auto& t) { EXPECT_TRUE(t.empty()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      messages_.clear();
      tokens_.clear();
    }
    // The log is not cleared between cases, so this count marks where the current case's lines
    // begin.
    const size_t before = PushLines().size();
    // One connection: its lines are handled in order.
    ASSERT_TRUE(
        Client(socket_).Write(c.line + "\n" + R"({"message":{"from":"end of case"}})" + "\n"));
    ASSERT_TRUE(
        WaitFor([&] { return !messages_.empty() && messages_.back().from == "end of case"; }));
    const std::vector<std::string> lines = PushLines();
    EXPECT_EQ(
        std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(before), lines.end()),
        std::vector<std::string>{c.logged});
    std::lock_guard<std::mutex> lock(mutex_);
    c.check(messages_, tokens_);
  }
}

// A client that says nothing, one that never ends its line and one that sends a megabyte
// without a newline stand beside a client that sends a message: the message arrives.
TEST_F(PushClientTest, IdleAndEndlessClientsKeepNoOtherWaiting) {
  Client idle(socket_);
  Client unfinished(socket_);
  ASSERT_TRUE(unfinished.Write(R"({"message":{"from":"never ends")"));
  Client flood(socket_);
  // The write blocks while the socket's buffer is full, so a megabyte normally goes through only
  // if the push client keeps reading past its line limit.
  ASSERT_TRUE(flood.Write(std::string(1 << 20, 'x')));
  ASSERT_TRUE(Send(R"({"message":{"from":"good"}})"));
  ASSERT_TRUE(WaitFor([&] { return messages_.size() == 1; }));
  EXPECT_EQ(messages_[0].from, "good");

  // The flood's overlong line is dropped up to its newline, once; its next line counts.
  ASSERT_TRUE(
      flood.Write(std::string(1 << 20, 'x') + "\n" + R"({"message":{"from":"after"}})" + "\n"));
  // Both megabytes belong to one line, as the first newline comes after the second. That is why
  // one dropped line is logged below.
  ASSERT_TRUE(WaitFor([&] { return messages_.size() == 2; }));
  EXPECT_EQ(messages_[1].from, "after");
  EXPECT_EQ(PushLines(),
            std::vector<std::string>{"push messaging: a line longer than 65536 bytes was dropped"});
}

TEST_F(PushClientTest, AClientPastTheMostConnectionsIsClosedWithOneLine) {
  // Held by pointer because a copied Client would share the descriptor, and the copy's destructor
  // would close it.
  std::vector<std::unique_ptr<Client>> idle;
  for (size_t i = 0; i < kMaxPushConnections; ++i)
    idle.push_back(std::make_unique<Client>(socket_));
  // The connections are taken in order; the last one in is past the limit.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  Client extra(socket_);
  Client another(socket_);
  EXPECT_TRUE(extra.ClosedByPeer());
  EXPECT_TRUE(another.ClosedByPeer());
  // Two clients were turned away, yet the line is logged once.
  EXPECT_EQ(PushLines(), std::vector<std::string>{"push messaging: 16 clients are connected; "
                                                  "further ones are closed until one leaves"});
  // Closing one connection frees a place. The pause lets the push client notice it; otherwise the
  // next sender could still be turned away.
  idle.pop_back();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ASSERT_TRUE(Send(R"({"message":{"from":"room again"}})"));
  EXPECT_TRUE(WaitFor([&] { return messages_.size() == 1; }));
}

// A token kept from an earlier run is used only when it is one; anything else the settings store
// held is replaced by a new token.
TEST_F(PushClientTest, AStoredTokenIsKeptOnlyWhenItIsAToken) {
  struct Case {
    const char* what;
    std::string stored;
    bool kept;
  };
  const Case cases[] = {
      {"a token", "refreshed-token-0042", true},
      {"a huge text", std::string(100000, 'a'), false},
      {"a line break", "abc\ndef", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Replaces the client that SetUp started, so each case begins with its own stored text.
    StartClient(c.stored);
    std::string token;
    std::atomic<bool> done{false};
    client_->GetTokenAsync([&](const PushTaskResult&, const std::string& t) {
      // The token is written before done is set, and the test reads it only after seeing done, so
      // the string needs no lock.
      token = t;
      done = true;
    });
    for (int i = 0; i < 1000 && !done; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_TRUE(done);
    if (c.kept) {
      EXPECT_EQ(token, c.stored);
    } else {
      // A refused text gives way to a new token of 32 characters, which must itself pass the token
      // check.
      EXPECT_EQ(token.size(), 32u);
      EXPECT_TRUE(IsPushToken(token));
    }
  }
}

}  // namespace
}  // namespace eng

#include "engine/services/remote_config.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/replay_timing.h"
#include "tests/engine/io/log_capture.h"
#include "tests/engine/net/loopback_server.h"

namespace eng {
namespace {

// The service's answer for one case: a status, a body and headers, and how long it takes.
struct Answer {
  int status = 200;
  std::string body;
  std::string retryAfter;
  int delayMs = 0;
};

class RemoteConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server_.server().Get("/config", [this](const httplib::Request&, httplib::Response& res) {
      ++requests_;
      const Answer answer = CurrentAnswer();
      if (answer.delayMs) std::this_thread::sleep_for(std::chrono::milliseconds(answer.delayMs));
      res.status = answer.status;
      if (!answer.retryAfter.empty()) res.set_header("Retry-After", answer.retryAfter);
      res.set_content(answer.body, "application/json");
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
  EXPECT_EQ(client.Keys(), (std::vector<std::string>{"ad_inhouse", "adduration", "unknown_key"}));
}

// After a throttling answer the client does not ask again before the time the service named.
TEST_F(RemoteConfigTest, AThrottledClientWaitsWithoutAsking) {
  SetAnswer({429, "", "120", 0});
  HttpRemoteConfig client(Def());
  const auto before = std::chrono::system_clock::now();
  Fetch(client);
  EXPECT_NEAR(std::chrono::duration<double>(client.throttledEndTime() - before).count(), 120, 2);
  SetAnswer({200, "{}", "", 0});
  EXPECT_EQ(Fetch(client), TaskEnd::Faulted);
  EXPECT_EQ(client.lastFetchFailureReason(), FetchFailureReason::Throttled);
  EXPECT_EQ(requests_.load(), 1);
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

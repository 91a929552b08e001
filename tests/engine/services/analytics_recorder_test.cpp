/*
 * Checks that analytics calls become numbered JSON lines in a file and reach an HTTP collector in
 * batches, through refused sends, restarts and a torn last line. Recorders built one after another
 * in a test share the fixture's folder and file, and so act as successive runs of one program. The
 * clock is a number handed to Update, which lets retry delays be tested without waiting them out;
 * only the exchange with the local server takes real time.
 */
#include "engine/services/analytics_recorder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/io/temp_folder.h"
#include "tests/engine/io/log_capture.h"
#include "tests/engine/net/loopback_server.h"

namespace eng {
namespace {

using Json = nlohmann::json;

std::vector<Json> ReadLines(const std::string& text) {
  std::vector<Json> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    // Blank lines are skipped because Json::parse throws on empty text, as it would on a torn
    // line.
    if (!line.empty()) out.push_back(Json::parse(line));
  }
  return out;
}

// A collector that refuses the first `failures` batches and keeps the lines of the others.
class Collector {
 public:
  explicit Collector(int failures) : failures_(failures) {
    server_.server().Post("/collect", [this](const httplib::Request& req, httplib::Response& res) {
      // Requests are handled off the test's thread, so the counters and the list are touched only
      // under the lock.
      std::lock_guard<std::mutex> lock(mutex_);
      // Counted before the refusal, so batches() gives attempts, not deliveries.
      ++batches_;
      if (failures_ > 0) {
        --failures_;
        res.status = 503;
        return;
      }
      for (Json& line : ReadLines(req.body)) received_.push_back(line);
      res.set_content("ok", "text/plain");
    });
    server_.Start();
  }
  std::string url() const { return server_.Url("/collect"); }
  std::vector<Json> received() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Returns a copy made under the lock, which the caller can read while the server goes on.
    return received_;
  }
  int batches() {
    std::lock_guard<std::mutex> lock(mutex_);
    return batches_;
  }

 private:
  std::mutex mutex_;
  int failures_;
  int batches_ = 0;
  std::vector<Json> received_;
  // Declared last and so destroyed first, while the mutex and the list its handler uses still
  // exist.
  LoopbackServer server_;
};

class AnalyticsRecorderTest : public ::testing::Test {
 protected:
  AnalyticsRecorderDef Def(const std::string& endpoint) {
    AnalyticsRecorderDef def;
    // The same file for every recorder in a test, which is what carries lines from one to the
    // next.
    def.file = folder.File("analytics.jsonl");
    def.endpoint = endpoint;
    def.batchSize = 3;
    def.retrySeconds = 2;
    return def;
  }
  // Runs "frames" of the recorder at the given clock until it has no batch in flight.
  void Settle(AnalyticsRecorder& recorder, double now) {
    // The clock stands still while this waits, so no retry falls due meanwhile. The loop sleeps at
    // least 1 ms per turn and gives up after 5000 turns, about 5 seconds or more.
    recorder.Update(now);
    for (int i = 0; i < 5000 && recorder.sending(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      recorder.Update(now);
    }
    // A fatal assertion in a helper leaves only the helper; the calling test is marked failed but
    // runs on.
    ASSERT_FALSE(recorder.sending());
  }
  std::vector<std::string> Names(const std::vector<Json>& lines) {
    std::vector<std::string> out;
    // Lines without a name are listed by their kind, or as an empty string if they have neither.
    for (const Json& j : lines) out.push_back(j.value("name", j.value("kind", std::string())));
    return out;
  }

  TempFolder folder;
  LogCapture log;
};

TEST_F(AnalyticsRecorderTest, EveryCallIsOneNumberedLineInTheFile) {
  AnalyticsRecorder recorder(Def(""));
  recorder.LogEvent("LevelLoaded_07");
  recorder.SetUserProperty("LevelLoaded", "lvl_07");
  recorder.LogEvent("ad_impression", {{"ad_platform", std::string("AppLovin")}, {"value", 0.25}});
  recorder.TrackEvent("k7x2qa");
  std::ifstream in(folder.File("analytics.jsonl"));
  std::stringstream text;
  text << in.rdbuf();
  std::vector<Json> lines = ReadLines(text.str());
  ASSERT_EQ(lines.size(), 4u);
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i]["seq"], i + 1);
  EXPECT_EQ(lines[0]["client"], "analytics");
  EXPECT_EQ(lines[0]["name"], "LevelLoaded_07");
  EXPECT_EQ(lines[1]["kind"], "userProperty");
  EXPECT_EQ(lines[1]["value"], "lvl_07");
  // Parameters are stored as an array of pairs, which keeps the order of the call; a JSON object
  // would be sorted by key.
  EXPECT_EQ(lines[2]["parameters"], Json::parse(R"([["ad_platform","AppLovin"],["value",0.25]])"));
  EXPECT_EQ(lines[3]["client"], "attribution");
  EXPECT_EQ(lines[3]["token"], "k7x2qa");
  // Without an endpoint everything stays for a later send.
  recorder.Update(100);
  EXPECT_EQ(recorder.unsentCount(), 4u);
  // The token belongs in the file but must not show up in the log.
  for (const std::string& line : log.Lines()) EXPECT_EQ(line.find("k7x2qa"), std::string::npos);
}

// The collector refuses the first two sends: the batch waits 2 s, then 4 s, and then every line
// arrives once, in order, in batches of at most three.
TEST_F(AnalyticsRecorderTest, AFailedSendKeepsTheBatchAndNothingArrivesTwice) {
  Collector collector(2);
  AnalyticsRecorder recorder(Def(collector.url()));
  for (int i = 1; i <= 7; ++i) recorder.LogEvent('e' + std::to_string(i));

  Settle(recorder, 0);
  EXPECT_EQ(collector.batches(), 1);
  Settle(recorder, 1.9);
  EXPECT_EQ(collector.batches(), 1) << "retried before its delay";
  Settle(recorder, 2.0);
  EXPECT_EQ(collector.batches(), 2);
  // The second refusal came at 2.0 and the wait is now 4 s, so the next try is due at 6.0 and 5.9
  // is too early.
  Settle(recorder, 5.9);
  EXPECT_EQ(collector.batches(), 2) << "the second delay doubles";
  EXPECT_EQ(recorder.unsentCount(), 7u);
  // Five rounds are more than 3 + 3 + 1 lines need, so a needless extra send would raise the batch
  // count.
  for (int frame = 0; frame < 5; ++frame) Settle(recorder, 6.0);

  EXPECT_EQ(recorder.unsentCount(), 0u);
  EXPECT_EQ(collector.batches(), 5);  // two refused, then 3 + 3 + 1 lines
  EXPECT_EQ(Names(collector.received()),
            (std::vector<std::string>{"e1", "e2", "e3", "e4", "e5", "e6", "e7"}));
}

// A run that ends before its lines could go out sends them in the next run; what was delivered
// before is not sent again, and the numbering goes on.
TEST_F(AnalyticsRecorderTest, UnsentLinesSurviveARestartAndSentOnesStaySent) {
  {
    // The inner scope ends this recorder before the next one opens the same file.
    AnalyticsRecorder offline(Def(""));
    offline.LogEvent("first");
    offline.LogEvent("second");
  }
  Collector collector(0);
  {
    AnalyticsRecorder online(Def(collector.url()));
    EXPECT_EQ(online.unsentCount(), 2u);
    Settle(online, 0);
    online.LogEvent("third");
    Settle(online, 0);
  }
  {
    AnalyticsRecorder again(Def(collector.url()));
    // Delivery is remembered across recorders, so the three lines already sent do not count as
    // unsent here.
    EXPECT_EQ(again.unsentCount(), 0u);
    again.LogEvent("fourth");
    Settle(again, 0);
  }
  std::vector<Json> got = collector.received();
  EXPECT_EQ(Names(got), (std::vector<std::string>{"first", "second", "third", "fourth"}));
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[3]["seq"], 4);
  EXPECT_EQ(got[0]["install"], got[3]["install"]) << "one install id across runs";
}

TEST_F(AnalyticsRecorderTest, ATornLastLineFromAKilledRunIsSkippedWithOneLine) {
  {
    AnalyticsRecorder recorder(Def(""));
    recorder.LogEvent("whole");
  }
  // Cut off in the middle of a record and without a newline, like a write that was interrupted.
  std::ofstream(folder.File("analytics.jsonl"), std::ios::app) << "{\"seq\":2,\"ins";
  {
    AnalyticsRecorder recorder(Def(""));
    EXPECT_EQ(recorder.unsentCount(), 1u);
    EXPECT_TRUE(log.Errors().empty());
    // The log covers both recorders so far, so the first must have written nothing to it.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("1 unreadable analytics lines skipped"), std::string::npos);
    // Has to begin on a fresh line: joined to the torn text it would be unreadable too, and the
    // count below would be 1.
    recorder.LogEvent("after");
  }
  AnalyticsRecorder reread(Def(""));
  EXPECT_EQ(reread.unsentCount(), 2u) << "the line after the torn one stands on its own";
}

}  // namespace
}  // namespace eng

#include "engine/services/analytics_recorder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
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

// An endpoint that takes the batch but answers with more than an answer may have: the send
// counts as failed and the lines stay, with one line that says why.
TEST_F(AnalyticsRecorderTest, AnAnswerPastItsSizeKeepsTheBatch) {
  LoopbackServer server;
  server.server().Post("/collect", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(std::string(1 << 20, 'x'), "text/plain");
  });
  server.Start();
  AnalyticsRecorder recorder(Def(server.Url("/collect")));
  recorder.LogEvent("kept");
  Settle(recorder, 0);
  EXPECT_EQ(recorder.unsentCount(), 1u);
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"analytics: sending failed (answer larger than "
                                                  "65536 bytes); 1 lines kept for the next try"});
}

// A line as the recorder writes it, in a record of the install "feed".
std::string RecordLine(const std::string& seq, const std::string& name = "e") {
  return R"({"client":"analytics","install":"feed","kind":"event","name":")" + name +
         R"(","seq":)" + seq + "}";
}

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::string Lines(int first, int last, const std::string& name = "e") {
  std::string text;
  for (int seq = first; seq <= last; ++seq) text += RecordLine(std::to_string(seq), name) + "\n";
  return text;
}

// Numbers read back are checked for their range: a line numbered past it is unreadable, a mark
// past it is unreadable, and the numbering goes on from what was in range without overflowing.
TEST_F(AnalyticsRecorderTest, ANumberOutOfRangeIsUnreadable) {
  struct Case {
    const char* what;
    std::string line;
    std::string mark;
    std::string logged;
  };
  const std::string skipped =
      folder.File("analytics.jsonl") + ": 1 unreadable analytics lines skipped";
  const std::string badMark =
      folder.File("analytics.jsonl.sent") + ": unreadable; every line of the file is sent again";
  const Case cases[] = {
      {"seq INT64_MAX", RecordLine("9223372036854775807"), "", skipped},
      {"seq past INT64_MAX", RecordLine("9223372036854775808"), "", skipped},
      {"seq UINT64_MAX", RecordLine("18446744073709551615"), "", skipped},
      {"seq past 2^53", RecordLine("9007199254740993"), "", skipped},
      {"seq 0", RecordLine("0"), "", skipped},
      {"seq -1", RecordLine("-1"), "", skipped},
      {"seq a fraction", RecordLine("1.5"), "", skipped},
      {"seq a text", RecordLine("\"7\""), "", skipped},
      {"sent INT64_MAX", "", R"({"install":"feed","sent":9223372036854775807})", badMark},
      {"sent UINT64_MAX", "", R"({"install":"feed","sent":18446744073709551615})", badMark},
      {"sent -1", "", R"({"install":"feed","sent":-1})", badMark},
      {"a mark of 10 KB", "", std::string(10000, ' ') + R"({"install":"feed","sent":0})", badMark},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LogCapture captured;
    WriteFile(folder.File("analytics.jsonl"), RecordLine("1") + "\n" + c.line + "\n");
    std::filesystem::remove(folder.File("analytics.jsonl.sent"));
    if (!c.mark.empty()) WriteFile(folder.File("analytics.jsonl.sent"), c.mark);
    AnalyticsRecorder recorder(Def(""));
    EXPECT_EQ(captured.Lines(), std::vector<std::string>{c.logged});
    EXPECT_EQ(recorder.unsentCount(), 1u);
    recorder.LogEvent("next");
    std::ifstream in(folder.File("analytics.jsonl"));
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(ReadLines(text.str()).back()["seq"], 2);
  }
}

// A record far past its size (an install that never reached an endpoint, or a file that is
// no record at all) is read a piece at a time: the newest unsent lines stay, the oldest go in
// one line, and the file is written anew within the size.
TEST_F(AnalyticsRecorderTest, AHugeRecordKeepsItsNewestLinesWithinItsSize) {
  const std::string file = folder.File("analytics.jsonl");
  WriteFile(file, Lines(1, 40000) + std::string(20 << 20, 'x'));
  size_t kept = 0;
  {
    AnalyticsRecorder recorder(Def(""));
    kept = recorder.unsentCount();
    EXPECT_GT(kept, 10000u);
    EXPECT_LT(kept, 40000u);
    const std::vector<std::string> expected = {
        file + ": 1 unreadable analytics lines skipped",
        file + ": " + std::to_string(40000 - kept) +
            " oldest unsent analytics lines dropped to keep the record under 2097152 bytes"};
    EXPECT_EQ(log.Lines(), expected);
    EXPECT_LE(std::filesystem::file_size(file), kMaxAnalyticsRecordBytes);
    // Appending past the size drops the oldest again, each time with its own line.
    for (int i = 0; i < 8000; ++i) recorder.LogEvent("later");
    const std::vector<std::string> lines = log.Lines();
    ASSERT_GT(lines.size(), 2u);
    for (size_t i = 2; i < lines.size(); ++i) {
      EXPECT_NE(lines[i].find(" oldest unsent analytics lines dropped"), std::string::npos);
    }
    EXPECT_LE(std::filesystem::file_size(file), kMaxAnalyticsRecordBytes);
  }
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  const std::vector<Json> lines = ReadLines(text.str());
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back()["seq"], 48000) << "the numbering went on";
  EXPECT_EQ(lines.back()["name"], "later");
}

// Lines the endpoint has taken leave the file: at start (a record as earlier runs left it,
// mark and all) and while the game runs.
TEST_F(AnalyticsRecorderTest, SentLinesAreCompactedAway) {
  const std::string file = folder.File("analytics.jsonl");
  WriteFile(file, Lines(1, 3990, "old-sent") + Lines(3991, 4000, "old-unsent"));
  WriteFile(file + ".sent", std::string(R"({"install":"feed","sent":3990})") + "\n");
  Collector collector(0);
  AnalyticsRecorderDef def = Def(collector.url());
  def.batchSize = 500;
  {
    AnalyticsRecorder recorder(def);
    EXPECT_EQ(recorder.unsentCount(), 10u);
    EXPECT_LT(std::filesystem::file_size(file), 2000u) << "compacted at start";
    for (int i = 0; i < 4000; ++i) recorder.LogEvent("new");
    for (int frame = 0; frame < 20 && recorder.unsentCount() > 0; ++frame) Settle(recorder, frame);
    EXPECT_EQ(recorder.unsentCount(), 0u);
    EXPECT_LT(std::filesystem::file_size(file), kAnalyticsCompactBytes)
        << "compacted while running";
  }
  EXPECT_EQ(collector.received().size(), 4010u);
  EXPECT_EQ(collector.received().front()["name"], "old-unsent");
  AnalyticsRecorder again(def);
  EXPECT_EQ(again.unsentCount(), 0u);
  again.LogEvent("next");
  Settle(again, 0);
  EXPECT_EQ(collector.received().back()["seq"], 8001);
  EXPECT_EQ(collector.received().back()["install"], "feed");
  EXPECT_TRUE(log.Lines().empty());
}

// The push token is handed over at every start: the record gets a line only for a new one,
// also when the earlier line was sent and compacted away.
TEST_F(AnalyticsRecorderTest, TheSamePushTokenIsRecordedOnce) {
  auto tokens = [&] {
    std::ifstream in(folder.File("analytics.jsonl"));
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> out;
    for (const Json& j : ReadLines(text.str())) {
      if (j["kind"] == "pushToken") out.push_back(j["token"]);
    }
    return out;
  };
  Collector collector(0);
  AnalyticsRecorderDef def = Def(collector.url());
  def.batchSize = 500;
  {
    AnalyticsRecorder recorder(def);
    recorder.SetPushDeviceToken("token-a");
    recorder.SetPushDeviceToken("token-a");
    // Enough sent lines after it that the file is written anew.
    for (int i = 0; i < 3000; ++i) recorder.LogEvent("filler");
    for (int frame = 0; frame < 20 && recorder.unsentCount() > 0; ++frame) Settle(recorder, frame);
    ASSERT_EQ(recorder.unsentCount(), 0u);
  }
  EXPECT_EQ(tokens(), std::vector<std::string>{"token-a"}) << "kept through the compaction";
  {
    AnalyticsRecorder recorder(def);
    recorder.SetPushDeviceToken("token-a");
    recorder.SetPushDeviceToken("token-b");
  }
  EXPECT_EQ(tokens(), (std::vector<std::string>{"token-a", "token-b"}));
}

}  // namespace
}  // namespace eng

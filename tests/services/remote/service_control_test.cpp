// Remote configuration at start: the fetch's statuses each write their lines, and the applied
// values reach the ad interval and the cross-promotion manager.

#include "services/remote/service_control.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/service_backends.h"
#include "engine/io/folders.h"
#include "engine/io/resources.h"
#include "engine/io/temp_folder.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "services/ads/global_variable.h"
#include "services/bridge/cross_promotion.h"
#include "services/settings/service_settings.h"
#include "tests/engine/io/log_capture.h"
#include "tests/engine/net/loopback_server.h"

namespace {

// Keeps each document passed to InitCrossAds, so a test can see both what was handed on and how
// often; the other two operations do nothing.
class FakeCross final : public CrossPromotion {
 public:
  void InitCrossAds(const std::string& item) override { documents.push_back(item); }
  void ShowCrossAds(eng::RectTransform*, float) override {}
  void HideAds() override {}
  std::vector<std::string> documents;
};

// What the loopback server replies to the next request. An empty retryAfter sends no Retry-After
// header, and status 0 stands for a server that is too slow to answer.
struct Answer {
  int status;
  std::string body;
  std::string retryAfter;
};

class ServiceControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GlobalVariable::timerad = 15;
    server_.server().Get("/config", [this](const httplib::Request&, httplib::Response& res) {
      Answer answer;
      {
        // A slow answer of an earlier case may still be on the server's thread.
        std::lock_guard<std::mutex> lock(answerMutex_);
        answer = answer_;
      }
      res.status = answer.status;
      if (!answer.retryAfter.empty()) res.set_header("Retry-After", answer.retryAfter);
      if (answer.status == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1500));
      res.set_content(answer.body, "application/json");
    });
    server_.Start();
    savedRoot_ = eng::Resources::Root();
    eng::Resources::SetRoot(content_.path());
    eng::Folders::Configure(data_.path());
    CrossPromotion::Register(&cross_);
    app::ServiceChoice remoteConfigOnly;
    remoteConfigOnly.analytics = remoteConfigOnly.downloads = false;
    remoteConfigOnly.push = remoteConfigOnly.ads = false;
    eng::Services::Install(app::LocalServices(remoteConfigOnly));
  }
  void TearDown() override {
    eng::Services::Install(nullptr);
    CrossPromotion::Unregister(&cross_);
    eng::Resources::SetRoot(savedRoot_);
    eng::Folders::Configure("");
    ReloadServiceSettings();
    GlobalVariable::timerad = 15;
  }
  // Starts a ServiceControl against the loopback service (or none) and plays frames until
  // `last` is logged.
  void SetAnswer(const Answer& answer) {
    std::lock_guard<std::mutex> lock(answerMutex_);
    answer_ = answer;
  }
  void Run(const Answer& answer, bool withAddress, const std::string& last) {
    SetAnswer(answer);
    std::ofstream(content_.File("services.json"))
        << "{\"remoteConfigAddress\": \"" << (withAddress ? server_.Url("/config") : "")
        << "\", \"remoteConfigTimeoutSeconds\": 0.5}";
    ReloadServiceSettings();
    scene_.CreateObject("ServiceControl")->AddComponent<ServiceControl>();
    for (int i = 0; i < 2000 && !Logged(last); ++i) {
      scene_.Frame(1.0f / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(Logged(last)) << "never logged: " << last;
  }
  bool Logged(const std::string& line) const {
    auto lines = log_.Lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  std::vector<std::string> LinesFrom(const std::string& first) const {
    auto lines = log_.Lines();
    auto it = std::find(lines.begin(), lines.end(), first);
    return std::vector<std::string>(it, lines.end());
  }

  // Guards answer_, which the test thread writes and the server's thread reads. Both are declared
  // before server_, so they are destroyed after it.
  std::mutex answerMutex_;
  Answer answer_;
  LoopbackServer server_;
  eng::TempFolder content_;
  eng::TempFolder data_;
  std::string savedRoot_;
  LogCapture log_;
  eng::Scene scene_;
  FakeCross cross_;
};

TEST_F(ServiceControlTest, AppliedValuesSetTheIntervalAndHandOnTheDocument) {
  Run({200, R"({"adduration": "30", "ad_inhouse": "7-V7-G7-Seven", "colour": "red"})", ""}, true,
      "key: colour");
  // Keys are expected in sorted order: "ad_inhouse" comes before "adduration" because an
  // underscore sorts before "d". That makes "key: colour" the last line, and so the one to wait
  // for.
  EXPECT_EQ(LinesFrom("Fetching data..."),
            (std::vector<std::string>{"Fetching data...", "Fetch completed successfully!",
                                      "key: ad_inhouse", "key: adduration", "key: colour"}));
  EXPECT_FLOAT_EQ(GlobalVariable::timerad, 30);
  EXPECT_EQ(cross_.documents, std::vector<std::string>{"7-V7-G7-Seven"});
}

TEST_F(ServiceControlTest, AnEmptyDocumentAndAnUnreadableIntervalChangeNothing) {
  // Both values arrive in a successful fetch, so it is the values themselves that are turned down:
  // "abc" leaves the interval at the 15 set in SetUp, and the empty document never reaches cross_.
  Run({200, R"({"adduration": "abc", "ad_inhouse": ""})", ""}, true, "key: adduration");
  EXPECT_FLOAT_EQ(GlobalVariable::timerad, 15);
  EXPECT_TRUE(Logged(
      "adduration: \"abc\" is not a whole number of seconds; interstitials stay 15 seconds apart"));
  EXPECT_TRUE(cross_.documents.empty());
}

// The service's texts reach the log escaped and cut short: a key or an interval cannot forge a
// line, cut one at a NUL, or put a 200 KB value into it.
TEST_F(ServiceControlTest, FetchedTextsCannotForgeALine) {
  const std::string longValue(200000, '7');
  Run({200,
       R"({"adduration": ")" + longValue + R"(", "x\n[error] forged": "1", "nul\u0000cut": "2"})",
       ""},
      true, "key: x\\n[error] forged");
  EXPECT_TRUE(Logged("key: nul\\x00cut"));
  EXPECT_TRUE(Logged("adduration: \"" + std::string(200, '7') +
                     "... (199800 more bytes)\" is not a whole number of seconds; interstitials "
                     "stay 15 seconds apart"));
  EXPECT_FLOAT_EQ(GlobalVariable::timerad, 15);
  for (const std::string& line : log_.Lines()) {
    EXPECT_EQ(line.find('\n'), std::string::npos);
    EXPECT_LT(line.size(), 400u);
  }
}

TEST_F(ServiceControlTest, EveryFailedFetchLeavesTheDefaultsWithItsLines) {
  struct Case {
    const char* what;
    Answer answer;
    bool withAddress;
    const char* statusLine;
  };
  // The first case would succeed if its 200 reply were ever fetched, so its failure comes from the
  // missing address alone. A 503 ends in the same status line.
  const Case cases[] = {
      {"no address", {200, "{}", ""}, false, "Fetch failed for unknown reason"},
      {"an error status", {503, "", ""}, true, "Fetch failed for unknown reason"},
      {"throttled", {429, "", "90"}, true, "Fetch throttled until "},
      {"no answer in time", {0, "", ""}, true, "Latest Fetch call still pending."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case has its own scene and log capture, so the lines of an earlier case cannot satisfy
    // a later one. Run works on scene_ and log_, which is why its steps are repeated here.
    eng::Scene fresh;
    LogCapture log;
    SetAnswer(c.answer);
    std::ofstream(content_.File("services.json"))
        << "{\"remoteConfigAddress\": \"" << (c.withAddress ? server_.Url("/config") : "")
        << "\", \"remoteConfigTimeoutSeconds\": 0.5}";
    ReloadServiceSettings();
    fresh.CreateObject("ServiceControl")->AddComponent<ServiceControl>();
    auto statusLogged = [&] {
      for (const std::string& line : log.Lines()) {
        // Matches the start of the line only, because the throttled line goes on with a time the
        // test cannot know in advance.
        if (line.rfind(c.statusLine, 0) == 0) return true;
      }
      return false;
    };
    for (int i = 0; i < 2000 && !statusLogged(); ++i) {
      fresh.Frame(1.0f / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(statusLogged());
    auto lines = log.Lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Fetch encountered an error."), lines.end());
    EXPECT_FLOAT_EQ(GlobalVariable::timerad, 15);
    EXPECT_TRUE(cross_.documents.empty());
    for (const std::string& line : lines) {
      EXPECT_EQ(line.find("127.0.0.1"), std::string::npos) << "the address is in the log";
    }
  }
}

}  // namespace

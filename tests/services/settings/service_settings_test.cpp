// The service settings: link addresses and account identifiers come from one file (with a
// developer's override file and backend variable on top) and go out through the bridge; a
// missing or broken file leaves every service off after one line.

#include "services/settings/service_settings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/io/folders.h"
#include "engine/io/resources.h"
#include "engine/io/temp_folder.h"
#include "engine/platform/open_link.h"
#include "engine/scene/scene.h"
#include "services/bridge/bridge.h"
#include "tests/engine/io/log_capture.h"

namespace {

// Points both settings folders at empty temporary ones and catches opened links in a recorder, so
// a test controls each source of settings and no browser is started.
class ServiceSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedRoot = eng::Resources::Root();
    eng::Resources::SetRoot(content.path());
    eng::Folders::Configure(data.path());
    // A variable set in the developer's own shell would otherwise go on top of the files the tests
    // write. It has to be cleared before the reload that follows.
    unsetenv("TINDERLOFT_SERVICES");
    ReloadServiceSettings();
    // The cast is unchecked and relies on Install({}) putting a RecordingLinkOpener in place.
    // TearDown installs another, so the pointer is meant for use within one test.
    recorder = static_cast<eng::RecordingLinkOpener*>(&eng::OpenLink::Install({}));
  }
  // The reload comes after the root, the folders and the variable are back, so the settings left
  // for later tests are read from the restored places.
  void TearDown() override {
    eng::Resources::SetRoot(savedRoot);
    eng::Folders::Configure("");
    unsetenv("TINDERLOFT_SERVICES");
    ReloadServiceSettings();
    eng::OpenLink::Install({});
  }
  // The temporary stream closes at the end of its statement, so the reload finds the complete
  // text.
  void WriteSettings(const std::string& text) {
    std::ofstream(content.File("services.json")) << text;
    ReloadServiceSettings();
  }
  Bridge* MakeBridge() { return scene.CreateObject("Bridge")->AddComponent<Bridge>(); }

  eng::TempFolder content;
  eng::TempFolder data;
  std::string savedRoot;
  eng::RecordingLinkOpener* recorder = nullptr;
  eng::Scene scene;
};

TEST_F(ServiceSettingsTest, EachLinkOperationOpensItsOwnAddress) {
  WriteSettings(R"({"storePage": "https://store.example/details?id=game",
                 "instagram": "https://insta.example/maker", "facebook": "https://fb.example/maker",
                 "youtube": "https://yt.example/maker/videos", "twitter": "https://tw.example/maker",
                 "moreGame": "https://maker.example/privacy"})");
  LogCapture log;
  Bridge* bridge = MakeBridge();
  bridge->OpenRate();
  bridge->OpenInstagram();
  bridge->Facebook();
  bridge->Youtube();
  bridge->Twitter();
  bridge->MoreGame();
  // All six addresses differ and are compared in call order, so two operations that swapped their
  // addresses would show up here.
  EXPECT_EQ(recorder->opened(),
            (std::vector<std::string>{"https://store.example/details?id=game",
                                      "https://insta.example/maker", "https://fb.example/maker",
                                      "https://yt.example/maker/videos", "https://tw.example/maker",
                                      "https://maker.example/privacy"}));
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ServiceSettingsTest, AnUnusableFileLeavesEveryServiceOff) {
  struct Case {
    const char* text;  ///< null: no file
    const char* error;
  };
  // One bad entry rejects the whole file: the last case has a valid storePage beside a timeout of
  // 0, yet OpenRate finds no address. Keys are case-sensitive, so "storepage" is unknown.
  const Case cases[] = {
      {nullptr, "services.json: cannot read the file; the outside services are off"},
      {"{\"storePage\": ", "services.json: parse error"},
      {"[\"https://store.example\"]", "services.json: expected an object of settings"},
      {"{\"storePage\": 12}", "services.json: storePage: expected a string"},
      {"{\"storepage\": \"https://store.example\"}", "services.json: unknown key \"storepage\""},
      {"{\"storePage\": \"https://store.example\", \"remoteConfigTimeoutSeconds\": 0}",
       "services.json: remoteConfigTimeoutSeconds: expected a number of seconds above 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "(no file)");
    // Removes the previous case's file, so the null case really runs without one.
    std::remove(content.File("services.json").c_str());
    if (c.text) WriteSettings(c.text);
    // WriteSettings has already reloaded for cases with text; the null case depends on this call
    // to drop the settings of an earlier test or case.
    ReloadServiceSettings();
    // The capture starts after the reload, so the single error counted below is logged while the
    // Bridge is being created.
    LogCapture log;
    eng::Scene fresh;
    Bridge* bridge = fresh.CreateObject("Bridge")->AddComponent<Bridge>();
    ASSERT_EQ(log.Errors().size(), 1u);
    // Looks for a part of the line, because a parse error may carry further detail after the
    // expected words.
    EXPECT_NE(log.Errors()[0].find(c.error), std::string::npos) << log.Errors()[0];
    bridge->OpenRate();
    EXPECT_TRUE(recorder->opened().empty());
    EXPECT_EQ(log.Lines().back(), "OpenRate: no address is set");
  }
}

TEST_F(ServiceSettingsTest, AStoredAddressThatIsNotWebIsRefused) {
  WriteSettings(R"({"storePage": "intent://details?id=game#Intent;scheme=market;end"})");
  LogCapture log;
  MakeBridge()->OpenRate();
  EXPECT_TRUE(recorder->opened().empty());
  // The refusal names the scheme but not the address, and it is the only line logged.
  EXPECT_EQ(log.Lines(),
            std::vector<std::string>{
                "open link: refused to open a non-http(s) address (scheme \"intent\")"});
}

// A developer points a run at a local backend without editing the shipped file.
TEST_F(ServiceSettingsTest, TheOverrideFileAndTheBackendVariableGoOnTop) {
  WriteSettings(R"({"pushTopic": "com.example.game", "remoteConfigAddress": "",
                    "analyticsAddress": ""})");
  // The override has the same file name but lies in the data folder. It names pushTopic alone, so
  // remoteConfigAddress keeps the empty value from the content file.
  std::ofstream(data.File("services.json")) << R"({"pushTopic": "com.example.dev"})";
  ReloadServiceSettings();
  EXPECT_EQ(CurrentServiceSettings().pushTopic, "com.example.dev");
  EXPECT_EQ(CurrentServiceSettings().remoteConfigAddress, "");

  // The variable holds a base address that ends in a slash, and the results below have a single
  // slash before "config" and "collect". It fills both addresses that the content file left empty.
  setenv("TINDERLOFT_SERVICES", "http://127.0.0.1:8517/", 1);
  ReloadServiceSettings();
  EXPECT_EQ(CurrentServiceSettings().remoteConfigAddress, "http://127.0.0.1:8517/config");
  EXPECT_EQ(CurrentServiceSettings().analyticsAddress, "http://127.0.0.1:8517/collect");
}

// Uses no fixture, so the resource root is not redirected and the file read is the one shipped
// with the game. The reload discards whatever an earlier test left loaded.
TEST(ServiceSettingsContent, TheShippedFileHasEveryLinkAndIdentifier) {
  ReloadServiceSettings();
  LogCapture log;
  const ServiceSettings& settings = CurrentServiceSettings();
  EXPECT_TRUE(log.Errors().empty());
  const OutsideLinks& links = settings.links;
  for (const std::string* address : {&links.storePage, &links.instagram, &links.facebook,
                                     &links.youtube, &links.twitter, &links.moreGame}) {
    EXPECT_TRUE(eng::OpenLink::IsWebAddress(*address)) << *address;
  }
  // The checks on the key, the units and the token cover their form, not their values, so a
  // cut-off or padded entry is noticed: 86 characters here, 16 lower-case hexadecimal digits for
  // each unit and 6 characters for the token.
  EXPECT_EQ(settings.adSdkKey.size(), 86u);
  for (const std::string* unit :
       {&settings.adInterUnitId, &settings.adRVUnitId, &settings.bannerAdUnitId}) {
    EXPECT_EQ(unit->size(), 16u);
    EXPECT_EQ(unit->find_first_not_of("0123456789abcdef"), std::string::npos) << *unit;
  }
  EXPECT_EQ(settings.level10EventToken.size(), 6u);
  // The topic is the application's package identifier, the one the store page names.
  ASSERT_FALSE(settings.pushTopic.empty());
  // The store address must end with this text, so the identifier has to be its last parameter. A
  // topic of com.example.game, for instance, needs an address ending in "id=com.example.game".
  const std::string id = "id=" + settings.pushTopic;
  EXPECT_EQ(links.storePage.substr(links.storePage.size() - id.size()), id);
}

}  // namespace

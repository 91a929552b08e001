// A run that installs no service backends is offline: the service components make no client,
// write nothing into the data folder and go on without one. Scenes that tests build rely on it
// to stay out of a player's folder and off the network.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/io/folders.h"
#include "engine/io/resources.h"
#include "engine/io/temp_folder.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/services/service_backends.h"
#include "services/ads/show_ads.h"
#include "services/bridge/bridge.h"
#include "services/remote/service_control.h"
#include "services/settings/service_settings.h"
#include "tests/engine/io/log_capture.h"

namespace {

TEST(OfflineServicesTest, NoComponentMakesAClientOrWritesIntoTheDataFolder) {
  eng::TempFolder content;
  eng::TempFolder data;
  const std::string savedRoot = eng::Resources::Root();
  eng::Resources::SetRoot(content.path());
  eng::Folders::Configure(data.path());
  // Every service has what it needs to start, were it installed.
  std::ofstream(content.File("services.json"))
      << R"({"pushSocket": "push.sock", "remoteConfigAddress": "http://127.0.0.1:9/config",)"
      << R"( "analyticsAddress": "http://127.0.0.1:9/collect", "adRVUnitId": "rewarded"})";
  ReloadServiceSettings();
  eng::Services::Install(nullptr);
  LogCapture log;
  {
    eng::Scene scene;
    Bridge* bridge = scene.CreateObject("Bridge")->AddComponent<Bridge>();
    auto* control = scene.CreateObject("ServiceControl")->AddComponent<ServiceControl>();
    ShowAds* ads = scene.CreateObject("ShowAds")->AddComponent<ShowAds>();
    for (int i = 0; i < 10; ++i) scene.Frame(1.0f / 60);
    EXPECT_EQ(bridge->analytics(), nullptr);
    EXPECT_EQ(bridge->attribution(), nullptr);
    EXPECT_EQ(control->remoteConfig(), nullptr);
    EXPECT_EQ(control->push(), nullptr);
    EXPECT_EQ(ads->network(), nullptr);

    // What the game asks goes on without them.
    bridge->SendEventLoadLevel(10);
    bridge->ShowInterstitial();
    bridge->ShowReward([] { ADD_FAILURE() << "a reward without a video"; });
    for (int i = 0; i < 10; ++i) scene.Frame(1.0f / 60);
    EXPECT_FALSE(bridge->isAvailableVideoAds());
  }
  std::vector<std::string> written;
  for (const auto& entry : std::filesystem::directory_iterator(data.path())) {
    written.push_back(entry.path().filename().string());
  }
  EXPECT_TRUE(written.empty()) << written.front();
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
  eng::Folders::Configure("");
  eng::Resources::SetRoot(savedRoot);
  ReloadServiceSettings();
}

}  // namespace

#include "services/cross/cross_install.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/io/folders.h"
#include "engine/io/prefs.h"
#include "engine/io/resources.h"
#include "engine/io/temp_folder.h"
#include "engine/platform/network_reachability.h"
#include "engine/platform/open_link.h"
#include "engine/prefab/template_cache.h"
#include "engine/render/register_render_components.h"
#include "engine/render/sdl/sprite_loader.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/register_ui_components.h"
#include "engine/video/av/av_video_decoder.h"
#include "services/register_services.h"
#include "services/settings/service_settings.h"
#include "tests/engine/io/log_capture.h"
#include "tests/engine/net/loopback_server.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream out;
  out << in.rdbuf();
  return out.str();
}

// A data folder, the promotion videos served from 127.0.0.1 and the manager in a scene with a
// screen canvas that holds the card's place.
class CrossInstallTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60;

  void SetUp() override {
    auto& registry = eng::ComponentRegistry::Global();
    eng::RegisterRenderComponents(registry);
    eng::RegisterUiComponents(registry);
    eng::RegisterTemplateAssets();
    eng::SpriteLoader::Register();
    RegisterServices(registry);
    eng::InstallAvVideoDecoder();
    eng::Folders::Configure(data_.path());
    ASSERT_TRUE(eng::Prefs::Open(data_.File("settings.db")));
    eng::OpenLink::Install(nullptr);
    eng::NetworkReachability::SetForTests(true);

    video7_ = ReadAll("content/video/promo_rivets.mp4");
    video8_ = ReadAll("content/video/promo_kiteway.mp4");
    ASSERT_FALSE(video7_.empty());
    auto& http = server_.server();
    http.Get("/v7.mp4", [this](const httplib::Request&, httplib::Response& r) {
      ++requests_;
      r.set_content(video7_, "video/mp4");
    });
    http.Get("/v8.mp4", [this](const httplib::Request&, httplib::Response& r) {
      ++requests_;
      r.set_content(video8_, "video/mp4");
    });
    http.Get("/truncated.mp4", [this](const httplib::Request&, httplib::Response& r) {
      ++requests_;
      // Says the whole video comes, sends a third of it and hangs up.
      const std::string part = video7_.substr(0, video7_.size() / 3);
      r.set_content_provider(video7_.size(), "video/mp4",
                             [part](size_t offset, size_t, httplib::DataSink& sink) {
                               if (offset >= part.size()) return false;
                               sink.write(part.data() + offset, part.size() - offset);
                               return true;
                             });
    });
    server_.Start();

    canvas_ = scene_.CreateObject("Canvas");
    canvas_->AddComponent<eng::RectTransform>();
    canvas_->AddComponent<eng::Canvas>();
    place_ = eng::CreateUiObject(scene_, "Place", canvas_);
    place_->SetSizeDelta({280, 280});
    SetServicesOnline(true);
    manager_ = scene_.CreateObject("CrossInstall")->AddComponent<CrossInstall>();
    SetServicesOnline(false);
    scene_.Frame(kFrame);
  }

  void TearDown() override {
    scene_.Clear();
    server_.Stop();
    eng::UnloadUnusedTemplates();
    eng::Prefs::Close();
    eng::Folders::Configure("");
    eng::NetworkReachability::SetForTests(std::nullopt);
    eng::VideoDecoders::Install(nullptr);
  }

  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) scene_.Frame(kFrame);
  }
  /// Hands the document over and plays frames until its downloads have ended.
  void Document(const std::string& text) {
    manager_->InitCrossAds(text);
    scene_.Frame(kFrame);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (manager_->downloadsInFlight() > 0 && std::chrono::steady_clock::now() < deadline) {
      scene_.Frame(kFrame);
    }
    ASSERT_EQ(manager_->downloadsInFlight(), 0);
  }
  std::string Url(const std::string& path) const { return server_.Url(path); }
  /// "7-<server>/v7.mp4-G7-Seven" and so on.
  std::string Record(int id, const std::string& path, const std::string& name) const {
    return std::to_string(id) + "-" + Url(path) + "-G" + std::to_string(id) + "-" + name;
  }
  int Count(const std::string& text) const {
    int n = 0;
    for (const std::string& line : log_.Lines()) n += line.find(text) != std::string::npos;
    return n;
  }
  /// Files of the data folder other than the settings store's.
  std::vector<std::string> DataFiles() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(data_.path())) {
      const std::string name = e.path().filename().string();
      if (name.rfind("settings.db", 0) != 0 && e.is_regular_file()) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  eng::GameObject* Card() const { return manager_->crossAdsPrefab->gameObject(); }

  LogCapture log_;
  eng::TempFolder data_;
  LoopbackServer server_;
  std::string video7_, video8_;
  int requests_ = 0;
  eng::Scene scene_;
  eng::GameObject* canvas_ = nullptr;
  eng::RectTransform* place_ = nullptr;
  CrossInstall* manager_ = nullptr;
};

TEST_F(CrossInstallTest, ADocumentDownloadsEachVideoOnceAndStoresItsEntries) {
  Document(Record(7, "/v7.mp4", "Seven") + ";" + Record(8, "/v8.mp4", "Eight"));
  EXPECT_EQ(eng::Prefs::GetInt("CROSS_TOTAL"), 2);
  EXPECT_EQ(ReadAll(CrossInstall::CacheFile(7)), video7_);
  EXPECT_EQ(ReadAll(CrossInstall::CacheFile(8)), video8_);
  EXPECT_EQ(eng::Prefs::GetString("adsInfor0"),
            R"({"ID":7,"GameUrl":"G7","videoUrl":")" + Url("/v7.mp4") + R"(","NameGame":"Seven"})");
  EXPECT_EQ(Count("File Saved!"), 2);
  EXPECT_EQ(Count("Downloading! " + Url("/v7.mp4")), 1);
  ASSERT_EQ(manager_->listCrossInfo.size(), 2u);
  EXPECT_EQ(manager_->listCrossInfo[1].NameGame, "Eight");

  // The same IDs at the same places, a new name and address: nothing is fetched again, and
  // the stored entry (its name and store page) is what the card keeps showing. A leading space
  // in an ID is still the same ID.
  requests_ = 0;
  Document(" 7-" + Url("/v7.mp4") + "-G77-Renamed;" + Record(8, "/v8.mp4", "Eight"));
  EXPECT_EQ(requests_, 0);
  EXPECT_EQ(CrossInstall::LoadStoredEntry(0)->NameGame, "Seven");
  EXPECT_EQ(DataFiles(), (std::vector<std::string>{"cache7.mp4", "cache8.mp4"}));
}

TEST_F(CrossInstallTest, ADocumentThatReordersIdsDownloadsBothAgain) {
  Document(Record(7, "/v7.mp4", "Seven") + ";" + Record(8, "/v8.mp4", "Eight"));
  requests_ = 0;
  Document(Record(8, "/v8.mp4", "Eight") + ";" + Record(7, "/v7.mp4", "Seven"));
  EXPECT_EQ(requests_, 2);
  EXPECT_EQ(CrossInstall::LoadStoredEntry(0)->ID, 8);
  EXPECT_EQ(CrossInstall::LoadStoredEntry(1)->ID, 7);
  EXPECT_EQ(ReadAll(CrossInstall::CacheFile(7)), video7_);
}

TEST_F(CrossInstallTest, AMalformedDocumentChangesNothingAndAShorterOneHidesTheRest) {
  Document(Record(7, "/v7.mp4", "Seven") + ";" + Record(8, "/v8.mp4", "Eight"));
  Document(Record(9, "/v7.mp4", "Nine") + ";");
  EXPECT_EQ(eng::Prefs::GetInt("CROSS_TOTAL"), 2);
  EXPECT_EQ(requests_, 2);
  EXPECT_FALSE(fs::exists(CrossInstall::CacheFile(9)));

  Document(Record(7, "/v7.mp4", "Seven"));
  EXPECT_EQ(eng::Prefs::GetInt("CROSS_TOTAL"), 1);
  // Entry 1 stays stored, but is no longer a candidate.
  EXPECT_TRUE(CrossInstall::LoadStoredEntry(1));
  ASSERT_EQ(CrossInstall::Candidates().size(), 1u);
  EXPECT_EQ(CrossInstall::Candidates()[0].ID, 7);
}

TEST_F(CrossInstallTest, AFailedDownloadLeavesNoFileAndNoEntryAndOneLine) {
  struct Case {
    const char* path;
    const char* error;
  };
  const Case cases[] = {{"/missing.mp4", "download errorHTTP 404"},
                        {"/truncated.mp4", "download errortransfer closed"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const int errorsBefore = Count("download error");
    Document(Record(5, c.path, "Five"));
    EXPECT_EQ(Count("download error"), errorsBefore + 1);
    EXPECT_EQ(Count(c.error), 1);
    EXPECT_EQ(eng::Prefs::GetString("adsInfor0"), "");
    EXPECT_TRUE(DataFiles().empty()) << DataFiles().front();
    EXPECT_TRUE(CrossInstall::Candidates().empty());
  }
  EXPECT_EQ(Count("File Saved!"), 0);
}

TEST_F(CrossInstallTest, AnUnreadableStoredEntryIsOneErrorAndCountsAsNone) {
  eng::Prefs::SetInt("CROSS_TOTAL", 1);
  eng::Prefs::SetString("adsInfor0", "{not json");
  EXPECT_FALSE(CrossInstall::LoadStoredEntry(0));
  EXPECT_EQ(log_.Errors(), (std::vector<std::string>{"cant load Ads infor"}));
}

TEST_F(CrossInstallTest, ACardWithNoCachedVideoStandsInItsPlaceWithItsFrameInvisible) {
  ASSERT_TRUE(manager_->crossAdsPrefab);
  EXPECT_FALSE(Card()->activeSelf());
  EXPECT_EQ(Count("spawn crossAdsPrefab"), 1);
  manager_->ShowCrossAds(place_, 0.5f);
  Run(1.5f);
  EXPECT_TRUE(Card()->activeInHierarchy());
  EXPECT_EQ(Card()->parent(), place_->gameObject());
  EXPECT_FALSE(manager_->tv->gameObject()->activeSelf());
  EXPECT_EQ(manager_->tv->transform()->localScale().x, 0);
  EXPECT_FALSE(manager_->videoPlayer->isPlaying());
}

TEST_F(CrossInstallTest, TheRevealPlaysTheCachedVideoInTheFrameAfterTheDelay) {
  Document(Record(7, "/v7.mp4", "Seven"));
  manager_->ShowCrossAds(place_, 0.5f);
  Run(0.45f);
  EXPECT_FALSE(manager_->tv->gameObject()->activeSelf());
  Run(0.1f);
  EXPECT_TRUE(manager_->tv->gameObject()->activeSelf());
  EXPECT_TRUE(manager_->videoPlayer->isPlaying());
  EXPECT_EQ(manager_->videoPlayer->url, CrossInstall::CacheFile(7));
  EXPECT_EQ(manager_->tv->sprite.value, manager_->videoPlayer->sprite());
  Run(0.35f);
  EXPECT_NEAR(manager_->tv->transform()->localScale().x, 1, 1e-3);
  EXPECT_NEAR(manager_->tvcg->alpha(), 1, 1e-3);
  EXPECT_EQ(manager_->txtShowName->text, "Seven");
  EXPECT_TRUE(manager_->obcrossinstall->activeSelf());
  // Looping: well past the three seconds of the video it still plays.
  Run(4);
  EXPECT_TRUE(manager_->videoPlayer->isPlaying());
  manager_->HideAds();
  EXPECT_FALSE(Card()->activeSelf());
}

TEST_F(CrossInstallTest, AClickOpensTheStorePageOnceOrSaysThereIsNoNetwork) {
  Document(Record(7, "/v7.mp4", "Seven"));
  for (int i = 0; i < 3; ++i) manager_->ShowCrossAds(place_, 0.5f);
  Run(1);
  eng::NetworkReachability::SetForTests(false);
  manager_->crossAdsPrefab->ClickCross();
  EXPECT_EQ(manager_->txtShowName->text, "Connect Internet!");
  ASSERT_TRUE(eng::OpenLink::recording());
  EXPECT_TRUE(eng::OpenLink::recording()->opened().empty());
  // The store addresses of the document here are not web addresses; a real one opens.
  eng::NetworkReachability::SetForTests(true);
  manager_->input.GameUrl = "https://store.invalid/seven";
  manager_->crossAdsPrefab->ClickCross();
  EXPECT_EQ(eng::OpenLink::recording()->opened(),
            (std::vector<std::string>{"https://store.invalid/seven"}));
}

}  // namespace

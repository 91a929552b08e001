#include "services/cross/cross_install.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "app/service_backends.h"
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
#include "tests/engine/io/log_capture.h"
#include "tests/engine/net/loopback_server.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are for comparing videos. A file that cannot be opened gives
// an empty string, not an error, so a caller that needs the content must check for that.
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
    eng::Services::Install(app::LocalServices());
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
    http.Get("/video/(.*)", [this](const httplib::Request& request, httplib::Response& r) {
      ++requests_;
      auto it = served_.find(request.matches[1]);
      if (it == served_.end()) {
        r.status = 404;
        return;
      }
      r.set_content(it->second, "video/mp4");
    });
    http.Get("/oversized.mp4", [this](const httplib::Request&, httplib::Response& r) {
      ++requests_;
      // Says 40 MiB come; the client gives up on the header alone.
      r.set_content_provider(size_t{40} << 20, "video/mp4",
                             [](size_t, size_t, httplib::DataSink&) { return false; });
    });
    http.Get("/endless.mp4", [this](const httplib::Request&, httplib::Response& r) {
      ++requests_;
      // No length, and bytes well past any video's size (bounded, so the test ends).
      r.set_chunked_content_provider("video/mp4", [](size_t offset, httplib::DataSink& sink) {
        if (offset >= (size_t{48} << 20)) {
          sink.done();
          return true;
        }
        static const std::string chunk(size_t{1} << 16, '\0');
        return sink.write(chunk.data(), chunk.size());
      });
    });
    server_.Start();

    canvas_ = scene_.CreateObject("Canvas");
    canvas_->AddComponent<eng::RectTransform>();
    canvas_->AddComponent<eng::Canvas>();
    place_ = eng::CreateUiObject(scene_, "Place", canvas_);
    place_->SetSizeDelta({280, 280});
    Launch();
  }

  /// A manager as at the start of a run.
  void Launch() {
    manager_ = scene_.CreateObject("CrossInstall")->AddComponent<CrossInstall>();
    scene_.Frame(kFrame);
    // Pictures as fast as the game clock asks, however busy the machine.
    manager_->videoPlayer->pictureWaitSeconds = 5;
    manager_->videoPlayer->firstPictureWaitSeconds = 5;
  }
  /// The next run: the manager and its card go, a new one starts.
  void Relaunch() {
    scene_.DestroyImmediate(manager_->gameObject());
    Launch();
  }

  void TearDown() override {
    scene_.Clear();
    server_.Stop();
    eng::UnloadUnusedTemplates();
    eng::Prefs::Close();
    eng::Folders::Configure("");
    eng::NetworkReachability::SetForTests(std::nullopt);
    eng::VideoDecoders::Install(nullptr);
    eng::Services::Install(nullptr);
  }

  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) scene_.Frame(kFrame);
  }
  /// Plays frames until the player has given up on its video, five seconds at most.
  void RunUntilTheVideoIsDropped() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (log_.Errors().empty() && std::chrono::steady_clock::now() < deadline) {
      scene_.Frame(kFrame);
    }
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
  std::vector<std::string> DataFiles() const { return FilesIn(data_.path()); }
  /// Files of the videos' cache folder.
  std::vector<std::string> CacheFiles() const { return FilesIn(CrossInstall::CacheFolder()); }
  static std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) {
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
  /// What "/video/NAME" serves.
  std::map<std::string, std::string> served_;
  // Counts requests to the three video routes, so a test can tell a reused cache file from a new
  // download. An unknown path such as /missing.mp4 has no handler and is not counted.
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
  EXPECT_EQ(Count("Downloading!" + Url("/v7.mp4")), 1);
  ASSERT_EQ(manager_->listCrossInfo.size(), 2u);
  EXPECT_EQ(manager_->listCrossInfo[1].NameGame, "Eight");

  // The same IDs at the same places, with a new name, store page or video: nothing is fetched
  // again, and the stored entry (its name and store page) is what the card keeps showing. A
  // leading space in an ID is still the same ID.
  requests_ = 0;
  Document(" 7-" + Url("/v8.mp4") + "-G77-Renamed;" + Record(8, "/v8.mp4", "Eight"));
  EXPECT_EQ(requests_, 0);
  EXPECT_EQ(CrossInstall::LoadStoredEntry(0), AdsInfor(7, Url("/v7.mp4"), "G7", "Seven"));
  EXPECT_EQ(ReadAll(CrossInstall::CacheFile(7)), video7_);
  EXPECT_EQ(CacheFiles(), (std::vector<std::string>{"cache7.mp4", "cache8.mp4"}));
  // The videos are in the cache folder, none in the data folder.
  EXPECT_TRUE(DataFiles().empty()) << DataFiles().front();
}

TEST_F(CrossInstallTest, TheVideosOfEntriesNoLongerListedAreRemoved) {
  Document(Record(7, "/v7.mp4", "Seven") + ";" + Record(8, "/v8.mp4", "Eight"));
  // Left behind by a run that was killed mid-download, and a refused video.
  std::ofstream(CrossInstall::CacheFile(7) + ".download") << "part";
  std::ofstream(CrossInstall::RefusedFile(9)) << "http://old/v9.mp4";
  std::ofstream(CrossInstall::CacheFolder() + "/notes.txt") << "not ours";
  Document(Record(8, "/v8.mp4", "Eight"));
  EXPECT_EQ(CacheFiles(), (std::vector<std::string>{"cache8.mp4", "notes.txt"}));
  ASSERT_EQ(CrossInstall::Candidates().size(), 1u);
  EXPECT_EQ(CrossInstall::Candidates()[0].ID, 8);
}

TEST_F(CrossInstallTest, VideosOfAnEarlierVersionMoveFromTheDataFolderToTheCache) {
  Document(Record(7, "/v7.mp4", "Seven") + ";" + Record(8, "/v8.mp4", "Eight"));
  const std::string stored7 = eng::Prefs::GetString("adsInfor0");
  // As an earlier version left them: the videos in the data folder, the entries as they are.
  fs::rename(CrossInstall::CacheFile(7), data_.File("cache7.mp4"));
  fs::rename(CrossInstall::CacheFile(8), data_.File("cache8.mp4"));
  std::ofstream(data_.File("cache9.mp4.download")) << "part";
  std::ofstream(CrossInstall::CacheFile(8)) << "already in the cache";
  std::ofstream(data_.File("cache.mp4")) << "not a video of ours";
  Relaunch();
  EXPECT_EQ(Count("promotion videos of an earlier version: 1 moved to the cache folder, "
                  "2 dropped"),
            1);
  EXPECT_EQ(DataFiles(), (std::vector<std::string>{"cache.mp4"}));
  EXPECT_EQ(ReadAll(CrossInstall::CacheFile(7)), video7_);
  EXPECT_EQ(eng::Prefs::GetString("adsInfor0"), stored7);
  EXPECT_EQ(CrossInstall::Candidates().size(), 2u);
  // The next run finds nothing more to move.
  Relaunch();
  EXPECT_EQ(Count("promotion videos of an earlier version"), 1);
}

// A backend that serves what no video should be. Each answer gives one line, leaves no file,
// puts the card back to its poster, and is not fetched again in the next run.
TEST_F(CrossInstallTest, AHostileVideoIsOneLineAndNotFetchedAgain) {
  // tiny.mp4 with a header claiming pictures of 16000 by 16000.
  std::string huge = ReadAll("tests/engine/video/data/tiny.mp4");
  const size_t entry = huge.find("avc1", huge.find("stsd"));
  ASSERT_NE(entry, std::string::npos);
  for (size_t at : {entry + 28, entry + 30}) {
    huge[at] = static_cast<char>(16000 >> 8);
    huge[at + 1] = static_cast<char>(16000 & 0xff);
  }
  served_["huge.mp4"] = huge;
  served_["fast.mp4"] = ReadAll("tests/engine/video/data/fast.mp4");
  served_["text.mp4"] = "this is text, not a video";
  ASSERT_FALSE(served_["fast.mp4"].empty());

  struct Case {
    const char* path;
    bool downloads;  // the download itself is refused, or the video when it plays
    std::string line;
  };
  const Case cases[] = {
      {"/oversized.mp4", false, "download erroranswer larger than 33554432 bytes"},
      {"/endless.mp4", false, "download erroranswer larger than 33554432 bytes"},
      {"/video/huge.mp4", true,
       CrossInstall::CacheFile(5) +
           ": cannot play the video: pictures of 16000x16000 pixels, "
           "more than the 4096 a side and 8294400 in all a video may have"},
      {"/video/fast.mp4", true,
       CrossInstall::CacheFile(5) + ": cannot play the video: more than 120 pictures a second"},
      {"/video/text.mp4", true,
       CrossInstall::CacheFile(5) + ": cannot play the video: Invalid data found when processing "
                                    "input"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Relaunch();
    log_.Clear();
    requests_ = 0;
    const std::string document = Record(5, c.path, "Five");
    Document(document);
    EXPECT_EQ(requests_, 1);
    if (c.downloads) {
      EXPECT_EQ(Count("File Saved!"), 1);
      manager_->ShowCrossAds(place_, 0.5f);
      Run(0.6f);
      RunUntilTheVideoIsDropped();
      EXPECT_EQ(log_.Errors(), std::vector<std::string>{c.line});
      EXPECT_FALSE(manager_->videoPlayer->isPlaying());
      EXPECT_FALSE(manager_->tv->gameObject()->activeSelf());
      EXPECT_TRUE(manager_->poster->activeSelf());
      EXPECT_EQ(manager_->txtShowName->text, "");
    } else {
      EXPECT_EQ(Count(c.line), 1);
      EXPECT_EQ(Count("download error"), 1);
    }
    EXPECT_EQ(CacheFiles(), std::vector<std::string>{"cache5.refused"});
    EXPECT_TRUE(CrossInstall::Candidates().empty());

    Relaunch();
    Document(document);
    EXPECT_EQ(requests_, 1);
    EXPECT_EQ(Count("Downloading!"), 1);
    // The same entry with another video is tried again.
    Document(Record(5, "/v7.mp4", "Five"));
    EXPECT_EQ(requests_, 2);
    EXPECT_EQ(CacheFiles(), std::vector<std::string>{"cache5.mp4"});
    // The next case starts with nothing stored.
    eng::Prefs::DeleteKey("adsInfor0");
    fs::remove(CrossInstall::CacheFile(5));
  }
}

TEST_F(CrossInstallTest, ADocumentOfAHundredThousandEntriesIsOneLineAndNoRequest) {
  Document(Record(7, "/v7.mp4", "Seven"));
  std::string text;
  for (int i = 0; i < 100000; ++i) {
    if (i) text += ';';
    text += std::to_string(i);
    text += "-V-G-N";
  }
  requests_ = 0;
  log_.Clear();
  Document(text);
  EXPECT_EQ(requests_, 0);
  EXPECT_EQ(log_.Lines(),
            (std::vector<std::string>{"InitCrossAds",
                                      "cross-promotion document ignored: 100000 records, more "
                                      "than the 32 a promotion document may have"}));
  EXPECT_EQ(eng::Prefs::GetInt("CROSS_TOTAL"), 1);
  // A total stored by an earlier version is read no further than a document may reach.
  eng::Prefs::SetInt("CROSS_TOTAL", 100000);
  EXPECT_EQ(CrossInstall::Candidates().size(), 1u);
}

TEST_F(CrossInstallTest, AddressesInTheLogHaveNoCredentialsAndNoLineBreaks) {
  Document("5-http://user:secret@127.0.0.1:1/v\nx.mp4-G-Five");
  EXPECT_EQ(Count("Downloading!http://***@127.0.0.1:1/v\\nx.mp4"), 1);
  for (const std::string& line : log_.Lines()) {
    EXPECT_EQ(line.find("secret"), std::string::npos) << line;
  }
}

// Reuse is decided by the ID stored at the same place. Place 0 held 7 and now gets 8, place 1 the
// reverse, so both are fetched although both cache files exist.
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
  // The closing ";" adds an empty second record, which rejects the document as a whole. Record 9
  // is well formed, yet it is neither fetched nor counted.
  Document(Record(9, "/v7.mp4", "Nine") + ";");
  EXPECT_EQ(eng::Prefs::GetInt("CROSS_TOTAL"), 2);
  EXPECT_EQ(requests_, 2);
  EXPECT_FALSE(fs::exists(CrossInstall::CacheFile(9)));

  Document(Record(7, "/v7.mp4", "Seven"));
  EXPECT_EQ(eng::Prefs::GetInt("CROSS_TOTAL"), 1);
  // Entry 1 stays stored, but is no longer a candidate.
  EXPECT_TRUE(CrossInstall::LoadStoredEntry(1));
  // The stored total, now 1, limits the candidates, so what is left at place 1 is not offered.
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
    EXPECT_TRUE(CacheFiles().empty()) << CacheFiles().front();
    EXPECT_TRUE(CrossInstall::Candidates().empty());
  }
  EXPECT_EQ(Count("File Saved!"), 0);
}

TEST_F(CrossInstallTest, AnUnreadableStoredEntryIsOneErrorAndCountsAsNone) {
  // The total is set by hand so that place 0 counts as in use, with text that cannot be parsed.
  eng::Prefs::SetInt("CROSS_TOTAL", 1);
  eng::Prefs::SetString("adsInfor0", "{not json");
  EXPECT_FALSE(CrossInstall::LoadStoredEntry(0));
  EXPECT_EQ(log_.Errors(), (std::vector<std::string>{"cant load Ads infor"}));
}

TEST_F(CrossInstallTest, ACardWithNoCachedVideoShowsItsPosterAndAClickDoesNothing) {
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
  ASSERT_TRUE(manager_->poster);
  EXPECT_TRUE(manager_->poster->activeInHierarchy());
  EXPECT_EQ(manager_->poster->GetComponent<eng::UiImage>()->sprite.value->name, "art/cross_poster");

  // Online, the poster opens nothing and says nothing; offline the card says what it needs.
  const size_t lines = log_.Lines().size();
  manager_->crossAdsPrefab->ClickCross();
  EXPECT_EQ(log_.Lines().size(), lines);
  EXPECT_EQ(manager_->txtShowName->text, "");
  eng::NetworkReachability::SetForTests(false);
  manager_->crossAdsPrefab->ClickCross();
  EXPECT_EQ(manager_->txtShowName->text, "Connect Internet!");
  ASSERT_TRUE(eng::OpenLink::recording());
  EXPECT_TRUE(eng::OpenLink::recording()->opened().empty());
}

TEST_F(CrossInstallTest, TheRevealPlaysTheCachedVideoInTheFrameAfterTheDelay) {
  Document(Record(7, "/v7.mp4", "Seven"));
  manager_->ShowCrossAds(place_, 0.5f);
  // 27 frames are 0.45 seconds, just short of the delay. The 6 that follow bring it to 0.55, so
  // the reveal must fall in between.
  Run(0.45f);
  EXPECT_FALSE(manager_->tv->gameObject()->activeSelf());
  Run(0.1f);
  EXPECT_TRUE(manager_->tv->gameObject()->activeSelf());
  EXPECT_TRUE(manager_->videoPlayer->isPlaying());
  EXPECT_EQ(manager_->videoPlayer->url, CrossInstall::CacheFile(7));
  // The frame shows the player's own sprite, so decoded pictures need no copying into another one.
  EXPECT_EQ(manager_->tv->sprite.value, manager_->videoPlayer->sprite());
  Run(0.35f);
  // 0.9 seconds after the request, 0.4 after the delay, the scale and the fade must both have
  // reached their end.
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
  // Showing the card three times must not make one click count three times; the single address at
  // the end proves it.
  for (int i = 0; i < 3; ++i) manager_->ShowCrossAds(place_, 0.5f);
  Run(1);
  eng::NetworkReachability::SetForTests(false);
  manager_->crossAdsPrefab->ClickCross();
  EXPECT_EQ(manager_->txtShowName->text, "Connect Internet!");
  ASSERT_TRUE(eng::OpenLink::recording());
  EXPECT_TRUE(eng::OpenLink::recording()->opened().empty());
  // The store addresses of the document here are not web addresses; a real one opens.
  eng::NetworkReachability::SetForTests(true);
  // The click takes its address from this entry at the time of the click, so changing it here is
  // enough.
  manager_->input.GameUrl = "https://store.invalid/seven";
  manager_->crossAdsPrefab->ClickCross();
  EXPECT_EQ(eng::OpenLink::recording()->opened(),
            (std::vector<std::string>{"https://store.invalid/seven"}));
}

}  // namespace

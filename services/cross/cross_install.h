#pragma once
// CrossInstall: the cross-promotion manager. It owns the one card, its video player, the list
// of promoted games from the promotion document and the downloads of their videos. Each entry
// whose video is on disk is remembered in the settings store ("adsInfor" + index, with
// "CROSS_TOTAL" entries in all); every show of the card picks one of them at random and plays
// its video, looping and silent. Until a video shows, and when there is none, the card shows
// our own poster and a click on it does nothing.
//
// The videos are files the game can fetch again, so they live in the cache folder
// (CacheFolder), one per listed ID; files of IDs a new document no longer lists are removed.
// Downloads run one after the other through the web client the run installs for them (a run
// without one downloads nothing; eng::Services), each into a temporary file that is renamed
// into place only when the whole body has arrived with a success status: a failed download
// (an error status, a cut connection, a full disk) leaves no file and writes one line, and is
// tried again at the next document. A video larger than 32 MiB, or one the player
// cannot play (broken, pictures too large or too many a second), is refused: its file goes and
// "cache{ID}.refused" keeps its address, so it is not fetched again until the document gives
// that entry another video. No download starts that would leave less than 64 MiB free.
// Answers come back on ExecuteOnMainThread, drained every frame.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/main_thread_queue.h"
#include "engine/prefab/component_registry.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "engine/video/video_player.h"
#include "services/bridge/cross_promotion.h"
#include "services/cross/ads_infor.h"
#include "services/cross/cross_ads_prefab.h"

namespace eng {
class HttpClient;
class RectTransform;
}  // namespace eng

class CrossInstall : public eng::Component, public CrossPromotion {
 public:
  CrossInstall();
  ~CrossInstall() override;

  /// The registered manager, or null.
  static inline CrossInstall* instance = nullptr;

  /// Plays the shown entry's video into the card's frame.
  eng::Ref<eng::VideoPlayer> videoPlayer;
  /// The card's video frame and its second part, taken from the card at start.
  eng::Ref<eng::UiImage> tv;
  eng::Ref<eng::GameObject> obcrossinstall;
  /// The card's poster, taken from the card at start.
  eng::Ref<eng::GameObject> poster;
  /// The frame's canvas group (its alpha).
  eng::Ref<eng::CanvasGroup> tvcg;
  /// The one card, created at start.
  eng::Ref<CrossAdsPrefab> crossAdsPrefab;
  /// Actions for the main thread; any thread may add.
  eng::MainThreadQueue ExecuteOnMainThread;
  eng::Ref<eng::GameObject> farther;
  eng::Ref<eng::Text> txtShowName;
  /// The entry shown (or last shown) on the card.
  AdsInfor input;
  /// Prefix of the stored entry keys.
  static constexpr const char* CROSS_INFO = "adsInfor";
  /// The stored key of the number of entries of the last good document.
  static constexpr const char* kCrossTotalKey = "CROSS_TOTAL";
  /// The caption of a click while the device has no network.
  static constexpr const char* kNoNetworkText = "Connect Internet!";
  /// The entries of the document read in this run, in its order.
  std::vector<AdsInfor> listCrossInfo;

  /// The stored number of entries ("CROSS_TOTAL", 0 when unset).
  static int CrossAdsTotal();
  static void SetCrossAdsTotal(int total);
  /// Where the videos are kept: the temporary (cache) folder + "/cross"; made when asked for.
  static std::string CacheFolder();
  /// The cached video of an entry: CacheFolder() + "/cache{ID}.mp4".
  static std::string CacheFile(int id);
  /// Holds the video address of an entry whose video was refused.
  static std::string RefusedFile(int id);
  /// The stored entry of an index; nothing when none is stored, and also (with the error line
  /// "cant load Ads infor") when what is stored cannot be read.
  static std::optional<AdsInfor> LoadStoredEntry(int index);
  /// The stored entries below CROSS_TOTAL whose video is on disk: what a show picks from.
  static std::vector<AdsInfor> Candidates();

  /// Takes the promotion document; from any thread (it only queues the work).
  void InitCrossAds(const std::string& item) override;
  /// Puts the card into containter and reveals one cached entry after delay seconds.
  void ShowCrossAds(eng::RectTransform* containter, float delay) override;
  void HideAds() override;
  /// The card's click: opens the shown entry's store page, or says there is no network.
  void LoadLinkGame();

  /// Downloads in flight (for tests that wait for them).
  int downloadsInFlight() const { return downloadsInFlight_; }

  static void Reflect(eng::Fields<CrossInstall>& f);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void ProcessDocument(const std::string& text);
  void Download(int index, const AdsInfor& entry);
  void Reveal();
  void DropShownVideo();
  static bool IsRefused(const AdsInfor& entry);
  static void Refuse(const AdsInfor& entry);
  static void MoveEarlierVideos();
  static void RemoveUnlisted(const std::vector<AdsInfor>& entries);

  bool registered_ = false;
  bool promotionShown_ = false;
  int downloadsInFlight_ = 0;
  // After the queue: the client's worker is joined before the queue its answers go to.
  std::unique_ptr<eng::HttpClient> http_;
};

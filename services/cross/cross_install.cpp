#include "services/cross/cross_install.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/log_text.h"
#include "engine/core/random.h"
#include "engine/io/folders.h"
#include "engine/io/prefs.h"
#include "engine/io/resources.h"
#include "engine/net/http_client.h"
#include "engine/platform/network_reachability.h"
#include "engine/platform/open_link.h"
#include "engine/prefab/instantiate.h"
#include "engine/prefab/template_cache.h"
#include "engine/render/camera.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "engine/services/service_backends.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace {

// Resource paths of the card's templates.
constexpr const char* kCanvasTemplatePath = "CanvasTemplate";
constexpr const char* kCardTemplatePath = "CrossAds";
// The reveal's pop-in and fade, in seconds.
constexpr float kRevealTime = 0.35f;

// What the card's videos may cost: a download past kMaxVideoBytes is cut off, and none is made
// that would leave less than kKeptFreeBytes on the disk, which is the settings store's.
constexpr std::int64_t kMaxVideoBytes = std::int64_t{32} << 20;
constexpr std::int64_t kKeptFreeBytes = std::int64_t{64} << 20;
// The pictures are decoded at twice the frame's size in the canvas, sharp on dense screens.
constexpr float kPicturePixelsPerUnit = 2;

bool FileExists(const std::string& file) {
  // The error_code overload does not throw on file system errors; a failed query or a directory
  // counts as no file.
  std::error_code error;
  return std::filesystem::is_regular_file(file, error);
}

void RemoveFile(const std::string& file) {
  std::error_code error;
  // A file that is not there is no error, so callers need not check first.
  std::filesystem::remove(file, error);
}

/// The ID of a file the cache holds for an entry: "cache12.mp4", "cache12.refused" or a
/// download in progress, "cache12.mp4.download"; nothing for other names.
std::optional<int> CachedId(const std::string& name) {
  if (name.rfind("cache", 0) != 0) return std::nullopt;
  size_t end = 5;
  while (end < name.size() && std::isdigit(static_cast<unsigned char>(name[end]))) ++end;
  const std::string rest = name.substr(end);
  if (end == 5 || end - 5 > 10 ||
      (rest != ".mp4" && rest != ".refused" && rest != ".mp4.download")) {
    return std::nullopt;
  }
  const long long id = std::stoll(name.substr(5, end - 5));
  if (id > INT32_MAX) return std::nullopt;
  return static_cast<int>(id);
}

}  // namespace

CrossInstall::CrossInstall() = default;
CrossInstall::~CrossInstall() = default;

void CrossInstall::Reflect(eng::Fields<CrossInstall>& f) {
  f.Method("HideAds", &CrossInstall::HideAds);
  f.Method("LoadLinkGame", &CrossInstall::LoadLinkGame);
}

int CrossInstall::CrossAdsTotal() {
  return eng::Prefs::GetInt(kCrossTotalKey, 0);
}

void CrossInstall::SetCrossAdsTotal(int total) {
  eng::Prefs::SetInt(kCrossTotalKey, total);
}

std::string CrossInstall::CacheFolder() {
  const std::string folder = eng::Folders::Temporary() + "/cross";
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  return folder;
}

std::string CrossInstall::CacheFile(int id) {
  return CacheFolder() + "/cache" + std::to_string(id) + ".mp4";
}

std::string CrossInstall::RefusedFile(int id) {
  return CacheFolder() + "/cache" + std::to_string(id) + ".refused";
}

bool CrossInstall::IsRefused(const AdsInfor& entry) {
  const std::string file = RefusedFile(entry.ID);
  if (!FileExists(file)) return false;
  const std::optional<std::string> address = eng::Resources::ReadFile(file);
  return address && *address == entry.videoUrl;
}

void CrossInstall::Refuse(const AdsInfor& entry) {
  RemoveFile(CacheFile(entry.ID));
  // The address is what is refused: a document that gives the entry a new video tries again.
  std::ofstream(RefusedFile(entry.ID), std::ios::binary | std::ios::trunc) << entry.videoUrl;
}

void CrossInstall::MoveEarlierVideos() {
  namespace fs = std::filesystem;
  // Earlier versions kept the videos in the data folder. Each one moves to the cache, or is
  // dropped when it cannot be moved (another disk): the next document fetches it again.
  std::vector<fs::path> earlier;
  std::error_code error;
  for (fs::directory_iterator it(eng::Folders::Persistent(), error);
       !error && it != fs::directory_iterator(); it.increment(error)) {
    std::error_code ignored;
    if (CachedId(it->path().filename().string()) && it->is_regular_file(ignored)) {
      earlier.push_back(it->path());
    }
  }
  int moved = 0;
  for (const fs::path& file : earlier) {
    const int id = *CachedId(file.filename().string());
    std::error_code renameError;
    if (file.extension() == ".mp4" && !FileExists(CacheFile(id))) {
      fs::rename(file, CacheFile(id), renameError);
      if (!renameError) {
        ++moved;
        continue;
      }
    }
    RemoveFile(file.string());
  }
  if (!earlier.empty()) {
    eng::Log::Info(eng::LogLine("promotion videos of an earlier version: ", moved,
                                " moved to the cache folder, ", earlier.size() - moved,
                                " dropped"));
  }
}

void CrossInstall::RemoveUnlisted(const std::vector<AdsInfor>& entries) {
  namespace fs = std::filesystem;
  std::set<int> listed;
  for (const AdsInfor& entry : entries) listed.insert(entry.ID);
  std::error_code error;
  std::vector<fs::path> stale;
  for (fs::directory_iterator it(CacheFolder(), error); !error && it != fs::directory_iterator();
       it.increment(error)) {
    const std::optional<int> id = CachedId(it->path().filename().string());
    if (id && !listed.count(*id)) stale.push_back(it->path());
  }
  for (const fs::path& file : stale) RemoveFile(file.string());
}

// An index with nothing stored gives nothing silently, which is normal while a download is
// pending; text that cannot be read back also writes an error line.
std::optional<AdsInfor> CrossInstall::LoadStoredEntry(int index) {
  const std::string stored = eng::Prefs::GetString(CROSS_INFO + std::to_string(index), "");
  if (stored.empty()) return std::nullopt;
  std::optional<AdsInfor> entry = AdsInforFromJson(stored);
  if (!entry) eng::Log::Error("cant load Ads infor");
  return entry;
}

std::vector<AdsInfor> CrossInstall::Candidates() {
  std::vector<AdsInfor> candidates;
  // A total stored by an earlier version may be far above what a document can list now.
  const int total = std::min(CrossAdsTotal(), static_cast<int>(kMaxCrossEntries));
  for (int index = 0; index < total; ++index) {
    std::optional<AdsInfor> entry = LoadStoredEntry(index);
    if (entry && FileExists(CacheFile(entry->ID))) candidates.push_back(std::move(*entry));
  }
  return candidates;
}

void CrossInstall::Awake() {
  if (instance && instance != this) {
    // One manager for the whole run: a second copy removes itself.
    scene().Destroy(gameObject());
    return;
  }
  instance = this;
  registered_ = true;
  CrossPromotion::Register(this);
  MoveEarlierVideos();
  if (const auto& makeDownloads = eng::Services::Installed().downloads) http_ = makeDownloads();
}

void CrossInstall::OnDestroy() {
  if (!registered_) return;
  http_.reset();
  CrossPromotion::Unregister(this);
  if (instance == this) instance = nullptr;
}

void CrossInstall::Start() {
  if (!registered_) return;
  eng::VideoPlayer* player = GetComponent<eng::VideoPlayer>();
  if (!player) player = gameObject()->AddComponent<eng::VideoPlayer>();
  // The card's videos loop and are never heard (the player reads pictures only).
  player->isLooping = true;
  eng::Ref<CrossInstall> self = this;
  player->started = [self] {
    if (self && self->tv && self->videoPlayer) self->tv->SetSprite(self->videoPlayer->sprite());
  };
  player->errorReceived = [self](const std::string&) {
    if (self) self->DropShownVideo();
  };
  videoPlayer = player;

  std::shared_ptr<eng::Template> canvasTemplate = eng::LoadTemplate(kCanvasTemplatePath);
  std::shared_ptr<eng::Template> cardTemplate = eng::LoadTemplate(kCardTemplatePath);
  if (!canvasTemplate || !cardTemplate) return;  // LoadTemplate wrote the line
  eng::GameObject* canvasObject = eng::Instantiate(*canvasTemplate, scene(), gameObject());
  if (!canvasObject) return;
  if (eng::Canvas* canvas = canvasObject->GetComponent<eng::Canvas>()) {
    canvas->worldCamera = eng::Camera::main();
  }
  eng::GameObject* cardObject = eng::Instantiate(*cardTemplate, scene(), canvasObject);
  if (!cardObject) return;  // Instantiate wrote the line
  CrossAdsPrefab* card = cardObject->GetComponent<CrossAdsPrefab>();
  if (!card) {
    eng::Log::Error(eng::LogLine("content/", kCardTemplatePath,
                                 ".json: the card has no CrossAdsPrefab; no cross-promotion"));
    return;
  }
  crossAdsPrefab = card;
  eng::Log::Info("spawn crossAdsPrefab");
  tv = card->tv;
  poster = card->poster;
  farther = card->farther;
  txtShowName = card->txtShowName;
  obcrossinstall = card->obcrossinstall;
  if (tv) {
    tvcg = tv->GetComponent<eng::CanvasGroup>();
    tv->transform()->SetLocalScale({0, 0, 0});
  }
  if (tvcg) tvcg->SetAlpha(0);
  HideAds();
}

void CrossInstall::Update() {
  ExecuteOnMainThread.Drain();
}

// Switches off the frame and the badge separately from the card. ShowCrossAds turns only the card
// back on, so both stay hidden until Reveal activates them.
void CrossInstall::HideAds() {
  if (!crossAdsPrefab) return;
  crossAdsPrefab->gameObject()->SetActive(false);
  if (tv) tv->gameObject()->SetActive(false);
  if (obcrossinstall) obcrossinstall->SetActive(false);
}

void CrossInstall::InitCrossAds(const std::string& item) {
  eng::Log::Info("InitCrossAds");
  // The text is copied into the action because the caller may be on another thread and its string
  // may be gone by the time Update drains the queue.
  ExecuteOnMainThread.Enqueue([this, item] { ProcessDocument(item); });
}

void CrossInstall::ProcessDocument(const std::string& text) {
  if (text.empty()) return;
  std::string error;
  std::optional<std::vector<AdsInfor>> entries = ParseCrossDocument(text, error);
  if (!entries) {
    // Nothing of a refused document is applied: the stored entries and videos stay.
    eng::Log::Info("cross-promotion document ignored: " + error);
    return;
  }
  listCrossInfo.insert(listCrossInfo.end(), entries->begin(), entries->end());
  SetCrossAdsTotal(static_cast<int>(entries->size()));
  RemoveUnlisted(*entries);
  for (int index = 0; index < static_cast<int>(entries->size()); ++index) {
    const AdsInfor& entry = (*entries)[index];
    std::optional<AdsInfor> stored = LoadStoredEntry(index);
    // The video is there: the entry stays as it was stored, name and store page included.
    if (stored && stored->ID == entry.ID && FileExists(CacheFile(entry.ID))) continue;
    RemoveFile(CacheFile(entry.ID));
    // A video that was refused once is not fetched again from the same address.
    if (IsRefused(entry)) continue;
    Download(index, entry);
  }
}

void CrossInstall::Download(int index, const AdsInfor& entry) {
  if (entry.videoUrl.empty() || !http_) return;
  // Every download in flight may still write up to kMaxVideoBytes: what is left after them
  // must keep kKeptFreeBytes for the settings store.
  std::error_code error;
  const std::filesystem::space_info space = std::filesystem::space(CacheFolder(), error);
  const std::int64_t free =
      error ? kMaxVideoBytes + kKeptFreeBytes : static_cast<std::int64_t>(space.available);
  const std::int64_t allowed =
      std::min(kMaxVideoBytes, free - kKeptFreeBytes - kMaxVideoBytes * downloadsInFlight_);
  if (allowed <= 0) {
    eng::Log::Error(eng::LogLine("promotion video not downloaded: ", free >> 20, " MiB free, and ",
                                 kKeptFreeBytes >> 20, " MiB are kept for the game's progress"));
    return;
  }
  eng::Log::Info("Downloading!" + eng::LogSafeUrl(entry.videoUrl));
  ++downloadsInFlight_;
  eng::HttpRequest request = eng::HttpRequest::Download(entry.videoUrl, CacheFile(entry.ID));
  request.maxBodyBytes = allowed;
  const bool limitIsOurs = allowed == kMaxVideoBytes;
  eng::Ref<CrossInstall> self = this;
  http_->Send(std::move(request), ExecuteOnMainThread,
              [self, index, entry, limitIsOurs](const eng::HttpResponse& response) {
                if (!self) return;
                --self->downloadsInFlight_;
                if (!response.ok()) {
                  // Nothing is stored: the next document tries this entry again, unless the
                  // video is larger than any video may be.
                  eng::Log::Info("download error" + eng::LogSafe(response.error));
                  if (response.tooLarge && limitIsOurs) Refuse(entry);
                } else {
                  eng::Prefs::SetString(CROSS_INFO + std::to_string(index), AdsInforToJson(entry));
                  eng::Prefs::Save();
                  RemoveFile(RefusedFile(entry.ID));
                  eng::Log::Info("File Saved!");
                }
              });
}

void CrossInstall::ShowCrossAds(eng::RectTransform* containter, float delay) {
  if (!containter) return;
  eng::GameObject* place = containter->gameObject();
  if (eng::GameObject* parent = place->parent()) {
    place->SetSiblingIndex(static_cast<int>(parent->children().size()) - 1);
  }
  if (!crossAdsPrefab || !tv) return;
  crossAdsPrefab->OnClickCross = [self = eng::Ref<CrossInstall>(this)] {
    if (self) self->LoadLinkGame();
  };
  eng::Transform* card = crossAdsPrefab->transform();
  card->SetParent(containter, false);
  card->SetLocalPosition({0, 0, 0});
  card->SetLocalEulerAngles({0, 0, 0});
  eng::Tweens::Of(scene()).Kill(tv.get());
  tv->transform()->SetLocalScale({0, 0, 0});
  if (tvcg) tvcg->SetAlpha(0);
  tv->transform()->SetLocalPosition({0, 0, 0});
  crossAdsPrefab->gameObject()->SetActive(true);
  // Until a video is revealed the card shows our own poster, and a click does nothing.
  promotionShown_ = false;
  if (poster) poster->SetActive(true);

  std::vector<AdsInfor> candidates = Candidates();
  if (candidates.empty()) return;  // the card stays up with its frame invisible
  input = candidates[eng::Random::Range(0, static_cast<int>(candidates.size()))];
  if (!FileExists(CacheFile(input.ID)) || !videoPlayer) return;
  videoPlayer->url = CacheFile(input.ID);
  eng::Ref<CrossInstall> self = this;
  // A timer tied to no object, on the tween clock: the reveal checks that the card is still there.
  eng::Tweens::Of(scene())
      .To<float>(
          nullptr, [] { return 0.0f; }, [](float) {}, 1.0f, delay)
      .OnComplete([self] {
        if (self) self->Reveal();
      });
}

void CrossInstall::Reveal() {
  if (!tv || !crossAdsPrefab) return;
  if (obcrossinstall) {
    obcrossinstall->SetActive(true);
    obcrossinstall->transform()->SetLocalScale({1, 1, 1});
  }
  tv->gameObject()->SetActive(true);
  eng::Tweens& tweens = eng::Tweens::Of(scene());
  tweens.Scale(tv->transform(), 1.0f, kRevealTime).SetEase(crossAdsPrefab->curveIn);
  eng::Ref<eng::CanvasGroup> group = tvcg;
  if (group) {
    tweens
        .To<float>(
            tv.get(), [group] { return group ? group->alpha() : 0.0f; },
            [group](float a) {
              if (group) group->SetAlpha(a);
            },
            1.0f, kRevealTime)
        .SetEase(eng::Ease::InQuad);
  }
  if (txtShowName) txtShowName->text = input.NameGame;
  promotionShown_ = true;
  if (videoPlayer) {
    // The pictures are decoded at the size they are shown at.
    const eng::Rect area = tv->rectTransform()->rect();
    const eng::Vec2 size{area.width, area.height};
    videoPlayer->maxPictureWidth = static_cast<int>(size.x * kPicturePixelsPerUnit);
    videoPlayer->maxPictureHeight = static_cast<int>(size.y * kPicturePixelsPerUnit);
    if (videoPlayer->Play() && videoPlayer->sprite()) tv->SetSprite(videoPlayer->sprite());
  }
}

void CrossInstall::DropShownVideo() {
  // The player has written why. The file goes, and the entry is not fetched again from the
  // same address; the card goes back to its poster.
  Refuse(input);
  promotionShown_ = false;
  input = AdsInfor();
  if (tv) {
    eng::Tweens::Of(scene()).Kill(tv.get());
    tv->transform()->SetLocalScale({0, 0, 0});
    tv->gameObject()->SetActive(false);
  }
  if (tvcg) tvcg->SetAlpha(0);
  if (obcrossinstall) obcrossinstall->SetActive(false);
  if (txtShowName) txtShowName->text.clear();
  if (poster) poster->SetActive(true);
}

void CrossInstall::LoadLinkGame() {
  if (eng::NetworkReachability::IsReachable()) {
    // The poster promotes nothing: there is no store page to open.
    if (promotionShown_) eng::OpenLink::OpenURL(input.GameUrl);
    return;
  }
  if (txtShowName) txtShowName->text = kNoNetworkText;
}

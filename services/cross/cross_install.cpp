#include "services/cross/cross_install.h"

#include <filesystem>
#include <utility>

#include "core/delay/utility.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/io/folders.h"
#include "engine/io/prefs.h"
#include "engine/net/http_client.h"
#include "engine/platform/network_reachability.h"
#include "engine/platform/open_link.h"
#include "engine/prefab/instantiate.h"
#include "engine/prefab/template_cache.h"
#include "engine/render/camera.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "services/settings/service_settings.h"

namespace {

// Resource paths of the card's templates.
constexpr const char* kCanvasTemplatePath = "CanvasTemplate";
constexpr const char* kCardTemplatePath = "CrossAds";
// The reveal's pop-in and fade, in seconds.
constexpr float kRevealTime = 0.35f;

bool FileExists(const std::string& file) {
  std::error_code error;
  return std::filesystem::is_regular_file(file, error);
}

void RemoveFile(const std::string& file) {
  std::error_code error;
  std::filesystem::remove(file, error);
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

std::string CrossInstall::CacheFile(int id) {
  return eng::Folders::Persistent() + "/cache" + std::to_string(id) + ".mp4";
}

std::optional<AdsInfor> CrossInstall::LoadStoredEntry(int index) {
  const std::string stored = eng::Prefs::GetString(CROSS_INFO + std::to_string(index), "");
  if (stored.empty()) return std::nullopt;
  std::optional<AdsInfor> entry = AdsInforFromJson(stored);
  if (!entry) eng::Log::Error("cant load Ads infor");
  return entry;
}

std::vector<AdsInfor> CrossInstall::Candidates() {
  std::vector<AdsInfor> candidates;
  const int total = CrossAdsTotal();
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
  // Scenes of other tests stay off the network.
  if (ServicesOnline()) http_ = std::make_unique<eng::HttpClient>();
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

void CrossInstall::HideAds() {
  if (!crossAdsPrefab) return;
  crossAdsPrefab->gameObject()->SetActive(false);
  if (tv) tv->gameObject()->SetActive(false);
  if (obcrossinstall) obcrossinstall->SetActive(false);
}

void CrossInstall::InitCrossAds(const std::string& item) {
  eng::Log::Info("InitCrossAds");
  ExecuteOnMainThread.Enqueue([this, item] { ProcessDocument(item); });
}

void CrossInstall::ProcessDocument(const std::string& text) {
  if (text.empty()) return;
  std::string error;
  std::optional<std::vector<AdsInfor>> entries = ParseCrossDocument(text, error);
  if (!entries) {
    // Nothing of a malformed document is applied: the stored entries and videos stay.
    eng::Log::Info("cross-promotion document ignored: " + error);
    return;
  }
  listCrossInfo.insert(listCrossInfo.end(), entries->begin(), entries->end());
  SetCrossAdsTotal(static_cast<int>(entries->size()));
  for (int index = 0; index < static_cast<int>(entries->size()); ++index) {
    const AdsInfor& entry = (*entries)[index];
    std::optional<AdsInfor> stored = LoadStoredEntry(index);
    if (stored && stored->ID == entry.ID && FileExists(CacheFile(entry.ID))) continue;
    RemoveFile(CacheFile(entry.ID));
    Download(index, entry);
  }
}

void CrossInstall::Download(int index, const AdsInfor& entry) {
  if (entry.videoUrl.empty() || !http_) return;
  eng::Log::Info("Downloading! " + entry.videoUrl);
  ++downloadsInFlight_;
  eng::Ref<CrossInstall> self = this;
  http_->Send(eng::HttpRequest::Download(entry.videoUrl, CacheFile(entry.ID)), ExecuteOnMainThread,
              [self, index, entry](const eng::HttpResponse& response) {
                if (!self) return;
                --self->downloadsInFlight_;
                if (!response.ok()) {
                  // Nothing is stored: the next document tries this entry again.
                  eng::Log::Info("download error" + response.error);
                  return;
                }
                eng::Prefs::SetString(CROSS_INFO + std::to_string(index), AdsInforToJson(entry));
                eng::Prefs::Save();
                eng::Log::Info("File Saved!");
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

  std::vector<AdsInfor> candidates = Candidates();
  if (candidates.empty()) return;  // the card stays up with its frame invisible
  input = candidates[eng::Random::Range(0, static_cast<int>(candidates.size()))];
  if (!FileExists(CacheFile(input.ID)) || !videoPlayer) return;
  videoPlayer->url = CacheFile(input.ID);
  eng::Ref<CrossInstall> self = this;
  Utility::Delay(
      [self] {
        if (self) self->Reveal();
      },
      delay);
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
  if (videoPlayer && videoPlayer->Play()) tv->SetSprite(videoPlayer->sprite());
  if (txtShowName) txtShowName->text = input.NameGame;
}

void CrossInstall::LoadLinkGame() {
  if (eng::NetworkReachability::IsReachable()) {
    eng::OpenLink::OpenURL(input.GameUrl);
    return;
  }
  if (txtShowName) txtShowName->text = kNoNetworkText;
}

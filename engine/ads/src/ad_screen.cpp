#include "engine/ads/ad_screen.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

#include "engine/core/log.h"
#include "engine/platform/screen.h"
#include "engine/render/sorting_layers.h"
#include "engine/scene/scene.h"
#include "engine/ui/back_press_handler.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/code_built_ui.h"
#include "engine/ui/fonts.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "engine/video/video_player.h"

namespace eng {
namespace {

constexpr Color kBackdrop{0.05f, 0.05f, 0.08f, 1};
constexpr Color kInk{0.15f, 0.15f, 0.25f, 1};
constexpr double kVideoWaitSeconds = 0.25;
constexpr Color kCloseColor{0.2f, 0.2f, 0.2f, 0.85f};

/// A root canvas over everything the scene declares: the last sorting layer, order from the
/// top down (the full-screen ad over the banner).
RectTransform* TopCanvas(Scene& scene, const char* name, int orderBelowTop,
                         float matchWidthOrHeight = 0.5f) {
  RectTransform* root = CreateUiObject(scene, name);
  Canvas* canvas = root->gameObject()->AddComponent<Canvas>();
  canvas->sortingLayerName = SortingLayers::Names().back();
  canvas->sortingOrder = SHRT_MAX - orderBelowTop;
  root->gameObject()->AddComponent<CanvasScaler>()->matchWidthOrHeight = matchWidthOrHeight;
  return root;
}

constexpr float kReferenceWidth = 1080;
constexpr float kReferenceHeight = 1920;

void DestroyRoots(Scene& scene, const std::string& name) {
  for (const auto& root : scene.roots()) {
    if (root->name() == name) scene.Destroy(root.get());
  }
}

}  // namespace

float AdBannerPixelHeight(float screenWidth, float screenHeight) {
  return kAdBannerHeight * std::min(screenWidth / kReferenceWidth, screenHeight / kReferenceHeight);
}

float AdScreen::Duration() const {
  if (video_ && video_->texture() && video_->length() > 0) {
    return static_cast<float>(video_->length());
  }
  return kWithoutVideoSeconds;
}

void AdScreen::Update() {
  if (closable_) return;
  elapsed_ += scene().clock().deltaTime;
  Refresh();
}

void AdScreen::Refresh() {
  const float left = Duration() - elapsed_;
  if (left > 0) {
    const int seconds = static_cast<int>(std::ceil(left));
    countdown_->text =
        format_ == AdFormat::Rewarded ? LogLine("Reward in ", seconds) : LogLine(seconds);
    return;
  }
  closable_ = true;
  countdown_->text = format_ == AdFormat::Rewarded ? "Reward earned" : "";
  closeButton_->SetActive(true);
}

void AdScreen::Close() {
  if (reported_) return;
  reported_ = true;
  Log::Info(LogLine("ad closed: ", AdFormatName(format_)));
  scene().Destroy(gameObject());
  if (closed_) closed_();
}

bool ScreenAdPresenter::Present(const AdPresentation& ad, std::function<void()> closed) {
  Scene* current = Scene::Current();
  if (!current) return false;
  Scene& scene = *current;
  DestroyRoots(scene, kAdScreenName);
  RectTransform* root = TopCanvas(scene, kAdScreenName, 0);
  GameObject* top = root->gameObject();

  // Takes every press while the ad is up, so nothing of the game reacts under it.
  RectTransform* backdrop = CreateUiBox(scene, "Backdrop", top, {0.5f, 0.5f}, {0, 0}, {0, 0});
  backdrop->SetAnchors({0, 0}, {1, 1});
  backdrop->gameObject()->AddComponent<UiImage>()->color = kBackdrop;

  RectTransform* frame = CreateUiBox(scene, "Video", top, {0.5f, 0.5f}, {0, 40}, {1080, 1500});
  UiImage* picture = frame->gameObject()->AddComponent<UiImage>();
  picture->preserveAspect = true;
  picture->raycastTarget = false;
  VideoPlayer* video = frame->gameObject()->AddComponent<VideoPlayer>();
  video->url = ad.videoFile;
  video->isLooping = false;
  // The ad's video is shipped with the game, and its length sets the countdown from the first
  // frame: its first picture is worth waiting a little for (the later ones never stall a frame).
  video->firstPictureWaitSeconds = kVideoWaitSeconds;
  Ref<UiImage> shown(picture);
  video->started = [shown, video] {
    if (shown) shown->SetSprite(video->sprite());
  };
  video->errorReceived = [shown](const std::string&) {
    if (shown) shown->color = kInk;
  };
  if (!video->Play()) picture->color = kInk;

  // The top band: the sponsor's mark on the left, the countdown (then "Reward earned") in the
  // middle and the close button alone on the right, so that no text ever lies under it.
  Text* sponsor =
      CreateUiLabel(scene, "Sponsor", top, {0, 1}, {130, -80}, {200, 80}, "Ad", 40, Color::White());
  Text* countdown = CreateUiLabel(scene, "Countdown", top, {0.5f, 1}, {0, -80}, {480, 80}, "", 40,
                                  Color::White());
  Text* caption = CreateUiLabel(scene, "Caption", top, {0.5f, 0}, {0, 90}, {1000, 80}, ad.caption,
                                36, Color::White());

  RectTransform* close = CreateUiBox(scene, "Close", top, {1, 1}, {-90, -80}, {120, 120});
  close->gameObject()->AddComponent<UiImage>()->color = kCloseColor;
  Button* closeButton = close->gameObject()->AddComponent<Button>();
  Text* cross = CreateUiLabel(scene, "Caption", close->gameObject(), {0.5f, 0.5f}, {0, 0},
                              {120, 120}, "X", 56, Color::White());
  for (Text* t : {sponsor, countdown, caption, cross}) t->font = Fonts::kDisplay;
  close->gameObject()->SetActive(false);

  AdScreen* screen = top->AddComponent<AdScreen>();
  screen->format_ = ad.format;
  screen->closed_ = std::move(closed);
  screen->video_ = video;
  screen->countdown_ = countdown;
  screen->closeButton_ = close->gameObject();
  screen->Refresh();  // the countdown from the first frame the ad is up
  Ref<AdScreen> self(screen);
  closeButton->onClick.AddListener([self] {
    if (self) self->Close();
  });
  // The back button closes the ad once its close button is up, and until then does nothing.
  top->AddComponent<BackPressHandler>()->onBack = [self] {
    if (self && self->closable()) self->Close();
  };
  Log::Info(LogLine("ad shown: ", AdFormatName(ad.format)));
  return true;
}

void ScreenAdPresenter::ShowBanner(const BannerLook& banner) {
  Scene* current = Scene::Current();
  if (!current) return;
  Scene& scene = *current;
  DestroyRoots(scene, kAdBannerName);
  // Scaled by the smaller of the two ratios, as AdBannerPixelHeight promises.
  const bool tall = Screen::width() * kReferenceHeight < Screen::height() * kReferenceWidth;
  RectTransform* root = TopCanvas(scene, kAdBannerName, 1, tall ? 0.0f : 1.0f);
  const bool bottom = banner.position == BannerPosition::BottomCenter;
  const float edge = bottom ? 0.0f : 1.0f;
  RectTransform* strip = CreateUiObject(scene, "Strip", root->gameObject());
  strip->SetAnchors({0, edge}, {1, edge});
  strip->SetPivot({0.5f, edge});
  strip->SetSizeDelta({0, kAdBannerHeight});
  strip->SetAnchoredPosition({0, 0});
  UiImage* background = strip->gameObject()->AddComponent<UiImage>();
  background->color = banner.background;
  // Only the strip itself takes presses; the game above it plays on.
  background->raycastTarget = true;
  CreateUiLabel(scene, "Caption", strip->gameObject(), {0.5f, 0.5f}, {0, 0},
                {1000, kAdBannerHeight}, "Ad  |  " + banner.caption + ": Grab the gem!", 36, kInk);
}

void ScreenAdPresenter::HideBanner(const std::string& unit) {
  (void)unit;
  if (Scene* scene = Scene::Current()) DestroyRoots(*scene, kAdBannerName);
}

}  // namespace eng

/*
 * Runs the screen-wide visuals around a change of screen: a fade that covers the view, the dimming
 * panel behind popups, the white image and a short-lived impact picture. One live controller
 * installs itself as the receiver for level and banner calls, then picks the first screen. A
 * screen change goes through StartFadeScreen, which covers the view, runs the caller's callback
 * and uncovers through EndFadeScreen. The panel fades use frame-by-frame routines on this
 * component instead of tweens. The parts set from content may be empty, so each is tested before
 * use.
 */
#include "ui/controller/ui_controller.h"

#include "core/delay/utility.h"
#include "engine/time/routines.h"
#include "engine/tween/tweens.h"
#include "services/cross/cross_ads_event.h"
#include "ui/gameplay/game_play.h"
#include "ui/home/home.h"
#include "ui/list_level/list_level.h"
#include "ui/popups/ending_card.h"
#include "ui/popups/lose_popup.h"
#include "ui/popups/win_popup.h"
#include "ui/progress/level_progress.h"
#include "ui/rate/loading_ads_popup.h"

void UIController::Awake() {
  // The first controller to wake stays in charge; a later one leaves before it can replace the
  // installed receivers.
  if (instance) return;
  instance = this;
  LevelScreens::Install(this);
  BannerStrip::Install(this);
  targetFrameRate = kTargetFrameRate;
}

void UIController::Start() {
  ChooseFirstScreen();
}

void UIController::OnDestroy() {
  // A duplicate turned away in Awake must not clear the pointers that still belong to the live
  // controller.
  if (instance != this) return;
  instance = nullptr;
  LevelScreens::Install(nullptr);
  BannerStrip::Install(nullptr);
}

void UIController::HandleLevelProgressForMultiScene() {
  if (!levelProgress) return;
  // The cast gives null for a transform that is not a RectTransform, and the strip then keeps its
  // place.
  auto* rect = dynamic_cast<eng::RectTransform*>(levelProgress->transform());
  if (rect) rect->SetAnchoredPosition({kNarrowProgressX, kNarrowProgressY});
}

namespace {

// The alpha of an image, as a tween reads and writes it (the image may go meanwhile).
std::function<float()> AlphaOf(eng::Ref<eng::UiImage> image) {
  return [image] { return image ? image->color.a : 0.0f; };
}
std::function<void(float)> SetAlphaOf(eng::Ref<eng::UiImage> image) {
  return [image](float a) {
    if (image) image->color.a = a;
  };
}

}  // namespace

void UIController::StartFadeScreen(Callback callback) {
  eng::Ref<eng::UiImage> image = fadeScreen;
  if (!image) {
    // Without a fade image the change still has to happen: at once, uncovered.
    if (callback) callback();
    return;
  }
  // EndFadeScreen leaves the image inactive, so it has to be switched on again before each cover.
  image->gameObject()->SetActive(true);
  eng::Ref<UIController> self = this;
  // OnBackButton ignores presses while this is above 0. It is a count, so overlapping changes each
  // hold it until their own cover ends; the path without an image returns earlier and never raises
  // it.
  ++screenChangesCovering_;
  eng::Tweens::Of(scene())
      .To<float>(image.get(), AlphaOf(image), SetAlphaOf(image), 1.0f, kFadeScreenTime)
      .SetEase(eng::Ease::InBack)
      .OnComplete([self, callback] {
        // The uncovering starts first, so it is already under way in the frame of the change.
        if (self) {
          // Lowered when the cover is complete, so the back button works again during the
          // uncovering.
          --self->screenChangesCovering_;
          self->EndFadeScreen();
        }
        // Runs even if the controller has gone meanwhile, since the caller's change must still
        // happen.
        if (callback) callback();
      });
}

void UIController::EndFadeScreen() {
  eng::Ref<eng::UiImage> image = fadeScreen;
  if (!image) return;
  eng::Tweens::Of(scene())
      .To<float>(image.get(), AlphaOf(image), SetAlphaOf(image), 0.0f, kFadeScreenTime)
      .SetEase(eng::Ease::OutBack)
      .OnComplete([image] {
        if (image) image->gameObject()->SetActive(false);
      });
}

void UIController::StartPanelFadeIn(float time) {
  if (!panelPopup) return;
  // FadeOutPanel ends by deactivating the panel, so a new fade has to show it first.
  panelPopup->gameObject()->SetActive(true);
  eng::StartRoutine(this, FadeIn(panelPopup, time, nullptr));
}

void UIController::FadeInPanel() {
  StartPanelFadeIn(kPanelFadeTime);
}

void UIController::FadeInPanelForLoading() {
  StartPanelFadeIn(kPanelLoadingFadeTime);
}

void UIController::FadeOutPanel() {
  eng::Ref<eng::UiImage> panel = panelPopup;
  if (!panel) return;
  eng::StartRoutine(this, FadeOut(panel, kPanelFadeTime, [panel] {
                      if (panel) panel->gameObject()->SetActive(false);
                    }));
}

// Raises alpha in proportion to elapsed time: with time 0.5 and elapsed 0.25 it writes half of
// kPanelAlpha. A time of 0 or less skips the loop, so nothing is divided by it and the final alpha
// is set at once.
eng::Routine UIController::FadeIn(eng::Ref<eng::UiImage> image, float time, Callback callback) {
  const eng::Color start = image ? image->color : eng::Color{};
  float elapsed = 0;
  // The first step writes alpha 0 whatever the image showed before.
  while (elapsed < time) {
    if (image) image->color = {start.r, start.g, start.b, kPanelAlpha * elapsed / time};
    elapsed += scene().clock().deltaTime;
    co_await eng::NextFrame{};
  }
  // The loop only writes values below the target, so the exact end value is set here.
  if (image) image->color.a = kPanelAlpha;
  if (callback) callback();
}

eng::Routine UIController::FadeOut(eng::Ref<eng::UiImage> image, float time,
                                   std::function<void()> onComplete) {
  // Starting from the present alpha avoids a jump when the panel is not at full strength. From 0.8
  // with time 1 and frames of 0.25 s, the writes are 0.6, 0.4 and 0.2; the next step reaches 1 and
  // ends.
  const float from = image ? image->color.a : 0.0f;
  float progress = 0;
  co_await eng::NextFrame{};
  for (;;) {
    // A zero time ends at the first step instead of dividing by it.
    progress += time > 0 ? scene().clock().deltaTime / time : 1.0f;
    if (progress >= 1) break;
    if (image) image->color.a = from * (1 - progress);
    co_await eng::NextFrame{};
  }
  // The last step hands over without writing: the panel is hidden at a small alpha.
  if (onComplete) onComplete();
}

void UIController::ShowWhiteImage() {
  if (whiteBottomImage) whiteBottomImage->gameObject()->SetActive(true);
}

void UIController::HideWhiteImage() {
  if (whiteBottomImage) whiteBottomImage->gameObject()->SetActive(false);
}

void UIController::ShowImpact(eng::Vec2 at, float seconds) {
  if (!impact) return;
  eng::Ref<eng::GameObject> shown = impact;
  // Placed before it is shown, so it does not appear at its previous spot.
  shown->transform()->SetPosition({at, 0});
  shown->SetActive(true);
  Utility::Delay(
      [shown] {
        // The object may be destroyed during the delay, so the reference is tested again.
        if (shown) shown->SetActive(false);
      },
      seconds);
}

void UIController::ChangeWhiteImageSizeForIphoneX(float bottomSize) {
  if (whiteBottomImage) whiteBottomImage->SetSizeWithCurrentAnchors(1, bottomSize);
}

// No field is marked Required, which matches the empty checks in the methods above.
void UIController::Reflect(eng::Fields<UIController>& f) {
  f.Add("home", &UIController::home);
  f.Add("listLevel", &UIController::listLevel);
  f.Add("gamePlay", &UIController::gamePlay);
  f.Add("winPopup", &UIController::winPopup);
  f.Add("losePopup", &UIController::losePopup);
  f.Add("hintObj", &UIController::hintObj);
  f.Add("levelProgress", &UIController::levelProgress);
  f.Add("loadingAdsPopup", &UIController::loadingAdsPopup);
  f.Add("endingCard", &UIController::endingCard);
  f.Add("captureCanvas", &UIController::captureCanvas);
  f.Add("impact", &UIController::impact);
  f.Add("panelPopup", &UIController::panelPopup);
  f.Add("whiteBottomImage", &UIController::whiteBottomImage);
  f.Add("crossAdsHome", &UIController::crossAdsHome);
  f.Add("crossAdsWinPopup", &UIController::crossAdsWinPopup);
  f.Add("crossAdsLosePopup", &UIController::crossAdsLosePopup);
  f.Add("fadeScreen", &UIController::fadeScreen);
  f.Method("FadeInPanel", &UIController::FadeInPanel);
  f.Method("FadeInPanelForLoading", &UIController::FadeInPanelForLoading);
  f.Method("FadeOutPanel", &UIController::FadeOutPanel);
  f.Method("ShowWhiteImage", &UIController::ShowWhiteImage);
  f.Method("HideWhiteImage", &UIController::HideWhiteImage);
}

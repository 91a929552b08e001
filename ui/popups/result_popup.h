#pragma once
// ResultPopup: what the win and lose popups share. Both show a random caption and picture,
// fade their content in, shrink the level view into their frame, pop their buttons in with the
// scene's "Display" tweens and keep the next button disabled for their first second. Each
// screen change a button makes runs at the peak of the screen-change fade.

#include <array>
#include <functional>
#include <vector>

#include "engine/prefab/asset.h"
#include "engine/prefab/component_registry.h"
#include "engine/render/sprite.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "services/bridge/interstitial_position.h"

class CrossAdsEvent;
class GameController;
class UIController;

class ResultPopup : public eng::Component {
 public:
  /// Captions are drawn from the first kCaptionChoices entries only; the last one never shows.
  static constexpr int kCaptionChoices = 5;
  /// Id of the scene tweens that pop a button in.
  static constexpr const char* kDisplayTween = "Display";
  /// Seconds the next button stays disabled after the popup opens.
  static constexpr float kNextButtonDelay = 1.0f;
  /// Seconds of the content's fade-in and of the level view's shrinking.
  static constexpr float kShowTime = 0.5f;
  /// Scale the level view shrinks to (all axes).
  static constexpr float kLevelViewScale = 0.5f;
  /// Seconds from the opening to the rate check.
  static constexpr float kRateCheckDelay = 0.25f;
  /// Seconds from the opening to the popup's cross-promotion card.
  static constexpr float kCrossAdsDelay = 0.25f;
  /// Levels up to this number are never followed by an interstitial.
  static constexpr int kLastLevelWithoutAds = 3;

  /// The popup's content; its group alpha fades in on opening and is 0 while closed.
  eng::Ref<eng::CanvasGroup> container;
  /// Its first child is the level view that shrinks into the popup's frame.
  eng::Ref<eng::GameObject> levelPlay;
  /// The world point the level view moves to.
  eng::Ref<eng::GameObject> rootShowLevel;
  /// The caption.
  eng::Ref<eng::Text> tittleText;
  /// The next-level button; disabled for the first kNextButtonDelay seconds.
  eng::Ref<eng::Button> buttonNext;
  /// The popup's buttons, each with "Display" tweens that pop it in; at scale zero closed.
  std::vector<eng::Ref<eng::GameObject>> listButton;
  /// The caption picture.
  eng::Ref<eng::UiImage> tittleImage;
  /// The pictures to choose from (the whole array).
  std::vector<eng::Asset<eng::Sprite>> spriteTittleImage;

  /// The caption shown last (an index of the popup's captions), -1 before the first.
  int captionIndex() const { return captionIndex_; }

  template <class C>
  static void Reflect(eng::Fields<C>& f) {
    f.Add("container", &C::container);
    f.Add("levelPlay", &C::levelPlay);
    f.Add("rootShowLevel", &C::rootShowLevel);
    f.Add("tittleText", &C::tittleText);
    f.Add("buttonNext", &C::buttonNext);
    f.Add("listButton", &C::listButton);
    f.Add("tittleImage", &C::tittleImage);
    f.Add("spriteTittleImage", &C::spriteTittleImage);
  }

 protected:
  /// A button's screen change: step runs at the peak of the screen-change fade, when this popup
  /// and the game and screen controllers are all still there.
  void ChangeScreen(std::function<void(GameController& game, UIController& screens)> step);
  /// Restarts the "Display" tweens of every button.
  void PopButtonsIn();
  /// Disables the next button now and enables it after kNextButtonDelay (owned by the popup).
  void HoldNextButton();
  /// A random caption of the first kCaptionChoices of captions, and a random picture.
  void ShowCaption(const std::array<const char*, kCaptionChoices + 1>& captions);
  /// Fades the content in; onShown (may be empty) runs when it is fully shown.
  void FadeContentIn(std::function<void()> onShown);
  /// Moves the level view to rootShowLevel and shrinks it; onShrunk (may be empty) runs when
  /// the shrinking ends.
  void ShrinkLevelView(std::function<void()> onShrunk);
  /// The rate check after kRateCheckDelay, owned by the rate controller so it always fires.
  static void CheckRateLater();
  /// Shows the cross-promotion card in panel after kCrossAdsDelay (owned by the popup, so
  /// dropped if it closes first).
  void ShowCrossAdsLater(CrossAdsEvent* panel);
  /// Content at alpha 0 and buttons at scale zero, as the next opening expects them.
  void ResetContent();

  /// The progress step of a won or skipped level: the stored progress moves on, the level in
  /// play becomes the next one (it stays at the last level) and the level list refreshes the
  /// items whose status changed.
  static void AdvanceProgress();
  /// The level in play is the last one and was not reached from the one before it in this
  /// session: going on leads to the level list instead of a next level.
  static bool PastTheLastLevel();
  /// Going on after the last level: level 1 is in play again, the level and the strip go and
  /// the level list opens at its end.
  static void OpenListAtItsEnd();

 private:
  int captionIndex_ = -1;
};

/// Asks for an interstitial at position when the level in play is above
/// ResultPopup::kLastLevelWithoutAds.
void OfferInterstitial(InterstitialPosition position);

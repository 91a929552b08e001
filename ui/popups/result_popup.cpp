/*
 * Holds the steps that the win and lose popups combine for opening, changing screens and going on
 * after the last level. The opening steps start tweens or delayed calls and return at once; their
 * callbacks hold Refs and check them, since the objects may be gone by then. ChangeScreen prepares
 * the current level and then runs the button's own step inside the fade. AdvanceProgress has to
 * run before PastTheLastLevel is asked, because the answer depends on the level id it leaves
 * behind.
 */
#include "ui/popups/result_popup.h"

#include "core/delay/task_util.h"
#include "core/level/game_controller.h"
#include "core/settings/section_settings.h"
#include "engine/core/check.h"
#include "engine/core/random.h"
#include "engine/tween/tween_component.h"
#include "engine/tween/tweens.h"
#include "services/bridge/bridge.h"
#include "services/cross/cross_ads_event.h"
#include "ui/controller/ui_controller.h"
#include "ui/list_level/list_level.h"
#include "ui/popups/ending_card.h"
#include "ui/progress/level_progress.h"
#include "ui/rate/rate_controller.h"

void ResultPopup::ChangeScreen(
    std::function<void(GameController& game, UIController& screens)> step) {
  UIController* ui = UIController::instance;
  ENG_GUARD(ui);
  eng::Ref<ResultPopup> self = this;
  // Each step goes on to the level now current (the next after a win, the same after a loss):
  // it is read while the screen covers, so that its first frame decodes nothing.
  if (GameController* game = GameController::instance) game->PrepareLevel(game->currentLevelID);
  ui->StartFadeScreen([self, step = std::move(step)] {
    GameController* game = GameController::instance;
    UIController* screens = UIController::instance;
    // The step runs only while the popup still exists, which is why the lambdas passed to
    // ChangeScreen can capture this without a check of their own.
    if (self && game && screens) step(*game, *screens);
  });
}

void OfferInterstitial(InterstitialPosition position) {
  GameController* game = GameController::instance;
  // The id is that of the level now in play, not the one just finished. Once AdvanceProgress has
  // moved level 3 on to 4, 4 <= 3 is false and an ad is asked for, while a replay of a lost level
  // 3 asks for none.
  if (!game || game->currentLevelID <= ResultPopup::kLastLevelWithoutAds) return;
  if (Bridge* bridge = Bridge::instance()) bridge->ShowInterstitial(position);
}

void ResultPopup::PopButtonsIn() {
  for (auto& button : listButton) {
    if (button) eng::RestartTweens(button.get(), kDisplayTween);
  }
}

void ResultPopup::HoldNextButton() {
  if (!buttonNext) return;
  buttonNext->interactable = false;
  // Owned by the popup: a popup closed within the second keeps the button disabled until it
  // opens again, which holds it once more.
  eng::Ref<eng::Button> next = buttonNext;
  TaskUtil::Delay(
      this,
      [next] {
        if (next) next->interactable = true;
      },
      kNextButtonDelay);
}

void ResultPopup::ShowCaption(const std::array<const char*, kCaptionChoices + 1>& captions) {
  // The upper bound is exclusive: the draw gives 0 to 4, so the sixth caption (index 5) is out of
  // reach, and the same call with a list of 3 pictures gives 0 to 2.
  captionIndex_ = eng::Random::Range(0, kCaptionChoices);
  if (tittleText) tittleText->text = captions[captionIndex_];
  if (tittleImage && !spriteTittleImage.empty()) {
    const int picture = eng::Random::Range(0, static_cast<int>(spriteTittleImage.size()));
    tittleImage->sprite = spriteTittleImage[picture];
    tittleImage->SetNativeSize();
  }
}

void ResultPopup::FadeContentIn(std::function<void()> onShown) {
  eng::Ref<eng::CanvasGroup> group = container;
  if (!group) return;
  eng::Tween& fade = eng::Tweens::Of(scene()).To<float>(
      group.get(), [group] { return group ? group->alpha() : 0.0f; },
      [group](float a) {
        if (group) group->SetAlpha(a);
      },
      1.0f, kShowTime);
  if (onShown) fade.OnComplete(std::move(onShown));
}

void ResultPopup::ShrinkLevelView(std::function<void()> onShrunk) {
  // With a reference unset or no level view under levelPlay the whole step is skipped, onShrunk
  // included.
  if (!levelPlay || !rootShowLevel || levelPlay->children().empty()) return;
  eng::Transform* view = levelPlay->children().front()->transform();
  eng::Tweens& tweens = eng::Tweens::Of(scene());
  tweens.Move(view, rootShowLevel->transform()->position(), kShowTime);
  // The move and the scale last equally long, so the end of the scale stands for the end of both.
  eng::Tween& shrink = tweens.Scale(view, kLevelViewScale, kShowTime);
  if (onShrunk) shrink.OnComplete(std::move(onShrunk));
}

void ResultPopup::CheckRateLater() {
  RateController* rate = RateController::instance;
  if (!rate) return;
  eng::Ref<RateController> owner = rate;
  TaskUtil::Delay(
      rate,
      [owner] {
        if (owner) owner->CheckRateStatus();
      },
      kRateCheckDelay);
}

void ResultPopup::ShowCrossAdsLater(CrossAdsEvent* panel) {
  if (!panel) return;
  eng::Ref<CrossAdsEvent> later = panel;
  TaskUtil::Delay(
      this,
      [later] {
        if (later) later->ShowCrossAds();
      },
      kCrossAdsDelay);
}

void ResultPopup::ResetContent() {
  if (container) container->SetAlpha(0);
  for (auto& button : listButton) {
    if (button) button->transform()->SetLocalScale({0, 0, 0});
  }
}

void ResultPopup::AdvanceProgress() {
  GameController* game = GameController::instance;
  ENG_GUARD(game);
  ProgressAfterWin after = game->AdvanceAfterWin();
  UIController* ui = UIController::instance;
  // The refresh is optional: with no list the progress has still moved on, and otherwise only the
  // buttons named by the result are redrawn.
  if (ui && ui->listLevel) {
    for (int level : after.LevelsToRefresh()) ui->listLevel->UpdateCurrentLevel(level);
  }
}

bool ResultPopup::PastTheLastLevel() {
  GameController* game = GameController::instance;
  // The id stays at the last level once that is won, so it cannot tell reaching the last level
  // from finishing it; the flag does. With 20 levels, going on from 19 gives id 20 with the flag
  // set and level 20 is played; going on from 20 leaves id 20 with the flag clear, and the list
  // opens.
  return game && game->currentLevelID == SectionSettings::TotalLevel && !game->playBeforeLastLevel;
}

void ResultPopup::OpenListAtItsEnd() {
  GameController* game = GameController::instance;
  ENG_GUARD(game);
  // The restart comes first, so the list opens with level 1 already in play; the true passed to
  // OnOpen scrolls it to its end rather than to that level.
  game->RestartFromFirstLevel();
  UIController* ui = UIController::instance;
  if (ui && ui->levelProgress) ui->levelProgress->OnClose();
  if (ui && ui->listLevel) ui->listLevel->OnOpen(true);
  if (ui && ui->endingCard) ui->endingCard->OnOpen();
}

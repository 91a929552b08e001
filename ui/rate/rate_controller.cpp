/*
 * Compares the level just behind the one in play with the milestones and the two stored values,
 * then opens the popup after a short delay. CheckRateStatus applies the conditions; ShowRatePopup
 * applies none, so calling it directly shows the popup even to a player who has rated.
 */
#include "ui/rate/rate_controller.h"

#include <algorithm>

#include "core/delay/task_util.h"
#include "core/level/game_controller.h"
#include "core/settings/section_settings.h"
#include "engine/core/check.h"
#include "engine/io/prefs.h"
#include "ui/rate/rate_popup.h"

void RateController::Reflect(eng::Fields<RateController>& f) {
  f.Add("ratePopup", &RateController::ratePopup).Required();
  f.Method("CheckRateStatus", &RateController::CheckRateStatus);
  f.Method("ShowRatePopup", &RateController::ShowRatePopup);
}

void RateController::Awake() {
  instance = this;
}

void RateController::OnDestroy() {
  // A controller created later may have taken over instance, and must keep it.
  if (instance == this) instance = nullptr;
}

bool RateController::HasRate() {
  return SectionSettings::ReadBool(HasRateKey, false);
}

void RateController::SetHasRate(bool value) {
  SectionSettings::WriteBool(HasRateKey, value);
}

int RateController::RateLevel() {
  return eng::Prefs::GetInt(RateLevelKey, 0);
}

void RateController::SetRateLevel(int value) {
  eng::Prefs::SetInt(RateLevelKey, value);
}

void RateController::CheckRateStatus() {
  GameController* game = GameController::instance;
  ENG_GUARD(game);
  // After a win the level in play has moved on already, so this is the level just won; after
  // a loss it is the one before the level lost.
  const int milestone = game->currentLevelID - 1;
  if (std::find(kMilestones.begin(), kMilestones.end(), milestone) == kMilestones.end()) return;
  // The stored value is the highest milestone shown: with 15 stored, winning level 5 again gives 5
  // and stops here, while level 50 still passes.
  if (RateLevel() >= milestone) return;
  if (HasRate()) return;
  ShowRatePopup();
  SetRateLevel(milestone);
}

void RateController::ShowRatePopup() {
  eng::Ref<RatePopup> popup = ratePopup;
  TaskUtil::Delay(
      this,
      [popup] {
        if (popup) popup->OnOpen();
      },
      kShowDelay);
}

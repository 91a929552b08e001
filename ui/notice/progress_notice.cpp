/*
 * Asks the settings once, in Start, whether progress can be kept, switches the banner to match
 * and, if it is on, starts the routine that hides it.
 */
#include "ui/notice/progress_notice.h"

#include "core/settings/section_settings.h"
#include "engine/time/routines.h"

void ProgressNotice::Reflect(eng::Fields<ProgressNotice>& f) {
  f.Add("Banner", &ProgressNotice::Banner).Required();
}

void ProgressNotice::Start() {
  bool cannotKeep = !SectionSettings::CanKeepProgress();
  if (Banner) Banner->SetActive(cannotKeep);
  if (cannotKeep) eng::StartRoutine(this, HideLater());
}

eng::Routine ProgressNotice::HideLater() {
  co_await eng::WaitSecondsUnscaled{kShownSeconds};
  if (Banner) Banner->SetActive(false);
}

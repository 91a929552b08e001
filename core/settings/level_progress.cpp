#include "core/settings/level_progress.h"

#include <algorithm>

#include "core/settings/section_settings.h"

namespace {

int ClampLevel(int level) {
  return std::clamp(level, 0, SectionSettings::TotalLevel);
}

}  // namespace

void SettleProgressAtStartup(bool unlockAllLevel) {
  if (unlockAllLevel) {
    SectionSettings::SetLastLevel(SectionSettings::TotalLevel);
    SectionSettings::SetCurrentLevel(SectionSettings::TotalLevel);
    SectionSettings::SetWinAllLevel(true);
  } else if (SectionSettings::LastLevel() < SectionSettings::TotalLevel) {
    SectionSettings::SetWinAllLevel(false);
  }
}

int AdvanceProgressAfterWin(int playedLevel) {
  int lastLevel = SectionSettings::LastLevel();
  if (playedLevel == lastLevel) {
    if (lastLevel == SectionSettings::TotalLevel) SectionSettings::SetWinAllLevel(true);
    SectionSettings::SetLastLevel(ClampLevel(lastLevel + 1));
  }
  int next = ClampLevel(playedLevel + 1);
  SectionSettings::SetCurrentLevel(next);
  return next;
}

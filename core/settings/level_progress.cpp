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

ProgressAfterWin AdvanceProgressAfterWin(int playedLevel) {
  const int lastLevel = SectionSettings::LastLevel();
  if (playedLevel == lastLevel) {
    if (lastLevel == SectionSettings::TotalLevel) SectionSettings::SetWinAllLevel(true);
    SectionSettings::SetLastLevel(ClampLevel(lastLevel + 1));
  }
  ProgressAfterWin after;
  after.currentLevel = ClampLevel(playedLevel + 1);
  SectionSettings::SetCurrentLevel(after.currentLevel);
  // Read back: a refused write leaves the stored value, which is what the screens must show.
  after.lastLevel = SectionSettings::LastLevel();
  return after;
}

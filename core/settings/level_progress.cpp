#include "core/settings/level_progress.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/settings/section_settings.h"
#include "engine/io/prefs.h"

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
  ProgressAfterWin after;
  after.currentLevel = ClampLevel(playedLevel + 1);
  // One transaction: a crash while the popup opens leaves the old progress or the new one,
  // never a frontier that moved without the level in play (or the other way round).
  std::vector<std::pair<std::string, int>> writes;
  if (playedLevel == lastLevel) {
    if (lastLevel == SectionSettings::TotalLevel) {
      writes.emplace_back(SectionSettings::WinAllLevelKey, 1);  // a bool, stored as 1
    }
    writes.emplace_back(SectionSettings::LastLevelKey, ClampLevel(lastLevel + 1));
  }
  writes.emplace_back(SectionSettings::CurrentLevelKey, after.currentLevel);
  eng::Prefs::SetInts(writes);
  // Read back: a refused write leaves the stored value, which is what the screens must show.
  after.lastLevel = SectionSettings::LastLevel();
  return after;
}

/*
 * Ranks a level against the highest unlocked one: with lastLevel 5, level 4 is Done, 5 is Playing
 * and 6 is Lock.
 */
#include "core/settings/level_status.h"

#include "core/settings/section_settings.h"

LevelStatus LevelStatusFor(int level, int lastLevel, bool winAllLevel) {
  if (level < lastLevel) return LevelStatus::Done;
  if (level == lastLevel) {
    // No level 271 can unlock to push 270 below lastLevel, so the flag has to tell won from
    // unlocked.
    bool wonLast = level == SectionSettings::TotalLevel && winAllLevel;
    return wonLast ? LevelStatus::Done : LevelStatus::Playing;
  }
  return LevelStatus::Lock;
}

LevelStatus StoredLevelStatus(int level) {
  return LevelStatusFor(level, SectionSettings::LastLevel(), SectionSettings::WinAllLevel());
}

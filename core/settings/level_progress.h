#pragma once
// How the stored progress moves: at start-up, and when a level is won (or skipped for a
// rewarded video). Every screen that moves progress goes through these.

#include <algorithm>
#include <array>

/// What a win did to the stored progress.
struct ProgressAfterWin {
  /// The new level in play, also stored as CurrentLevel.
  int currentLevel = 1;
  /// The highest unlocked level after the win.
  int lastLevel = 1;

  /// The levels whose status may have changed, in the order the level list refreshes them:
  /// the highest unlocked one, then the one before it (never below 0).
  std::array<int, 2> LevelsToRefresh() const {
    return {lastLevel, std::clamp(lastLevel - 1, 0, std::max(lastLevel, 0))};
  }
};

/// At the game controller's creation: with unlockAllLevel every level is unlocked and the
/// last one counts as won; otherwise a WinAllLevel left from an earlier unlock is cleared
/// while LastLevel is below the last level.
void SettleProgressAtStartup(bool unlockAllLevel);

/// After winning playedLevel (the level in play): when it was the highest unlocked one, the
/// next level unlocks (the last level instead marks WinAllLevel); the level in play moves on
/// by one either way and is stored as CurrentLevel. Both stay within 0 to the last level.
ProgressAfterWin AdvanceProgressAfterWin(int playedLevel);

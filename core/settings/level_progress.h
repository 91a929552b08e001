#pragma once
// How the stored progress moves: at start-up, and when a level is won (or skipped for a
// rewarded video). Every screen that moves progress goes through these.

/// At the game controller's creation: with unlockAllLevel every level is unlocked and the
/// last one counts as won; otherwise a WinAllLevel left from an earlier unlock is cleared
/// while LastLevel is below the last level.
void SettleProgressAtStartup(bool unlockAllLevel);

/// After winning playedLevel (the level in play): when it was the highest unlocked one, the
/// next level unlocks (the last level instead marks WinAllLevel); the level in play moves on
/// by one either way and is stored as CurrentLevel. Both stay within 0 to the last level.
/// Returns the new level in play.
int AdvanceProgressAfterWin(int playedLevel);

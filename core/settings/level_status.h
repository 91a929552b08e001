#pragma once
// Where a level stands in the player's progress, as the level list and the progress strip
// show it.

enum class LevelStatus { Lock = 0, Playing = 1, Done = 2 };

/// Done below lastLevel, and for the last level once it has been won as the highest unlocked
/// one; Playing at lastLevel otherwise; Lock above it.
LevelStatus LevelStatusFor(int level, int lastLevel, bool winAllLevel);
/// LevelStatusFor with the stored LastLevel and WinAllLevel.
LevelStatus StoredLevelStatus(int level);

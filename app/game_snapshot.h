#pragma once
// The game's parts of a scenario snapshot: the level flow ("game", "level") and the drag hand
// ("hand"). Each section is left out when its objects are not in the scene.

namespace app {

/// Adds the game's sections to SnapshotSections.
void AddGameSnapshotSections();

}  // namespace app

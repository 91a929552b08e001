#pragma once

#include "engine/prefab/component_registry.h"

/// Registers every component type of hand/ (the player's hand: the drag, the arm's joints, the hint
/// and tutorial, the target's effect) under the name content uses for it. The executables call it
/// once at start-up; tests call it on their own registry.
void RegisterHand(eng::ComponentRegistry& registry);

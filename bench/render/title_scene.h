#pragma once
// A title screen made of our art (background, a panel, buttons, the hand and the traps), and
// a busy level-like scene; both benchmarks draw them.

#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene.h"

namespace bench {

/// Builds the title screen into scene: a camera 19.2 units high (100 pixels a unit on a
/// 1080 by 1920 screen) and about a dozen sprites loaded from art/.
void BuildTitleScene(eng::Scene& scene);

/// count sprites scattered over the screen on top of the title screen, deterministic.
void AddScatteredSprites(eng::Scene& scene, int count);

/// A band of pieces, as the rope draws the arm, winding up the screen.
eng::MeshRenderer* AddBand(eng::Scene& scene, int pieces);

}  // namespace bench

#pragma once
// The on-screen check of a room's template, by the rules of tools/levelgen/onscreen_check.py:
// every sprite and every line the template draws (shown at start or later: a burst, a snapped
// trap, the win pose; the background alone left out) must lie inside the room the play camera
// frames the level in, at 9:16 and 9:19.5. The room is measured on the game scene (the
// PlayAreaCamera's header and footer, the canvas's reference size, the banner), as levelgen
// measures it, so the editor says what levelgen would.

#include <array>
#include <functional>
#include <string>

#include "engine/core/math.h"
#include "engine/prefab/field_codec.h"

/// What the check needs of the game scene (content/Main.json).
struct RoomScreenLayout {
  struct Band {
    double anchorY = 0, positionY = 0, pivotY = 0, height = 0;
  };
  Band header, footer;
  eng::Vec2 reference{1080, 1920};
  eng::Vec2 levelSize{9, 16};

  /// Read from the scene file's JSON; false with error set when it lacks the framing camera.
  static bool FromScene(const eng::Json& scene, RoomScreenLayout& out, std::string& error);
  /// (min x, min y, max x, max y) in level units of the room at a width / height aspect.
  std::array<double, 4> Room(double aspect) const;
};

/// The art's size in world units ("art/saw" -> 1.28 by 1.28); false when it has none.
using RoomArtSize = std::function<bool(const std::string& art, eng::Vec2& size)>;

/// "" when everything the template draws fits; otherwise levelgen's line for the first object
/// that does not ("lv: Traps/Saw1 reaches 0.30 units past the screen's right edge (right edge
/// at 4.50, 9:16); move it into the play area"), file standing for the level's name. When
/// offender is given it is set to that object's path in the template ("Traps/Saw1/Open"), or "".
std::string RoomOffScreen(const std::string& file, const eng::Json& templateJson,
                          const RoomScreenLayout& layout, const RoomArtSize& artSize,
                          std::string* offender = nullptr);

#include "ui/widgets/play_area_camera.h"

#include <algorithm>

#include "engine/ads/ad_screen.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "ui/controller/ui_controller.h"
#include "ui/editor/room_editor.h"

namespace {

struct Framing {
  float orthographicSize;
  eng::Vec2 position;
};

/// The camera's half height and centre that show a level of the given size (its own units) and
/// scale, centred at centre, in the room between bottom and top (pixels from the screen's
/// bottom) of a screen width by height pixels.
Framing Fit(eng::Vec2 size, float levelScale, eng::Vec2 centre, float width, float height,
            float bottom, float top) {
  // A header and banner taller than the screen leave no room: the level then takes the screen.
  if (top - bottom <= 1) {
    bottom = 0;
    top = height;
  }
  const float room = top - bottom;
  const float pixelsPerUnit = std::min(width / (size.x * levelScale), room / (size.y * levelScale));
  const float below = (bottom + room / 2 - height / 2) / pixelsPerUnit;
  return {height / (2 * pixelsPerUnit), {centre.x, centre.y - below}};
}

}  // namespace

void PlayAreaCamera::Reflect(eng::Fields<PlayAreaCamera>& f) {
  f.Add("header", &PlayAreaCamera::header);
  f.Add("footer", &PlayAreaCamera::footer);
  f.Add("levelParent", &PlayAreaCamera::levelParent);
  f.Add("levelSize", &PlayAreaCamera::levelSize);
}

void PlayAreaCamera::LateUpdate() {
  eng::Camera* camera = GetComponent<eng::Camera>();
  if (!camera || levelSize.x <= 0 || levelSize.y <= 0) return;
  const float width = static_cast<float>(eng::Screen::width());
  const float height = static_cast<float>(eng::Screen::height());
  if (width <= 0 || height <= 0) return;
  float scale = 1;
  eng::Vec2 centre{};
  if (levelParent) {
    scale = std::max(levelParent->lossyScale().y, 1e-3f);
    centre = levelParent->position().xy();
  }
  // The editor shows its room framed as it will be played, so it is built at its real size.
  const bool playing =
      (UIController::instance && UIController::instance->CurrentState() == State::Play) ||
      RoomEditor::editing;
  Framing goal{};
  if (playing) {
    float top = height;
    if (header) top = header->screenRect().y;
    float bottom = eng::AdBannerPixelHeight(width, height);
    if (footer) {
      eng::Rect band = footer->screenRect();
      bottom = std::max(bottom, band.y + band.height);
    }
    goal = Fit(levelSize, scale, centre, width, height, bottom, top);
  } else {
    // The result popups frame the level in a window laid out on the whole screen.
    goal = Fit(levelSize, scale, centre, width, height, 0, height);
  }
  Framing now{camera->orthographicSize, transform()->position().xy()};
  // Into play at once (a level starts behind the fade, and a touch must land where it is
  // aimed from the first frame); out of it with a short zoom, which the win and the loss
  // stage the level with.
  float blend = 1;
  if (!playing && framed_) blend = std::min(1.0f, kZoomOutRate * scene().clock().deltaTime);
  framed_ = true;
  camera->orthographicSize =
      now.orthographicSize + (goal.orthographicSize - now.orthographicSize) * blend;
  eng::Vec2 at = now.position + (goal.position - now.position) * blend;
  transform()->SetPosition({at.x, at.y, transform()->position().z});
}

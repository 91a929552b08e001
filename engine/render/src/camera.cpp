/*
 * Converts between world units and target pixels, and enters the camera in its scene's
 * RenderService while it is enabled. The pixel viewport comes from the normalized rect and the
 * target's size, and the scale and both point conversions are built on that viewport.
 */
#include "engine/render/camera.h"

#include "engine/platform/screen.h"
#include "engine/render/render_service.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

namespace eng {

// A camera tagged MainCamera wins wherever it stands in the list; otherwise the first one without
// a target texture is returned, or null if there is none.
Camera* Camera::main() {
  Scene* scene = Scene::Current();
  if (!scene) return nullptr;
  auto* service = scene->FindService<RenderService>();
  if (!service) return nullptr;
  Camera* firstOnScreen = nullptr;
  for (Camera* camera : service->cameras()) {
    if (camera->gameObject()->CompareTag("MainCamera")) return camera;
    if (!firstOnScreen && !camera->targetTexture) firstOnScreen = camera;
  }
  return firstOnScreen;
}

int Camera::targetWidth() const {
  return targetTexture ? targetTexture->width() : Screen::width();
}

int Camera::targetHeight() const {
  return targetTexture ? targetTexture->height() : Screen::height();
}

Rect Camera::pixelRect() const {
  float w = static_cast<float>(targetWidth());
  float h = static_cast<float>(targetHeight());
  return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}

float Camera::aspect() const {
  Rect r = pixelRect();
  return r.height > 0 ? r.width / r.height : 1.0f;
}

// orthographicSize is half the visible height: a viewport 1080 pixels high with size 5 gives 1080
// / 10 = 108 pixels per unit.
float Camera::pixelsPerUnit() const {
  return orthographicSize > 0 ? pixelRect().height / (2 * orthographicSize) : 1.0f;
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  Rect r = pixelRect();
  Vec3 eye = transform()->position();
  float ppu = pixelsPerUnit();
  return {r.x + r.width / 2 + (world.x - eye.x) * ppu, r.y + r.height / 2 + (world.y - eye.y) * ppu,
          world.z};
}

// Exact inverse of WorldToScreenPoint, so a change to one needs the same change in the other; z
// passes through both unscaled.
Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  Rect r = pixelRect();
  Vec3 eye = transform()->position();
  float ppu = pixelsPerUnit();
  return {eye.x + (screen.x - r.x - r.width / 2) / ppu,
          eye.y + (screen.y - r.y - r.height / 2) / ppu, screen.z};
}

Rect Camera::worldRect() const {
  Vec3 eye = transform()->position();
  float halfWidth = orthographicHalfWidth();
  return {eye.x - halfWidth, eye.y - orthographicSize, 2 * halfWidth, 2 * orthographicSize};
}

void Camera::Render() {
  scene().Service<RenderService>().RenderCamera(*this);
}

void Camera::OnEnable() {
  scene().Service<RenderService>().Add(this);
}

void Camera::OnDisable() {
  if (auto* service = scene().FindService<RenderService>()) service->Remove(this);
}

}  // namespace eng

/*
 * Sizes and places a canvas over its screen or camera view, and draws its graphics. Mode, camera
 * and scale are read from the outermost canvas, so nested ones follow it, while Refresh changes
 * only a root's own rectangle. Draw and CoversScreen have the canvases laid out before they look
 * at any graphic, using a frame stamp kept on the root to avoid repeating it. Enabling registers
 * the canvas with the scene's UiSystem and disabling removes it.
 */
#include "engine/ui/canvas.h"

#include "engine/prefab/enum_codec.h"

#include "canvas_walk.h"
#include "engine/platform/screen.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace eng {

template <>
struct EnumNames<Canvas::RenderMode> {
  static constexpr std::pair<const char*, Canvas::RenderMode> kNames[] = {
      {"ScreenSpaceOverlay", Canvas::RenderMode::ScreenSpaceOverlay},
      {"ScreenSpaceCamera", Canvas::RenderMode::ScreenSpaceCamera}};
};
template <>
struct FieldCodec<Canvas::RenderMode> : EnumByName<Canvas::RenderMode> {};

void Canvas::Reflect(Fields<Canvas>& f) {
  Renderer::Reflect(f);
  f.Add("renderMode", &Canvas::renderMode);
  f.Add("worldCamera", &Canvas::worldCamera);
  f.Add("planeDistance", &Canvas::planeDistance);
  f.Add("overrideSorting", &Canvas::overrideSorting);
}

namespace {
Vec2 ScreenSize() {
  return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}
}  // namespace

// Null means that world units are taken as screen pixels: Refresh, WorldToScreen and Draw branch
// on it. In camera mode that also happens when worldCamera is unset and there is no main camera.
Camera* Canvas::camera() const {
  const Canvas* root = rootCanvas();
  if (root->renderMode != RenderMode::ScreenSpaceCamera) return nullptr;
  if (Camera* c = root->worldCamera.get()) return c;
  return Camera::main();
}

// Pixels of the surface the canvas covers: the screen, or its camera's viewport.
static Vec2 CanvasPixels(const Canvas& canvas) {
  if (Camera* cam = canvas.camera()) {
    Rect r = cam->pixelRect();
    return {r.width, r.height};
  }
  return ScreenSize();
}

Canvas* Canvas::rootCanvas() const {
  Canvas* root = const_cast<Canvas*>(this);
  // Does not stop at the first canvas found: the last match going up is the outermost one.
  for (GameObject* o = gameObject()->parent(); o; o = o->parent()) {
    if (Canvas* c = o->GetComponent<Canvas>()) root = c;
  }
  return root;
}

bool Canvas::isRootCanvas() const {
  return rootCanvas() == this;
}

float Canvas::scaleFactor() const {
  const Canvas* root = rootCanvas();
  CanvasScaler* scaler = root->GetComponent<CanvasScaler>();
  float f = scaler ? scaler->ScaleFactorFor(CanvasPixels(*root)) : 1.0f;
  // Refresh divides by this value, so zero or a negative factor becomes 1.
  return f > 0 ? f : 1.0f;
}

RectTransform* Canvas::rectTransform() const {
  return dynamic_cast<RectTransform*>(transform());
}

void Canvas::Refresh() {
  RectTransform* rt = rectTransform();
  if (!rt || !isRootCanvas()) return;
  float f = scaleFactor();
  Vec2 pixels = CanvasPixels(*this);
  rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rt->SetPivot({0.5f, 0.5f});
  // At 540 by 960 pixels and a factor of 0.5 the canvas is 1080 by 1920 units, and the scale set
  // below brings it back to the surface's size.
  rt->SetSizeDelta(pixels / f);
  if (Camera* cam = camera()) {
    // Facing the camera at planeDistance, one canvas unit as wide as f of its pixels.
    float worldPerUnit = f / cam->pixelsPerUnit();
    // With 100 pixels per world unit and f at 0.5, a canvas unit is 0.005 world units wide.
    rt->SetLocalScale({worldPerUnit, worldPerUnit, 1});
    Vec3 eye = cam->transform()->position();
    Rect view = cam->worldRect();
    rt->SetPosition({view.x + view.width / 2, view.y + view.height / 2, eye.z + planeDistance});
  } else {
    // Overlay: world units are screen pixels.
    rt->SetLocalScale({f, f, 1});
    rt->SetPosition({pixels * 0.5f, 0});
  }
  rt->SyncLocalPosition();
}

Vec2 Canvas::WorldToScreen(Vec3 world) const {
  if (Camera* cam = camera()) return cam->WorldToScreenPoint(world).xy();
  return world.xy();
}

Vec3 Canvas::ScreenToWorld(Vec2 pixels) const {
  if (Camera* cam = camera()) {
    return cam->ScreenToWorldPoint({pixels, rootCanvas()->transform()->position().z});
  }
  return {pixels, 0};
}

void Canvas::Draw(DrawContext& context) {
  if (!sortsOnItsOwn()) return;  // drawn as part of the canvas above it
  Camera* cam = camera();
  // An overlay has a null camera, so it is drawn only in a pass whose context has none.
  if (context.camera() != cam) return;
  Canvas* root = rootCanvas();
  // The first Draw or CoversScreen call under this root in a frame asks for the layout; later ones
  // in the same frame skip it.
  if (root->laidOutFrame_ != scene().clock().frameCount) {
    root->laidOutFrame_ = scene().clock().frameCount;
    scene().Service<UiSystem>().UpdateCanvases();
  }
  UiDrawArgs args{context, cam ? Space::World : Space::Screen, 1};
  WalkCanvas(*this, [&](const GraphicVisit& v) {
    if (v.clipped) context.PushClip(v.clip);
    args.groupAlpha = v.groupAlpha;
    v.graphic->Draw(args);
    if (v.clipped) context.PopClip();
  });
}

// Answers true only when one graphic on the canvas's own object covers the screen by itself;
// children are not looked at, so false can also come from a screen that they cover.
bool Canvas::CoversScreen(Vec2 screenPixels) {
  if (!drawsOverlay()) return false;
  GameObject* object = gameObject();
  if (RectMask2D* mask = object->GetComponent<RectMask2D>(); mask && mask->enabled()) {
    return false;
  }
  Canvas* root = rootCanvas();
  if (root->laidOutFrame_ != scene().clock().frameCount) {
    root->laidOutFrame_ = scene().clock().frameCount;
    scene().Service<UiSystem>().UpdateCanvases();
  }
  // The groups above the canvas and on its own object fade its own graphics, as drawing does.
  float groupAlpha = 1;
  for (const GameObject* o = object; o; o = o->parent()) {
    for (CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
      if (g->enabled()) groupAlpha *= g->alpha();
    }
  }
  for (Graphic* g : object->GetComponents<Graphic>()) {
    if (g->enabled() && g->CoversScreen(groupAlpha, screenPixels)) return true;
  }
  return false;
}

bool Canvas::drawsOverlay() const {
  return sortsOnItsOwn() && rootCanvas()->renderMode == RenderMode::ScreenSpaceOverlay;
}

void Canvas::OnEnable() {
  Renderer::OnEnable();
  scene().Service<UiSystem>().AddCanvas(this);
  Refresh();
}

void Canvas::OnDisable() {
  Renderer::OnDisable();
  if (UiSystem* ui = scene().FindService<UiSystem>()) ui->RemoveCanvas(this);
}

}  // namespace eng

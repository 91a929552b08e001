#pragma once
// Camera: an orthographic view of the world, looking along +z from its position,
// with y up. orthographicSize is half the visible height in world units; the width follows
// from the aspect of its viewport. Several cameras may render in one frame, each into its own
// target (the screen or a render texture), each drawing only the layers of its culling mask.
//
// Screen points are pixels of the camera's target from its bottom-left corner; their z is the
// world z carried through unchanged.

#include <cstdint>
#include <memory>

#include "engine/core/math.h"
#include "engine/render/enum_field_codec.h"
#include "engine/render/texture.h"
#include "engine/scene/component.h"

namespace eng {

class Camera : public Component {
 public:
  float orthographicSize = 9.6f;       ///< half the visible height, world units
  float depth = 0;                     ///< cameras render in rising depth
  uint32_t cullingMask = 0xffffffffu;  ///< bit n set: draws objects of layer n
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1};  ///< cleared to before drawing
  Rect rect{0, 0, 1, 1};                         ///< viewport, 0..1 of the target
  std::shared_ptr<RenderTexture> targetTexture;  ///< null: renders to the screen

  static void Reflect(auto& f) {
    f.Add("orthographicSize", &Camera::orthographicSize);
    f.Add("depth", &Camera::depth);
    f.Add("cullingMask", &Camera::cullingMask);
    f.Add("clearFlags", &Camera::clearFlags);
    f.Add("backgroundColor", &Camera::backgroundColor);
  }

  /// The camera on an object tagged "MainCamera" (active and enabled), else the first camera
  /// rendering to the screen; null when there is none.
  static Camera* main();

  /// Size of the whole target in pixels (the screen's, or the render texture's).
  int targetWidth() const;
  int targetHeight() const;
  /// The viewport in target pixels.
  Rect pixelRect() const;
  /// Width over height of the viewport.
  float aspect() const;
  /// Half the visible width, world units.
  float orthographicHalfWidth() const { return orthographicSize * aspect(); }
  /// Pixels per world unit at this size and viewport.
  float pixelsPerUnit() const;

  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  /// The world rectangle the viewport shows.
  Rect worldRect() const;
  bool DrawsLayer(int layer) const { return (cullingMask >> layer) & 1u; }

  /// Renders this camera now, once, into its target (the scene's render service does it).
  void Render();

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace eng

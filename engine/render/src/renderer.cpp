/*
 * Keeps a renderer in its scene's RenderService while it is enabled.
 */
#include "engine/render/renderer.h"

#include "engine/render/render_service.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"

namespace eng {

float Renderer::sortDepth() const {
  return transform()->position().z;
}

void Renderer::OnEnable() {
  uint64_t sequence = scene().Service<RenderService>().Add(this);
  // Only the first number is kept, so re-enabling doesn't change the order among ties.
  if (sequence_ == 0) sequence_ = sequence;
}

void Renderer::OnDisable() {
  if (auto* service = scene().FindService<RenderService>()) service->Remove(this);
}

}  // namespace eng

#include "engine/render/render_service.h"

#include <algorithm>
#include <cmath>

#include "engine/render/sorting_layers.h"
#include "engine/scene/game_object.h"

namespace eng {

RenderService::RenderService(Scene& scene) : scene_(scene) {
  systemId_ = scene_.AddSystem(FramePhase::Render, [this] { RenderFrame(); });
}

RenderService::~RenderService() {
  scene_.RemoveSystem(systemId_);
}

void RenderService::RenderFrame() {
  if (!backend_ || !drawsFrames_) return;
  backend_->SetTarget(nullptr);
  const Vec2 screen{static_cast<float>(backend_->targetWidth()),
                    static_cast<float>(backend_->targetHeight())};
  const std::vector<Renderer*> overlays = SortedOverlays();
  // Behind the last overlay that covers the whole screen nothing shows: the cameras that draw
  // on the screen and the overlays before it are not drawn (the same pixels, for less work).
  // Cameras that draw into textures still do: those pictures are read and shown elsewhere.
  size_t firstShown = 0;
  bool covered = false;
  for (size_t i = overlays.size(); i-- > 0 && !covered;) {
    covered = overlays[i]->CoversScreen(screen);
    if (covered) firstShown = i;
  }
  std::vector<Camera*> order = cameras_;
  std::stable_sort(order.begin(), order.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  for (Camera* camera : order) {
    if (covered && !camera->targetTexture) continue;
    if (camera->isActiveAndEnabled()) RenderCamera(*camera);
  }
  backend_->SetTarget(nullptr);
  DrawContext overlay(*backend_, nullptr);
  for (size_t i = firstShown; i < overlays.size(); ++i) overlays[i]->Draw(overlay);
  backend_->SetClip(nullptr);
  backend_->Present();
  ++framesRendered_;
}

void RenderService::RenderCamera(const Camera& camera) {
  if (!backend_) return;
  backend_->SetTarget(camera.targetTexture.get());
  DrawContext context(*backend_, &camera);
  if (camera.clearFlags == CameraClearFlags::SolidColor) {
    Rect viewport = camera.pixelRect();
    backend_->Clear(camera.backgroundColor, &viewport);
  }
  for (Renderer* renderer : SortedFor(camera)) renderer->Draw(context);
  backend_->SetClip(nullptr);
}

bool RenderService::ReadPixels(const RenderTexture* target, Rect pixels, Image& out) {
  out = Image();
  if (!backend_) return false;
  backend_->SetTarget(target);
  bool ok = backend_->ReadPixels(pixels, out);
  backend_->SetTarget(nullptr);
  if (!ok) out = Image();
  return ok;
}

std::vector<Renderer*> RenderService::SortedFor(const Camera& camera) const {
  return Sorted([&camera](const Renderer& r) {
    return !r.drawsOverlay() && camera.DrawsLayer(r.gameObject()->layer());
  });
}

std::vector<Renderer*> RenderService::SortedOverlays() const {
  return Sorted([](const Renderer& r) { return r.drawsOverlay(); });
}

std::vector<Renderer*> RenderService::Sorted(
    const std::function<bool(const Renderer&)>& keep) const {
  struct Entry {
    int layer;
    int order;
    float depth;
    uint64_t sequence;
    Renderer* renderer;
  };
  std::vector<Entry> entries;
  entries.reserve(renderers_.size());
  for (Renderer* r : renderers_) {
    if (!r->isActiveAndEnabled() || !keep(*r)) continue;
    entries.push_back({SortingLayers::IndexOf(r->sortingLayerName), r->sortingOrder, r->sortDepth(),
                       r->sequence(), r});
  }
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    if (a.depth != b.depth) return a.depth > b.depth;  // farther (larger z) first
    return a.sequence < b.sequence;
  });
  std::vector<Renderer*> out;
  out.reserve(entries.size());
  for (auto& e : entries) out.push_back(e.renderer);
  return out;
}

bool RenderService::Lists(const Renderer* renderer) const {
  // A slot is only a hint: a renderer that never joined, or is asked out a second time, holds
  // a place that may now belong to another renderer.
  size_t slot = renderer->drawListSlot_;
  return slot < renderers_.size() && renderers_[slot] == renderer;
}

uint64_t RenderService::Add(Renderer* renderer) {
  if (!Lists(renderer)) {
    renderer->drawListSlot_ = renderers_.size();
    renderers_.push_back(renderer);
  }
  return nextSequence_++;
}

void RenderService::Remove(Renderer* renderer) {
  // Drawing order comes from the sort keys, not from this list, so the last renderer may take
  // the freed place: loading and unloading a level stays linear in its renderers.
  if (!Lists(renderer)) return;
  size_t slot = renderer->drawListSlot_;
  Renderer* last = renderers_.back();
  renderers_[slot] = last;
  last->drawListSlot_ = slot;
  renderers_.pop_back();
}

void RenderService::Add(Camera* camera) {
  if (std::find(cameras_.begin(), cameras_.end(), camera) == cameras_.end()) {
    cameras_.push_back(camera);
  }
}

void RenderService::Remove(Camera* camera) {
  cameras_.erase(std::remove(cameras_.begin(), cameras_.end(), camera), cameras_.end());
}

}  // namespace eng

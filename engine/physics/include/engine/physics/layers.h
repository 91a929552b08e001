#pragma once
// Physics layers: every object sits on one of 32 layers (GameObject::layer); a collision matrix
// says which pairs of layers touch, and queries take a mask of the layers they see.

#include <array>
#include <cstdint>

namespace eng {

using LayerMask = uint32_t;

constexpr int kLayerCount = 32;
/// Objects on this layer are skipped by queries that use the default mask.
constexpr int kIgnoreRaycastLayer = 2;
constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
/// The mask a query uses unless told otherwise: every layer but "ignore raycast".
constexpr LayerMask kDefaultQueryMask = kAllLayers & ~(1u << kIgnoreRaycastLayer);

constexpr LayerMask LayerBit(int layer) {
  return layer >= 0 && layer < kLayerCount ? 1u << layer : 0u;
}
constexpr bool MaskHasLayer(LayerMask mask, int layer) {
  return (mask & LayerBit(layer)) != 0;
}

/// Which layer pairs collide. Symmetric; every pair collides until told otherwise.
class CollisionMatrix {
 public:
  CollisionMatrix() { rows_.fill(kAllLayers); }

  void SetCollides(int layerA, int layerB, bool collides) {
    if (layerA < 0 || layerA >= kLayerCount || layerB < 0 || layerB >= kLayerCount) return;
    if (collides) {
      rows_[layerA] |= LayerBit(layerB);
      rows_[layerB] |= LayerBit(layerA);
    } else {
      rows_[layerA] &= ~LayerBit(layerB);
      rows_[layerB] &= ~LayerBit(layerA);
    }
  }
  bool Collides(int layerA, int layerB) const {
    if (layerA < 0 || layerA >= kLayerCount) return false;
    return MaskHasLayer(rows_[layerA], layerB);
  }
  /// Layers that collide with the given one.
  LayerMask CollisionMask(int layer) const {
    return layer >= 0 && layer < kLayerCount ? rows_[layer] : 0u;
  }

 private:
  std::array<LayerMask, kLayerCount> rows_{};
};

}  // namespace eng

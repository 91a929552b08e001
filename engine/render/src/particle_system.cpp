/*
 * Simulates short-lived particles and draws them as one batch of coloured quads. Each Update ages
 * and moves the living ones, drops the expired, then emits new ones at the transform's position.
 * Particles keep their own world positions, so moving the object afterwards does not drag them
 * along. Enabling and disabling both start from an empty system.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"

namespace eng {

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0) return;
  for (auto& p : particles_) {
    p.age += dt;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
  }
  // Expired particles go before emission, so their places under maxParticles are free for new ones
  // in the same step.
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                  [this](const Particle& p) { return p.age >= lifetime; }),
                   particles_.end());
  if (!emitting) return;
  // Carries the fraction between steps: at rate 10 and dt 0.25 the debt is 2.5, so 2 are emitted
  // and 0.5 stays; the next step reaches 3.
  emitDebt_ += emissionRate * dt;
  int owed = static_cast<int>(emitDebt_);
  emitDebt_ -= static_cast<float>(owed);
  Emit(owed);
}

// Stops at maxParticles. Simulate has already taken the owed count off the debt, so particles that
// don't fit are lost, not postponed.
void ParticleSystem::Emit(int count) {
  Vec2 origin = transform()->position().xy();
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    // Angles are in degrees: direction 90 with spread 30 gives 75 to 105.
    float angle = (direction + Random::Range(-spread / 2, spread / 2)) * kDeg2Rad;
    particles_.push_back({origin, Vec2{std::cos(angle), std::sin(angle)} * startSpeed, 0});
  }
}

void ParticleSystem::Clear() {
  particles_.clear();
  emitDebt_ = 0;
}

void ParticleSystem::Update() {
  Simulate(scene().clock().deltaTime);
}

void ParticleSystem::OnEnable() {
  Renderer::OnEnable();
  Clear();
}

void ParticleSystem::OnDisable() {
  Renderer::OnDisable();
  Clear();
}

void ParticleSystem::Draw(DrawContext& context) {
  if (particles_.empty()) return;
  const Sprite* s = sprite.get();
  const Texture* tex = s && s->texture ? s->texture.get() : nullptr;
  float u0 = 0, u1 = 1, vTop = 0, vBottom = 1;
  if (tex && tex->width() > 0 && tex->height() > 0) {
    u0 = s->rect.x / static_cast<float>(tex->width());
    u1 = (s->rect.x + s->rect.width) / static_cast<float>(tex->width());
    vTop = s->rect.y / static_cast<float>(tex->height());
    vBottom = (s->rect.y + s->rect.height) / static_cast<float>(tex->height());
  }
  float z = transform()->position().z;
  std::vector<Vertex> vertices;
  std::vector<int> indices;
  vertices.reserve(particles_.size() * 4);
  indices.reserve(particles_.size() * 6);
  for (const auto& p : particles_) {
    float t = lifetime > 0 ? p.age / lifetime : 1;
    float half = Lerp(startSize, endSize, t) / 2;
    Color c = Lerp(startColor, endColor, t);
    // Indices are relative to the whole batch: the third particle's corners start at vertex 8.
    int base = static_cast<int>(vertices.size());
    vertices.push_back(
        {context.ToPixels({p.position.x - half, p.position.y - half, z}, Space::World),
         c,
         {u0, vBottom}});
    vertices.push_back(
        {context.ToPixels({p.position.x + half, p.position.y - half, z}, Space::World),
         c,
         {u1, vBottom}});
    vertices.push_back(
        {context.ToPixels({p.position.x + half, p.position.y + half, z}, Space::World),
         c,
         {u1, vTop}});
    vertices.push_back(
        {context.ToPixels({p.position.x - half, p.position.y + half, z}, Space::World),
         c,
         {u0, vTop}});
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  context.DrawTriangles(tex, vertices, indices);
}

}  // namespace eng

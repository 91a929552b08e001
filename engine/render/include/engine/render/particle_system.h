#pragma once
// ParticleSystem: a simple emitter. Particles are born at the object's position at a steady
// rate, fly in a random direction within the spread at startSpeed, fade from startColor to
// endColor and vanish after lifetime seconds. Hiding the object clears them; showing it again
// starts afresh. Random choices go through eng::Random.

#include <vector>

#include "engine/prefab/asset.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace eng {

class ParticleSystem : public Renderer {
 public:
  float emissionRate = 20;  ///< particles per second
  float lifetime = 1;       ///< seconds
  float startSpeed = 2;     ///< world units per second
  float direction = 90;     ///< degrees counter-clockwise from +x
  float spread = 360;       ///< degrees around direction
  float startSize = 0.2f;   ///< world units
  float endSize = 0.2f;     ///< world units
  Color startColor = Color::White();
  Color endColor = Color::Clear();
  Vec2 gravity{0, 0};  ///< world units per second squared
  int maxParticles = 500;
  bool emitting = true;  ///< false: no new particles, the old ones live out
  Asset<Sprite> sprite;  ///< null: square particles

  static void Reflect(auto& f) {
    Renderer::Reflect(f);
    f.Add("emissionRate", &ParticleSystem::emissionRate);
    f.Add("lifetime", &ParticleSystem::lifetime);
    f.Add("startSpeed", &ParticleSystem::startSpeed);
    f.Add("direction", &ParticleSystem::direction);
    f.Add("spread", &ParticleSystem::spread);
    f.Add("startSize", &ParticleSystem::startSize);
    f.Add("endSize", &ParticleSystem::endSize);
    f.Add("startColor", &ParticleSystem::startColor);
    f.Add("endColor", &ParticleSystem::endColor);
    f.Add("gravity", &ParticleSystem::gravity);
    f.Add("maxParticles", &ParticleSystem::maxParticles);
    f.Add("emitting", &ParticleSystem::emitting);
    f.Add("sprite", &ParticleSystem::sprite);
  }

  struct Particle {
    Vec2 position;  ///< world units
    Vec2 velocity;  ///< world units per second
    float age = 0;  ///< seconds
  };

  /// Advances the particles by dt seconds (Update does it with the scene's delta time).
  void Simulate(float dt);
  /// Emits count particles at once.
  void Emit(int count);
  void Clear();
  const std::vector<Particle>& particles() const { return particles_; }
  void Draw(DrawContext& context) override;

 protected:
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::vector<Particle> particles_;
  float emitDebt_ = 0;  // fractional particles owed by the rate
};

}  // namespace eng

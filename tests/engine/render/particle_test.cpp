/*
 * Checks how a ParticleSystem spawns, moves, caps and clears its particles. The fixture sets a
 * zero spread, so positions and counts follow from plain arithmetic. Tests advance it with
 * Simulate or the scene's Frame, then read the live list back.
 */
#include "engine/render/particle_system.h"

#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "engine/scene/scene.h"

namespace eng {
namespace {

class ParticleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Random::Seed(7);
    object = scene.CreateObject("Sparks");
    object->transform()->SetPosition({2, 3, 0});
    particles = object->AddComponent<ParticleSystem>();
    // At ten a second and a one second life, a 0.1 s step adds one particle and the count settles
    // at ten.
    particles->emissionRate = 10;
    particles->lifetime = 1;
    particles->startSpeed = 4;
    particles->direction = 0;
    particles->spread = 0;
  }
  Scene scene;
  GameObject* object = nullptr;
  ParticleSystem* particles = nullptr;
};

TEST_F(ParticleTest, EmitsAtItsRateAndDropsParticlesAtTheEndOfTheirLife) {
  for (int i = 0; i < 5; ++i) particles->Simulate(0.1f);
  EXPECT_EQ(particles->particles().size(), 5u);
  for (int i = 0; i < 20; ++i) particles->Simulate(0.1f);
  // After a steady second, ten are alive: the ones born in the last lifetime.
  EXPECT_EQ(particles->particles().size(), 10u);
  for (const auto& p : particles->particles()) EXPECT_LT(p.age, 1.0f);
}

TEST_F(ParticleTest, ParticlesFlyFromTheObjectAlongTheDirection) {
  particles->Emit(1);
  // Stopped before the step so that no second particle joins; the first moves 4 * 0.5 = 2 units
  // along x, from 2 to 4.
  particles->emitting = false;
  particles->Simulate(0.5f);
  ASSERT_EQ(particles->particles().size(), 1u);
  EXPECT_NEAR(particles->particles()[0].position.x, 4, 1e-4f);
  EXPECT_NEAR(particles->particles()[0].position.y, 3, 1e-4f);
}

TEST_F(ParticleTest, CapsAtMaxParticles) {
  particles->maxParticles = 3;
  particles->Emit(10);
  EXPECT_EQ(particles->particles().size(), 3u);
}

TEST_F(ParticleTest, HidingTheObjectClearsTheParticles) {
  particles->Emit(4);
  object->SetActive(false);
  EXPECT_TRUE(particles->particles().empty());
  object->SetActive(true);
  // 0.25 s at rate 10 is 2.5 particles, so a fourth would be a leftover.
  scene.Frame(0.25f);
  EXPECT_LE(particles->particles().size(), 3u);  // only what a quarter second emitted
}

TEST_F(ParticleTest, TheSameSeedGivesTheSameSpray) {
  particles->spread = 360;
  Random::Seed(42);
  particles->Emit(5);
  // auto copies the list, so Clear and the second Emit cannot alter what is compared.
  auto first = particles->particles();
  particles->Clear();
  Random::Seed(42);
  particles->Emit(5);
  ASSERT_EQ(first.size(), particles->particles().size());
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i].velocity, particles->particles()[i].velocity);
  }
}

}  // namespace
}  // namespace eng

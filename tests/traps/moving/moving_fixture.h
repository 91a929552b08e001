#pragma once
// A bare scene stepped at 60 frames a second, with points to route hazards between.

#include <gtest/gtest.h>

#include "engine/scene/scene.h"

constexpr float kFrame = 1.0f / 60;

class MovingHazardTest : public ::testing::Test {
 protected:
  void Run(float seconds) {
    int frames = static_cast<int>(seconds / kFrame + 0.5f);
    for (int i = 0; i < frames; ++i) scene.Frame(kFrame);
  }
  eng::Transform* Point(const char* name, eng::Vec3 at) {
    eng::GameObject* o = scene.CreateObject(name);
    o->transform()->SetPosition(at);
    return o->transform();
  }

  eng::Scene scene;
};

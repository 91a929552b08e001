#pragma once
// A scene with a physics world and helpers to build bodies and walls in a line or two.

#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include "engine/physics/joints.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/shapes.h"
#include "engine/physics/src/b2_convert.h"
#include "engine/scene/scene.h"

namespace eng {

class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsTest() : world(PhysicsWorld::Of(scene)) { world.SetGravity({0, 0}); }

  GameObject* Box(const char* name, Vec2 at, Vec2 size, GameObject* parent = nullptr) {
    GameObject* o = scene.CreateObject(name, parent);
    o->transform()->SetPosition(Vec3(at));
    o->AddComponent<BoxCollider>()->SetSize(size);
    return o;
  }
  RigidBody* Body(GameObject* o, BodyType type = BodyType::Dynamic) {
    auto* b = o->AddComponent<RigidBody>();
    b->SetBodyType(type);
    return b;
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) scene.Frame(kFixedDeltaTime);
  }

  Scene scene;
  PhysicsWorld& world;
};

}  // namespace eng

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/scene/scene.h"

// The scene never calls the per-frame hooks a component type leaves out, and keeps in its
// update list only the components whose type declares Update or LateUpdate; the hooks a type
// does have must keep running for every instance, whenever it was made, even when they call
// the base's.

namespace eng {
namespace {

using Counts = std::map<std::string, int>;
Counts gCalls;

class Bare : public Component {};
class OnlyStart : public Component {
  void Start() override { ++gCalls["OnlyStart.Start"]; }
};
class OnlyUpdate : public Component {
  void Update() override { ++gCalls["OnlyUpdate.Update"]; }
};
class OnlyLate : public Component {
  void LateUpdate() override { ++gCalls["OnlyLate.LateUpdate"]; }
};
// Derives its Update from OnlyUpdate: still a type with an Update.
class FromOnlyUpdate : public OnlyUpdate {};
// Overrides that run Component's own hooks as well, in the order they were made.
std::vector<std::string> gOrder;
class CallsBase : public Component {
  void Update() override {
    gOrder.push_back(gameObject()->name());
    Component::Update();
  }
  void LateUpdate() override { Component::LateUpdate(); }
};
class Plain : public Component {
  void Update() override { gOrder.push_back(gameObject()->name()); }
};
// Goes away inside its own Update, at once.
class GoneInUpdate : public Component {
  void Update() override { scene().DestroyImmediate(this); }
};

template <class T>
void AddOn(Scene& scene, const char* name) {
  scene.CreateObject(name)->AddComponent<T>();
}

TEST(FrameHooks, ATypeKeepsTheHooksItHasForEveryInstanceAndLosesTheRest) {
  gCalls.clear();
  Scene scene;
  AddOn<Bare>(scene, "bare1");
  AddOn<OnlyStart>(scene, "start1");
  AddOn<OnlyUpdate>(scene, "update1");
  AddOn<OnlyLate>(scene, "late1");
  AddOn<FromOnlyUpdate>(scene, "derived1");
  scene.Frame(1.0f / 60);  // every type is seen once here
  // The second of each type comes after its type is known.
  AddOn<Bare>(scene, "bare2");
  AddOn<OnlyStart>(scene, "start2");
  AddOn<OnlyUpdate>(scene, "update2");
  AddOn<OnlyLate>(scene, "late2");
  AddOn<FromOnlyUpdate>(scene, "derived2");
  scene.Frame(1.0f / 60);
  scene.Frame(1.0f / 60);

  const Counts expected{
      {"OnlyStart.Start", 2},
      // update1 and derived1 in three frames, update2 and derived2 in two.
      {"OnlyUpdate.Update", 3 + 3 + 2 + 2},
      {"OnlyLate.LateUpdate", 3 + 2},
  };
  EXPECT_EQ(gCalls, expected);
  // Left in the update list: the two OnlyUpdate, the two derived, the two OnlyLate.
  EXPECT_EQ(scene.updatableCount(), 6u);
}

TEST(FrameHooks, AnOverrideThatCallsItsBaseHookKeepsItsPlaceInTheUpdateList) {
  gOrder.clear();
  Scene scene;
  AddOn<Plain>(scene, "first");
  AddOn<CallsBase>(scene, "second");
  AddOn<Plain>(scene, "third");
  for (int frame = 0; frame < 3; ++frame) scene.Frame(1.0f / 60);
  const std::vector<std::string> once{"first", "second", "third"};
  std::vector<std::string> expected;
  for (int frame = 0; frame < 3; ++frame) expected.insert(expected.end(), once.begin(), once.end());
  EXPECT_EQ(gOrder, expected);
  EXPECT_EQ(scene.updatableCount(), 3u);
}

TEST(FrameHooks, AComponentThatDestroysItselfInItsUpdateIsNotTouchedAfter) {
  Scene scene;
  GameObject* a = scene.CreateObject("a");
  GameObject* b = scene.CreateObject("b");
  a->AddComponent<GoneInUpdate>();
  b->AddComponent<GoneInUpdate>();
  scene.Frame(1.0f / 60);
  EXPECT_EQ(a->components().size(), 1u);  // only the transform is left
  EXPECT_EQ(b->components().size(), 1u);
  AddOn<GoneInUpdate>(scene, "c");  // its type has an Update: it goes too
  scene.Frame(1.0f / 60);
  EXPECT_EQ(scene.FindIncludingInactive("c")->components().size(), 1u);
}

}  // namespace
}  // namespace eng

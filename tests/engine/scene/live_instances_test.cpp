#include <gtest/gtest.h>

#include "engine/scene/live_instances.h"
#include "engine/scene/scene.h"

namespace eng {
namespace {

// A singleton that asks for itself from its own Awake, the way one that others reach before
// their turn to wake would be asked.
class Keeper : public Component, public LiveInstances<Keeper> {
 public:
  Keeper* foundAtAwake = nullptr;

 protected:
  void Awake() override { foundAtAwake = LiveInstances<Keeper>::FirstActive(scene()); }
};

TEST(LiveInstances, FindsTheFirstLiveOneOnAnActiveObjectOfTheScene) {
  Scene scene;
  EXPECT_EQ(LiveInstances<Keeper>::FirstActive(scene), nullptr);

  GameObject* hidden = scene.CreateObject("Hidden", nullptr, false);
  Keeper* asleep = hidden->AddComponent<Keeper>();
  EXPECT_EQ(LiveInstances<Keeper>::FirstActive(scene), nullptr);  // its object is inactive

  Keeper* first = scene.CreateObject("First")->AddComponent<Keeper>();
  Keeper* second = scene.CreateObject("Second")->AddComponent<Keeper>();
  EXPECT_EQ(first->foundAtAwake, first);
  EXPECT_EQ(LiveInstances<Keeper>::FirstActive(scene), first);

  hidden->SetActive(true);  // made before the others: now it is the first
  EXPECT_EQ(LiveInstances<Keeper>::FirstActive(scene), asleep);

  {
    Scene other;
    EXPECT_EQ(LiveInstances<Keeper>::FirstActive(other), nullptr);
  }

  scene.Destroy(hidden);  // reads as gone at once, freed at the end of the frame
  scene.Destroy(first->gameObject());
  EXPECT_EQ(LiveInstances<Keeper>::FirstActive(scene), second);
  scene.Frame(1.0f / 60);
  EXPECT_EQ(LiveInstances<Keeper>::FirstActive(scene), second);
  scene.Clear();
  EXPECT_EQ(LiveInstances<Keeper>::FirstActive(scene), nullptr);
}

// Two copies of one tree, as a level and its capture copy: each finds the part it holds, not
// the other's, and a hidden or destroyed part only when asked for or not at all.
TEST(LiveInstances, FirstUnderFindsThePartOfItsOwnTree) {
  Scene scene;
  GameObject* level = scene.CreateObject("Level");
  GameObject* copy = scene.CreateObject("Copy");
  GameObject* deep = scene.CreateObject("Deep", scene.CreateObject("Group", level));
  Keeper* inLevel = deep->AddComponent<Keeper>();
  GameObject* hidden = scene.CreateObject("Hidden", copy, false);
  Keeper* inCopy = hidden->AddComponent<Keeper>();

  EXPECT_EQ(LiveInstances<Keeper>::FirstUnder(*level), inLevel);
  EXPECT_EQ(LiveInstances<Keeper>::FirstUnder(*deep), inLevel);
  EXPECT_EQ(LiveInstances<Keeper>::FirstUnder(*copy), nullptr);  // on an inactive object
  EXPECT_EQ(LiveInstances<Keeper>::FirstUnder(*copy, true), inCopy);

  scene.Destroy(inLevel);
  EXPECT_EQ(LiveInstances<Keeper>::FirstUnder(*level, true), nullptr);
}

}  // namespace
}  // namespace eng

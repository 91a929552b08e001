#include <gtest/gtest.h>

#include <optional>

#include "engine/prefab/component_registry.h"
#include "engine/scene/scene.h"

// Every component carries the record of its concrete type, made once for the type; each
// registry that registers the type is found through it, whenever the type was registered.

namespace eng {
namespace {

class Counter : public Component {
 public:
  int updates = 0;

 protected:
  void Update() override { ++updates; }
};
class Marker : public Component {};

TEST(TypeRecord, ATypeRegisteredAfterTheSceneStartedIsKnownToItsComponents) {
  Scene scene;
  GameObject* o = scene.CreateObject("o");
  Counter* early = o->AddComponent<Counter>();  // before any registry knows the type
  scene.Frame(1.0f / 60);

  ComponentRegistry registry;
  registry.Register<Counter>("Counter");
  registry.Register<Marker>("Marker");
  const ComponentType* entry = registry.Find("Counter");
  ASSERT_NE(entry, nullptr);
  auto* late = static_cast<Counter*>(entry->addTo(*o));
  Component* marker = registry.Find("Marker")->addTo(*o);
  scene.Frame(1.0f / 60);
  scene.Frame(1.0f / 60);

  EXPECT_EQ(&late->typeRecord(), &TypeRecord::Of<Counter>());
  EXPECT_EQ(registry.Find(*late), entry);
  EXPECT_EQ(registry.Find(*early), entry);
  EXPECT_EQ(registry.Find(*marker), registry.Find("Marker"));
  EXPECT_EQ(late->typeName(), "Counter");
  EXPECT_EQ(early->updates, 3);
  EXPECT_EQ(late->updates, 2);
  EXPECT_EQ(scene.updatableCount(), 2u);  // the marker has no per-frame hook
}

TEST(TypeRecord, EachRegistryFindsItsOwnEntryForAsLongAsItHoldsIt) {
  Scene scene;
  Counter* c = scene.CreateObject("o")->AddComponent<Counter>();
  ComponentRegistry kept;
  kept.Register<Counter>("Counter");
  std::optional<ComponentRegistry> moved;
  {
    ComponentRegistry other;
    other.Register<Counter>("Tally");
    EXPECT_EQ(kept.Find(*c)->name, "Counter");
    EXPECT_EQ(other.Find(*c)->name, "Tally");
    ComponentRegistry passing;
    passing.Register<Counter>("Passing");
    moved.emplace(std::move(passing));
    EXPECT_EQ(passing.Find(*c), nullptr);  // NOLINT: a moved-from registry is empty
    EXPECT_EQ(moved->Find(*c)->name, "Passing");
  }
  EXPECT_EQ(kept.Find(*c)->name, "Counter");
  EXPECT_EQ(moved->Find(*c)->name, "Passing");
  ComponentRegistry fresh;  // may take the place in memory of one that went
  EXPECT_EQ(fresh.Find(*c), nullptr);
  EXPECT_EQ(fresh.Find(*scene.Find("o")->transform())->name, "Transform");
}

}  // namespace
}  // namespace eng

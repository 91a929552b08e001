/*
 * Turns JSON template text into live objects in the fixture's scene and checks the result against
 * the text, the object tree, the wake journal and the template cache. Most tests parse a literal
 * with ParseOrFail, call Instantiate and inspect the returned root; the cache tests go through
 * LoadTemplate and files written under the scratch resource root. The fixture's registry maps the
 * type names in the JSON to component classes, and its captured errors explain a null root.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/prefab/instantiate.h"
#include "engine/prefab/tree_writer.h"
#include "prefab_fixture.h"

namespace eng::test {
namespace {

using ::testing::ElementsAre;

// Canonical form (defaults left out, rotations in [0, 360)), so that writing the instance back
// must give exactly this text.
constexpr const char* kEveryField = R"({
  "name": "Level",
  "tag": "Finish",
  "layer": 5,
  "transform": {"position": [1, 2.5, 0], "rotation": [0, 0, 90], "scale": [2, 2, 1]},
  "components": [{
    "type": "Everything",
    "count": 7, "speed": 0.1, "armed": true, "label": "saw \"one\"", "kind": "Slide",
    "offset": [0.25, -1], "target": [1, 2, 3], "tint": [1, 0.5, 0, 0.75],
    "turn": [0, 0, 45], "steps": [3, 1, 2],
    "buddy": "Trap/Saw", "peer": "Trap", "objects": ["Trap", null, "."],
    "peers": [null, "Trap"], "next": "Level/lv2"
  }],
  "children": [
    {"name": "Trap", "tag": "Player", "transform": {"position": [0, -3, 0]},
     "components": [{
       "type": "Everything", "enabled": false,
       "count": 0, "speed": 0, "armed": false, "label": "", "kind": "Blink",
       "offset": [0, 0], "target": [0, 0, 0], "tint": [1, 1, 1, 1], "turn": [0, 0, 0],
       "steps": [], "buddy": null, "peer": null, "objects": [], "peers": [], "next": null
     }],
     "children": [{"name": "Saw", "active": false}]},
    {"name": "Panel", "components": [{"type": "TestRect", "size": [300, 120]}]}
  ]
})";

// The comparison is between parsed values, so whitespace does not matter, but a default written
// out or a float such as 0.1 coming back with extra digits would fail. Trap spells out zero, empty
// and null values, which must survive as well.
TEST_F(PrefabTest, EveryFieldKindRoundTripsThroughAnInstance) {
  // The root's "next" field names this template, so its file must exist before the instance is
  // made.
  WriteResource("Level/lv2", R"({"name": "lv2"})");
  auto t = ParseOrFail(kEveryField);
  GameObject* level = Instantiate(*t, scene, nullptr, registry);
  // The message looks at errors[0] only when there is one, as a null root with an empty log must
  // still report cleanly.
  ASSERT_TRUE(level) << (errors.empty() ? "" : errors[0]);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(WriteTemplate(*level, registry), Json::parse(kEveryField));
}

// Reference paths start below the template's root: "Trap/Saw" leaves out "Level", and "." is the
// root itself. A path in a component-typed field, such as peer, yields the component of that type
// on the object.
TEST_F(PrefabTest, ReferencesResolveInsideTheNewTree) {
  WriteResource("Level/lv2", R"({"name": "lv2"})");
  auto t = ParseOrFail(kEveryField);
  GameObject* level = Instantiate(*t, scene, nullptr, registry);
  ASSERT_TRUE(level);
  auto* e = level->GetComponent<Everything>();
  GameObject* trap = level->FindChild("Trap");
  GameObject* saw = level->FindChild("Trap/Saw");
  ASSERT_TRUE(e && trap && saw);
  EXPECT_EQ(e->buddy.get(), saw);
  EXPECT_EQ(e->peer.get(), trap->GetComponent<Everything>());
  ASSERT_EQ(e->objects.size(), 3u);
  EXPECT_EQ(e->objects[0].get(), trap);
  // A null entry keeps its place in the list, so later entries do not shift down.
  EXPECT_FALSE(e->objects[1]);
  EXPECT_EQ(e->objects[2].get(), level);
  ASSERT_EQ(e->peers.size(), 2u);
  EXPECT_FALSE(e->peers[0]);
  EXPECT_EQ(e->peers[1].get(), trap->GetComponent<Everything>());
  ASSERT_TRUE(e->next);
  EXPECT_EQ(e->next->root().name, "lv2");
  EXPECT_EQ(e->kind, SawKind::Slide);
  EXPECT_FALSE(Must(trap->GetComponent<Everything>()).enabled());
  EXPECT_FALSE(saw->activeSelf());
  EXPECT_EQ(level->layer(), 5);
  EXPECT_EQ(trap->tag(), "Player");
  // TestRect is listed among Panel's components but derives from Transform, so it must become the
  // object's transform and not sit beside a plain one.
  auto* rect = dynamic_cast<TestRect*>(Must(level->FindChild("Panel")).transform());
  ASSERT_TRUE(rect);
  EXPECT_EQ(rect->size, (Vec2{300, 120}));
}

// The parent sits at x 10 with scale 2, so local (1, 2) lands at 10 + 2 * 1 = 12 and 2 * 2 = 4.
// The child's local y of 1 is doubled too, giving 4 + 2 = 6.
TEST_F(PrefabTest, PlacementIsLocalToTheParent) {
  GameObject* parent = scene.CreateObject("LevelParent");
  parent->transform()->SetLocalPosition({10, 0, 0});
  parent->transform()->SetLocalScale({2, 2, 1});
  auto t = ParseOrFail(R"({"name": "L", "transform": {"position": [1, 2]},
                           "children": [{"name": "C", "transform": {"position": [0, 1]}}]})");
  GameObject* level = Instantiate(*t, parent, registry);
  ASSERT_TRUE(level);
  EXPECT_EQ(level->parent(), parent);
  EXPECT_EQ(level->transform()->localPosition(), (Vec3{1, 2, 0}));
  EXPECT_EQ(level->transform()->position(), (Vec3{12, 4, 0}));
  EXPECT_EQ(Must(level->FindChild("C")).transform()->position(), (Vec3{12, 6, 0}));
}

TEST_F(PrefabTest, AwakeSeesReferencesAndInactiveChildrenSleep) {
  // The probe on the root refers to an object made after it; the sleeping child's probe must
  // not wake until its object is shown.
  auto t = ParseOrFail(R"({"name": "L",
    "components": [{"type": "WakeProbe", "label": "root", "target": "Later"}],
    "children": [
      {"name": "Hidden", "active": false,
       "components": [{"type": "WakeProbe", "label": "hidden", "target": "."}]},
      {"name": "Later"}]})");
  GameObject* level = Instantiate(*t, scene, nullptr, registry);
  ASSERT_TRUE(level);
  EXPECT_THAT(WakeProbe::Journal(), ElementsAre("root:Awake target=Later", "root:OnEnable"));
  // Emptied so that the next check sees just what SetActive causes. The expected target is L, not
  // Hidden, because "." means the template's root even in a child's component.
  WakeProbe::Journal().clear();
  Must(level->FindChild("Hidden")).SetActive(true);
  EXPECT_THAT(WakeProbe::Journal(), ElementsAre("hidden:Awake target=L", "hidden:OnEnable"));
}

// Instantiate still returns the object here; being inactive is not a failure, it only holds back
// Awake and OnEnable.
TEST_F(PrefabTest, AnInactiveRootStaysAsleep) {
  auto t = ParseOrFail(R"({"name": "L", "active": false,
                           "components": [{"type": "WakeProbe", "label": "root"}]})");
  GameObject* level = Instantiate(*t, scene, nullptr, registry);
  ASSERT_TRUE(level);
  EXPECT_FALSE(level->activeSelf());
  EXPECT_TRUE(WakeProbe::Journal().empty());
}

TEST_F(PrefabTest, TemplatesAreCachedUntilNothingUsesThem) {
  WriteResource("Level/lv1", R"({"components": [{"type": "Everything", "next": "Level/lv2"}]})");
  WriteResource("Level/lv2", R"({})");
  std::shared_ptr<Template> lv1 = LoadTemplate("Level/lv1");
  ASSERT_TRUE(lv1);
  // The file gives no name, so the root takes the last part of the resource path.
  EXPECT_EQ(lv1->root().name, "lv1");
  EXPECT_EQ(lv1->file(), "content/Level/lv1.json");
  EXPECT_EQ(LoadTemplate("Level/lv1"), lv1);

  GameObject* level = Instantiate(*lv1, scene, nullptr, registry);
  ASSERT_TRUE(level);
  // A weak pointer lets the test watch lv2 without keeping it alive, which would change what
  // UnloadUnused may drop.
  std::weak_ptr<Template> lv2 = Must(level->GetComponent<Everything>()).next.value;
  lv1.reset();
  // lv1 is held by nothing but the cache; lv2 by the live level's field.
  EXPECT_EQ(AssetLoaders::UnloadUnused(), 1u);
  EXPECT_FALSE(lv2.expired());
  // Destroyed at once, so the field's hold on lv2 is gone before the next unload counts.
  scene.DestroyImmediate(level);
  EXPECT_EQ(AssetLoaders::UnloadUnused(), 1u);
  EXPECT_TRUE(lv2.expired());
}

TEST_F(PrefabTest, ATemplateLoadedAgainAfterAnUnloadReadsItsFileAsItIsNow) {
  WriteResource("Level/lv1", R"({"name": "first"})");
  // Only a weak pointer is kept, so the cache is the sole owner once this statement ends and the
  // unload can drop the template.
  std::weak_ptr<Template> first = LoadTemplate("Level/lv1");
  EXPECT_EQ(UnloadUnusedTemplates(), 1u);
  EXPECT_TRUE(first.expired());
  // Replayed unchanged: the same contents, as a new template.
  std::shared_ptr<Template> again = LoadTemplate("Level/lv1");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->root().name, "first");
  // Without this reset the test's own share would keep the template in use and the unload would
  // not count it.
  again.reset();
  EXPECT_EQ(UnloadUnusedTemplates(), 1u);
  // Rewritten with text of the same length between the unload and the load.
  WriteResource("Level/lv1", R"({"name": "other"})");
  // "first" and "other" both have five letters, so a check of the file's size alone would miss the
  // change and give back the old contents.
  std::shared_ptr<Template> rewritten = LoadTemplate("Level/lv1");
  ASSERT_TRUE(rewritten);
  EXPECT_EQ(rewritten->root().name, "other");
}

}  // namespace
}  // namespace eng::test

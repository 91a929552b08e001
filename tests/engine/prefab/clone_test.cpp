/*
 * Copies live object trees and compares the result with the source. A small level is parsed and
 * instantiated for the tests, changed while live, then handed to Clone with a parent and the
 * component registry. References inside the tree must lead to the matching object or component of
 * the copy, while those to objects outside it stay as they are, and the copy wakes only once its
 * fields are set. Problems arrive as lines in the base fixture's error list.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/prefab/clone.h"
#include "engine/prefab/instantiate.h"
#include "engine/prefab/tree_writer.h"
#include "prefab_fixture.h"

namespace eng::test {
namespace {

using ::testing::ElementsAre;

// Reference paths start at the level's root, whichever object holds them: Saw names its own parent
// as "Trap", and "." is the root itself. A null keeps an empty place in a list.
constexpr const char* kLevel = R"({"name": "Level",
  "components": [{"type": "Everything", "count": 3, "buddy": "Trap/Saw", "peer": "Trap",
                  "objects": ["Trap", null, "."], "peers": ["Trap", null]}],
  "children": [
    {"name": "Trap", "components": [{"type": "Everything", "label": "trap"}],
     "children": [{"name": "Saw", "components": [{"type": "SawEffect", "speed": 2,
                                                  "target": "Trap"}]}]},
    {"name": "Panel", "components": [{"type": "TestRect", "size": [10, 20]}]}]})";

class CloneTest : public PrefabTest {
 protected:
  void SetUp() override {
    PrefabTest::SetUp();
    template_ = ParseOrFail(kLevel);
    // The result can be null when instantiation fails, so tests that use live check it first.
    live = Instantiate(*template_, scene, scene.CreateObject("LevelParent"), registry);
    captureParent = scene.CreateObject("CaptureParent");
    // Off the origin, so that a copy which kept world positions instead of local ones would show.
    captureParent->transform()->SetLocalPosition({100, 0, 0});
  }

  std::shared_ptr<Template> template_;
  GameObject* live = nullptr;
  GameObject* captureParent = nullptr;
};

TEST_F(CloneTest, CopiesTheTreeAsItIsNow) {
  ASSERT_TRUE(live);
  // The live level has moved on from its template.
  Must(live->FindChild("Trap")).transform()->SetLocalPosition({4, 5, 0});
  Must(live->FindChild("Trap/Saw")).SetActive(false);
  Must(live->FindChild("Trap")).SetTag("Player2");
  Must(Must(live->FindChild("Trap")).GetComponent<Everything>()).SetEnabled(false);
  // The template says 3, so a copy made from the template instead of the live object would be
  // caught.
  Must(live->GetComponent<Everything>()).count = 9;

  GameObject* copy = Clone(live, captureParent, registry);
  ASSERT_TRUE(copy);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(copy->parent(), captureParent);
  // Same content, written the same way: every field, flag, tag and placement came along.
  EXPECT_EQ(WriteTemplate(*copy, registry), WriteTemplate(*live, registry));
  // The local position (4, 5) is kept under the new parent at x = 100, hence 104.
  EXPECT_EQ(Must(copy->FindChild("Trap")).transform()->position(), (Vec3{104, 5, 0}));
  EXPECT_FALSE(Must(copy->FindChild("Trap/Saw")).activeSelf());
  EXPECT_TRUE(dynamic_cast<TestRect*>(Must(copy->FindChild("Panel")).transform()));
}

TEST_F(CloneTest, RemapsReferencesInsideAndKeepsThoseOutside) {
  ASSERT_TRUE(live);
  GameObject* outside = scene.CreateObject("Outside");
  Must(Must(live->FindChild("Trap/Saw")).GetComponent<SawEffect>()).target = outside;

  GameObject* copy = Clone(live, captureParent, registry);
  ASSERT_TRUE(copy);
  auto* e = copy->GetComponent<Everything>();
  GameObject* trap = copy->FindChild("Trap");
  EXPECT_EQ(e->buddy.get(), copy->FindChild("Trap/Saw"));
  EXPECT_EQ(e->peer.get(), trap->GetComponent<Everything>());
  ASSERT_EQ(e->objects.size(), 3u);
  EXPECT_EQ(e->objects[0].get(), trap);
  // Empty entries keep their place, so the list stays three long and the reference to the root is
  // still at index 2.
  EXPECT_FALSE(e->objects[1]);
  EXPECT_EQ(e->objects[2].get(), copy);
  ASSERT_EQ(e->peers.size(), 2u);
  EXPECT_EQ(e->peers[0].get(), trap->GetComponent<Everything>());
  EXPECT_FALSE(e->peers[1]);
  EXPECT_EQ(Must(Must(copy->FindChild("Trap/Saw")).GetComponent<SawEffect>()).target.get(),
            outside);
}

TEST_F(CloneTest, CopyAndSourceAreIndependent) {
  ASSERT_TRUE(live);
  GameObject* copy = Clone(live, captureParent, registry);
  ASSERT_TRUE(copy);
  Must(live->GetComponent<Everything>()).steps.push_back(1);
  Must(live->FindChild("Trap")).transform()->SetLocalPosition({1, 1, 0});
  Must(copy->GetComponent<Everything>()).label = "copy";
  Must(copy->FindChild("Trap")).SetActive(false);
  EXPECT_TRUE(Must(copy->GetComponent<Everything>()).steps.empty());
  // Trap has no placement in the template, so its copy stays at the origin when the source moves
  // afterwards.
  EXPECT_EQ(Must(copy->FindChild("Trap")).transform()->localPosition(), (Vec3{}));
  EXPECT_EQ(Must(live->GetComponent<Everything>()).label, "");
  EXPECT_TRUE(Must(live->FindChild("Trap")).activeSelf());
  // The copy's references do not lead back into the source: destroying it leaves them whole.
  scene.DestroyImmediate(live);
  EXPECT_EQ(Must(copy->GetComponent<Everything>()).buddy.get(), copy->FindChild("Trap/Saw"));
}

TEST_F(CloneTest, CopyWakesOnlyAfterItsFieldsAreSet) {
  GameObject* source = scene.CreateObject("Probe");
  GameObject* target = scene.CreateObject("Target", source);
  GameObject* sleeper = scene.CreateObject("Sleeper", source, false);
  auto* p = source->AddComponent<WakeProbe>();
  p->label = "source";
  p->target = target;
  sleeper->AddComponent<WakeProbe>()->label = "sleeper";
  // The journal is shared by all probes. Whatever the source wrote during its setup must go, so
  // that just the copy's entries are compared.
  WakeProbe::Journal().clear();

  GameObject* copy = Clone(source, nullptr, registry);
  ASSERT_TRUE(copy);
  // Awake already sees the target, so fields and references were set before it ran. Sleeper was
  // made inactive, and its copy writes nothing.
  EXPECT_THAT(WakeProbe::Journal(), ElementsAre("source:Awake target=Target", "source:OnEnable"));
  // Source and copy both have a child called Target, so the name in the journal does not tell
  // which one was linked.
  EXPECT_EQ(Must(copy->GetComponent<WakeProbe>()).target.get(), copy->FindChild("Target"));
}

TEST_F(CloneTest, LeavesOutComponentsNotInTheRegistry) {
  ASSERT_TRUE(live);
  Must(live->FindChild("Trap")).AddComponent<Unlisted>();
  GameObject* copy = Clone(live, captureParent, registry);
  ASSERT_TRUE(copy);
  EXPECT_THAT(errors, ElementsAre("LevelParent/Level/Trap: eng::test::Unlisted: not in the "
                                  "component registry, left out of the copy"));
  EXPECT_FALSE(Must(copy->FindChild("Trap")).GetComponent<Unlisted>());
  // The components after it are still matched to their own copies.
  EXPECT_EQ(Must(copy->GetComponent<Everything>()).peer.get(),
            Must(copy->FindChild("Trap")).GetComponent<Everything>());
}

// A component that is not copied shifts the ones after it on the copied object: a reference to
// one of those still finds its own copy.
TEST_F(CloneTest, AReferenceFindsItsCopyBehindAComponentThatWasNotCopied) {
  ASSERT_TRUE(live);
  for (bool destroyedFirst : {false, true}) {
    SCOPED_TRACE(destroyedFirst ? "behind a destroyed one" : "behind one not in the registry");
    errors.clear();
    GameObject* mixed = scene.CreateObject("Mixed", live);
    Component* first = destroyedFirst ? static_cast<Component*>(mixed->AddComponent<Everything>())
                                      : mixed->AddComponent<Unlisted>();
    // On the source this is the second component, on the copy the first, so looking it up by its
    // old position would miss it.
    auto* referenced = mixed->AddComponent<Everything>();
    referenced->label = "referenced";
    if (destroyedFirst) scene.Destroy(first);
    Must(live->GetComponent<Everything>()).peer = referenced;

    GameObject* copy = Clone(live, captureParent, registry);
    ASSERT_TRUE(copy);
    Everything* peer = Must(copy->GetComponent<Everything>()).peer.get();
    ASSERT_TRUE(peer);
    EXPECT_EQ(peer->gameObject()->parent(), copy);
    // The destroyed component has the same type but an empty label, so taking that one by mistake
    // shows here.
    EXPECT_EQ(peer->label, "referenced");
    // Both go, so the next round starts with a single child called Mixed under live.
    scene.DestroyImmediate(copy);
    scene.DestroyImmediate(mixed);
  }
}

TEST_F(CloneTest, RefusesToCopyATreeIntoItself) {
  ASSERT_TRUE(live);
  // The new parent lies inside the tree to be copied, so nothing is made: the result is null, with
  // one line naming both paths.
  EXPECT_EQ(Clone(live, live->FindChild("Trap"), registry), nullptr);
  EXPECT_THAT(errors, ElementsAre("LevelParent/Level: cannot be copied into itself "
                                  "(LevelParent/Level/Trap)"));
}

}  // namespace
}  // namespace eng::test

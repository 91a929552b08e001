/*
 * Loads whole scene files into the fixture's scene and checks both outcomes: a good file yields
 * its roots with references linked across them, and a bad one yields an error and no new objects.
 * Objects are made first, references resolved next and components woken last, which is why the
 * wake journal shows whether a load got as far as waking anything.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/prefab/scene_loader.h"
#include "engine/prefab/tree_writer.h"
#include "prefab_fixture.h"

namespace eng::test {
namespace {

using ::testing::ElementsAre;

// Two roots that point at each other, so both must exist before references resolve.
constexpr const char* kMain = R"({"roots": [
  {"name": "Controller",
   "components": [{"type": "WakeProbe", "label": "controller", "target": "Canvas/Home"}]},
  {"name": "Canvas", "components": [{"type": "TestRect", "size": [1080, 1920]}],
   "children": [
     {"name": "Home", "components": [{"type": "SawEffect", "speed": 0, "target": "/Controller"}]},
     {"name": "Popup", "active": false}]}]})";

TEST_F(PrefabTest, SceneFileBecomesRootsWithReferencesAcrossThem) {
  WriteResource("Main", kMain);
  auto roots = LoadScene("Main", scene, registry);
  ASSERT_TRUE(roots) << (errors.empty() ? "" : errors[0]);
  EXPECT_THAT(ScenePaths(), ElementsAre("Controller", "Canvas", "Canvas/Home", "Canvas/Popup"));
  GameObject* controller = (*roots)[0];
  GameObject* home = scene.FindIncludingInactive("Canvas/Home");
  EXPECT_EQ(Must(home->GetComponent<SawEffect>()).target.get(), controller);
  EXPECT_THAT(WakeProbe::Journal(),
              ElementsAre("controller:Awake target=Home", "controller:OnEnable"));
  // Written back, the scene reads as the same file; references come out as scene paths.
  Json written = WriteScene(scene, registry);
  // The file said "Canvas/Home" without the slash, so the second round is compared with the
  // written form and not with kMain.
  EXPECT_EQ(written["roots"][0]["components"][0]["target"], "/Canvas/Home");
  // The rebuilt roots must be the only ones in the scene, or the final WriteScene would list the
  // old ones too.
  scene.Clear();
  SceneDocument again;
  std::string error;
  ASSERT_TRUE(SceneDocument::Parse(written.dump(), "written", again, error)) << error;
  ASSERT_TRUE(BuildScene(again, scene, registry));
  EXPECT_EQ(WriteScene(scene, registry), written);
}

// The search text includes the slash, so it hits the reference in Home and leaves the root's name
// alone.
TEST_F(PrefabTest, BrokenSceneFileLeavesNothingBehind) {
  std::string broken = kMain;
  broken.replace(broken.find("/Controller"), 11, "/Controler");
  WriteResource("Main", broken);
  // An object from before the load shows that clean-up removes what the load made and nothing
  // else.
  GameObject* before = scene.CreateObject("AlreadyThere");
  EXPECT_FALSE(LoadScene("Main", scene, registry));
  EXPECT_THAT(errors, ElementsAre("content/Main.json: Canvas/Home: SawEffect.target: no object at "
                                  "\"/Controler\""));
  ASSERT_EQ(scene.roots().size(), 1u);
  EXPECT_EQ(scene.roots()[0].get(), before);
  // Controller's own reference was good, yet it must not have woken: one bad reference stops the
  // load before any Awake.
  EXPECT_TRUE(WakeProbe::Journal().empty());
}

}  // namespace
}  // namespace eng::test

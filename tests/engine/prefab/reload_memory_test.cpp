// A level is made, copied for its picture and thrown away every few seconds of play, for the
// whole run: after the first loads have sized everything, loading it again must not take any
// more memory, neither from the scene's object pool nor from the general allocator.

#include <gtest/gtest.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <string>

#include "engine/prefab/clone.h"
#include "engine/prefab/instantiate.h"
#include "engine/scene/object_pool.h"
#include "prefab_fixture.h"

namespace eng::test {
namespace {

// 30 groups of 10 traps, each trap aiming at its group and every group listed on the root: 331
// objects, with references for the load and the copy to resolve.
std::string LevelText() {
  std::string groups;
  std::string listed;
  for (int g = 0; g < 30; ++g) {
    std::string group = "Group" + std::to_string(g);
    std::string traps;
    for (int i = 0; i < 10; ++i) {
      traps += std::string(i ? "," : "") + R"({"name": "Saw)" + std::to_string(i) +
               R"(", "components": [{"type": "SawEffect", "speed": 2, "target": ")" + group +
               R"("}]})";
    }
    groups +=
        std::string(g ? "," : "") + R"({"name": ")" + group + R"(", "children": [)" + traps + "]}";
    listed += std::string(g ? "," : "") + "\"" + group + "\"";
  }
  return R"({"name": "Level", "components": [{"type": "Everything", "objects": [)" + listed +
         R"(]}], "children": [)" + groups + "]}";
}

size_t GeneralAllocatorBytesInUse() {
#if defined(__GLIBC__)
  return mallinfo2().uordblks;
#else
  return 0;
#endif
}

class ReloadMemoryTest : public PrefabTest {
 protected:
  // One load as the game controller does it: the level, its hidden copy, both destroyed at the
  // end of the next frame.
  void LoadOnce() {
    GameObject* live = Instantiate(*level, scene, levelParent, registry);
    ASSERT_NE(live, nullptr);
    GameObject* copy = Clone(live, captureParent, registry);
    ASSERT_NE(copy, nullptr);
    scene.Frame(1.0f / 60);
    scene.Destroy(live);
    scene.Destroy(copy);
    scene.Frame(1.0f / 60);
  }

  std::shared_ptr<Template> level;
  GameObject* levelParent = nullptr;
  GameObject* captureParent = nullptr;
};

TEST_F(ReloadMemoryTest, AThousandLoadsTakeNoMoreMemoryThanTheFirstFew) {
  level = ParseOrFail(LevelText());
  levelParent = scene.CreateObject("LevelParent");
  captureParent = scene.CreateObject("CaptureParent");
  for (int i = 0; i < 20; ++i) LoadOnce();
  const ObjectPoolStats poolBefore = ObjectPool::Stats();
  const size_t generalBefore = GeneralAllocatorBytesInUse();

  for (int i = 0; i < 1000 && !HasFailure(); ++i) {
    LoadOnce();
    // Every block of the destroyed level went back.
    ASSERT_EQ(ObjectPool::Stats().bytesInUse, poolBefore.bytesInUse) << "load " << i;
  }
  EXPECT_EQ(ObjectPool::Stats().bytesReserved, poolBefore.bytesReserved);
  EXPECT_EQ(GeneralAllocatorBytesInUse(), generalBefore);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace eng::test

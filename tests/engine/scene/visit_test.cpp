#include <gtest/gtest.h>

#include <memory>

#include "engine/scene/scene.h"

// A scene run for a moment beside the one being run (a level played out of sight) is current
// only while it is visited: built, stepped and torn down inside a visit, it leaves the scene
// that was being run current, whatever its own construction and destruction do.

namespace eng {
namespace {

TEST(SceneVisit, TheVisitedSceneIsCurrentOnlyWhileVisited) {
  Scene main;
  std::unique_ptr<Scene> aside;
  {
    Scene::Visit building(&main);
    aside = std::make_unique<Scene>();  // a new scene makes itself current
    EXPECT_EQ(Scene::Current(), aside.get());
  }
  EXPECT_EQ(Scene::Current(), &main);
  {
    Scene::Visit stepping(aside.get());
    EXPECT_EQ(Scene::Current(), aside.get());
    {
      Scene::Visit nothing(nullptr);
      EXPECT_EQ(Scene::Current(), nullptr);
    }
    EXPECT_EQ(Scene::Current(), aside.get());
  }
  EXPECT_EQ(Scene::Current(), &main);
  {
    Scene::Visit tearing(aside.get());
    aside.reset();  // a current scene that goes gives back the one before it
  }
  EXPECT_EQ(Scene::Current(), &main);
}

}  // namespace
}  // namespace eng

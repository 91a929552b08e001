#include "app/snapshot.h"

#include <gtest/gtest.h>

#include "tests/app/scenario_fixture.h"

namespace app {
namespace {

class SnapshotTest : public ScenarioFixture {
 protected:
  void TearDown() override {
    for (const char* name : {"first", "second", "quiet"}) SnapshotSections::Remove(name);
    ScenarioFixture::TearDown();
  }
};

TEST_F(SnapshotTest, SectionsAddTheirPartsUnderTheirNames) {
  SnapshotSections::Add("first", [](eng::Scene& scene) {
    return eng::Json{{"roots", scene.roots().size()}};
  });
  SnapshotSections::Add("second", [](eng::Scene&) { return eng::Json{{"state", "Idle"}}; });
  // A section with nothing to say in this scene is left out.
  SnapshotSections::Add("quiet", [](eng::Scene&) { return eng::Json(); });
  // Adding a name again replaces the section and keeps its place.
  SnapshotSections::Add("first", [](eng::Scene&) { return eng::Json{{"currentState", 1}}; });
  // The runner's own parts cannot be hidden by a section.
  EXPECT_FALSE(SnapshotSections::Add("keys", [](eng::Scene&) { return eng::Json(1); }));

  ScenarioScript script = Script(R"({"scene": "buttons.json",
    "snapshot": {"keys": ["LastLevelKey"]}, "steps": [{"waitFrames": 3}]})");
  EXPECT_EQ(Play(script), 0) << failureText.str();
  EXPECT_EQ(snapshot["first"], (eng::Json{{"currentState", 1}}));
  EXPECT_EQ(snapshot["second"], (eng::Json{{"state", "Idle"}}));
  // The game's own sections have nothing to say about a scene without the game in it.
  for (const char* game : {"game", "level", "hand"}) EXPECT_FALSE(snapshot.contains(game));
  EXPECT_FALSE(snapshot.contains("quiet"));
  EXPECT_EQ(snapshot["keys"], (eng::Json{{"LastLevelKey", nullptr}}));
  EXPECT_EQ(snapshot["frame"], 3);
  EXPECT_NEAR(snapshot["time"].get<double>(), 3.0 / 60, 1e-6);
  std::vector<std::string> names = SnapshotSections::Names();
  EXPECT_EQ(std::vector<std::string>(names.end() - 3, names.end()),
            (std::vector<std::string>{"first", "second", "quiet"}));
}

}  // namespace
}  // namespace app

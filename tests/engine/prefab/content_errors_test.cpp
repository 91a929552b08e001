#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/prefab/instantiate.h"
#include "prefab_fixture.h"

namespace eng::test {
namespace {

using ::testing::ElementsAre;

// A level whose root wakes a probe (it must not wake when the level is refused) and whose
// object Trap/Saw carries the component entry under test.
std::string LevelWithSaw(const std::string& sawComponent) {
  return R"({"components": [{"type": "WakeProbe", "label": "root"}],
             "children": [{"name": "Trap", "children": [
               {"name": "Saw", "components": [)" +
         sawComponent + "]}]}]}";
}

struct BrokenContent {
  const char* what;
  std::string text;  ///< written as Level/lv12; empty: the file is missing
  std::string line;  ///< the one error line expected
};

class ContentErrorTest : public PrefabTest, public ::testing::WithParamInterface<BrokenContent> {};

TEST_P(ContentErrorTest, GivesOneLineAndLeavesNothingInTheScene) {
  const BrokenContent& c = GetParam();
  if (!c.text.empty()) WriteResource("Level/lv12", c.text);
  GameObject* parent = scene.CreateObject("LevelParent");
  std::shared_ptr<Template> t = LoadTemplate("Level/lv12");
  GameObject* level = t ? Instantiate(*t, parent, registry) : nullptr;
  EXPECT_EQ(level, nullptr);
  EXPECT_THAT(errors, ElementsAre(c.line));
  EXPECT_THAT(ScenePaths(), ElementsAre("LevelParent"));
  EXPECT_TRUE(WakeProbe::Journal().empty());
}

const std::string kFile = "content/Level/lv12.json: ";

INSTANTIATE_TEST_SUITE_P(
    Prefab, ContentErrorTest,
    ::testing::Values(
        BrokenContent{"WrongType", LevelWithSaw(R"({"type": "SawEffect", "speed": "fast"})"),
                      kFile + "Trap/Saw: SawEffect.speed: expected a number"},
        BrokenContent{"UnknownField", LevelWithSaw(R"({"type": "SawEffect", "sped": 2})"),
                      kFile + "Trap/Saw: SawEffect.sped: unknown field"},
        BrokenContent{"UnknownComponent", LevelWithSaw(R"({"type": "SawEfect", "speed": 2})"),
                      kFile + "Trap/Saw: SawEfect: unknown component type"},
        BrokenContent{"EntryWithoutType", LevelWithSaw(R"({"speed": 2})"),
                      kFile + "Trap/Saw: components[0]: expected a \"type\" naming the component"},
        BrokenContent{"BadPath", LevelWithSaw(R"({"type": "SawEffect", "target": "Trap/Nope"})"),
                      kFile + "Trap/Saw: SawEffect.target: no object at \"Trap/Nope\""},
        BrokenContent{"PathToObjectWithoutTheComponent",
                      LevelWithSaw(R"({"type": "Everything", "peers": [null, "Trap"]})"),
                      kFile + "Trap/Saw: Everything.peers: object \"Trap\" has no component of "
                              "the expected type"},
        BrokenContent{"WrongEnumName", LevelWithSaw(R"({"type": "Everything", "kind": "Spin"})"),
                      kFile + "Trap/Saw: Everything.kind: expected one of Blink, Slide, Alarm"},
        BrokenContent{"MissingResource",
                      LevelWithSaw(R"({"type": "Everything", "next": "Level/none"})"),
                      kFile + "Trap/Saw: Everything.next: cannot load \"Level/none\": "
                              "content/Level/none.json: cannot read the file"},
        BrokenContent{"SecondTransform",
                      LevelWithSaw(R"({"type": "TestRect"}, {"type": "Transform"})"),
                      kFile + "Trap/Saw: Transform: an object has one transform; this is a "
                              "second one"},
        BrokenContent{"BadPlacement",
                      R"({"children": [{"name": "Trap", "transform": {"scale": [1]}}]})",
                      kFile + "Trap: transform.scale: expected [x, y] or [x, y, z]"},
        BrokenContent{"LayerOutOfRange", R"({"children": [{"name": "Trap", "layer": 32}]})",
                      kFile + "Trap: layer: expected a layer from 0 to 31"},
        BrokenContent{"UnknownKey", R"({"children": [{"name": "Trap", "nmae": "x"}]})",
                      kFile + "Trap: unknown key \"nmae\""},
        BrokenContent{"MalformedJson", "{\"name\": \"L\",\n  \"children\": [}",
                      kFile + "malformed JSON: parse error at line 2, column 16: syntax error "
                              "while parsing value - unexpected '}'; expected '[', '{', or a "
                              "literal"},
        BrokenContent{"MissingFile", "", kFile + "cannot read the file"}),
    [](const ::testing::TestParamInfo<BrokenContent>& p) { return std::string(p.param.what); });

}  // namespace
}  // namespace eng::test

/*
 * Feeds broken level files through loading and instantiation and checks that each gives one exact
 * error line and leaves nothing behind. A case holds the file's text and the expected line;
 * helpers splice a faulty component, placement or nesting into a small level, and one
 * parameterised test runs the cases. A fault may stop the load itself or come out later in
 * Instantiate, and the test accepts either. Two separate tests cover references that are filled in
 * properly and a file with no end.
 */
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
  // Also becomes the test's name, so it must be unique and made of letters, digits and
  // underscores.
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
  // A null template must not be dereferenced; in that case the load has already written the error
  // line.
  GameObject* level = t ? Instantiate(*t, parent, registry) : nullptr;
  EXPECT_EQ(level, nullptr);
  // ElementsAre wants exactly this one line, so a follow-up message from a later stage fails the
  // case too.
  EXPECT_THAT(errors, ElementsAre(c.line));
  // Objects built before the fault was met must be gone again; only the parent made above remains.
  EXPECT_THAT(ScenePaths(), ElementsAre("LevelParent"));
  // In the LevelWithSaw cases the root's probe is valid and comes before Saw, so it would have
  // written here if objects woke while the tree was still being built.
  EXPECT_TRUE(WakeProbe::Journal().empty());
}

// The resource name with the content folder before it and .json after it; the expected lines start
// with this path.
const std::string kFile = "content/Level/lv12.json: ";

TEST_F(PrefabTest, RequiredReferenceSetAndOptionalOneLeftEmptyInstantiate) {
  // helper is left out and stays empty without an error, while pulled must be given: the
  // RequiredReference cases below refuse it both when left out and when null.
  WriteResource("Level/lv12", LevelWithSaw(R"({"type": "Puller", "pulled": "Trap"})"));
  GameObject* parent = scene.CreateObject("LevelParent");
  std::shared_ptr<Template> t = LoadTemplate("Level/lv12");
  ASSERT_NE(t, nullptr);
  GameObject* level = Instantiate(*t, parent, registry);
  ASSERT_NE(level, nullptr);
  EXPECT_TRUE(errors.empty());
  Puller* puller = level->FindChild("Trap/Saw")->GetComponent<Puller>();
  EXPECT_EQ(puller->pulled.get(), level->FindChild("Trap"));
  EXPECT_FALSE(puller->helper);
}

TEST_F(PrefabTest, EndlessTemplateFileIsReadOnlyUpToTheLimit) {
  // A real file is written first so that its folder exists; the file is then swapped for a link to
  // the endless device.
  WriteResource("Level/lv12", "{}");
  std::string file = Resources::FileFor("Level/lv12", ".json");
  std::filesystem::remove(file);
  std::filesystem::create_symlink("/dev/zero", file);
  // /dev/zero has no end and no useful size, so the limit must count the bytes read, up to 16 *
  // 1024 * 1024 = 16777216; a reader waiting for the end would not return.
  EXPECT_EQ(LoadTemplate("Level/lv12"), nullptr);
  EXPECT_THAT(errors, ElementsAre(kFile + "larger than the 16 MiB a file may have"));
}

// One object Trap with this placement.
std::string TrapPlacedAt(const std::string& key, const std::string& value) {
  // key goes between quotes and value in as raw JSON: "scale" with "[1, 1e30]" gives Trap the
  // transform {"scale": [1, 1e30]}.
  return R"({"children": [{"name": "Trap", "transform": {")" + key + "\": " + value + "}}]}";
}

// A document nested 10,000 deep at the point marked @ in shape, and the error for it: the 65th
// opening bracket is where it goes too deep.
BrokenContent TooDeep(const char* what, const std::string& shape, const std::string& open,
                      const std::string& close) {
  std::string deep;
  for (int i = 0; i < 10000; ++i) deep += open;
  for (int i = 0; i < 10000; ++i) deep += close;
  // shape must hold an @. Without one, find gives npos, npos + 1 wraps to 0, and the whole shape
  // would appear twice.
  size_t at = shape.find('@');
  std::string text = shape.substr(0, at) + deep + shape.substr(at + 1);
  size_t depth = 0, line = 1, column = 0;
  for (size_t i = 0; i < text.size() && depth <= 64; ++i) {
    ++column;
    // Columns count from 1: the line break sets 0, and the next character raises it to 1 before it
    // is looked at.
    if (text[i] == '\n') ++line, column = 0;
    if (text[i] == '[' || text[i] == '{') ++depth;
    if (text[i] == ']' || text[i] == '}') --depth;
  }
  return {what, text,
          kFile + "malformed JSON: nested deeper than 64 arrays and objects at line " +
              std::to_string(line) + ", column " + std::to_string(column)};
}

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
        BrokenContent{"RequiredReferenceLeftOut", LevelWithSaw(R"({"type": "Puller"})"),
                      kFile + "Trap/Saw: Puller.pulled: required reference is empty"},
        BrokenContent{"RequiredReferenceNull",
                      LevelWithSaw(R"({"type": "Puller", "pulled": null, "helper": null})"),
                      kFile + "Trap/Saw: Puller.pulled: required reference is empty"},
        BrokenContent{"RequiredReferenceDangling",
                      LevelWithSaw(R"({"type": "Puller", "pulled": "Trap/Gone"})"),
                      kFile + "Trap/Saw: Puller.pulled: no object at \"Trap/Gone\""},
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
        BrokenContent{"MissingFile", "", kFile + "cannot read the file"},
        // Out of a field's type or of what the physics world can take.
        BrokenContent{"IntBeyondItsType",
                      LevelWithSaw(R"({"type": "Everything", "count": 2147483648})"),
                      kFile + "Trap/Saw: Everything.count: expected a whole number from "
                              "-2147483648 to 2147483647"},
        BrokenContent{"IntFarBeyondItsType",
                      LevelWithSaw(R"({"type": "Everything", "steps": [1, -1e300]})"),
                      kFile + "Trap/Saw: Everything.steps: expected a whole number from "
                              "-2147483648 to 2147483647"},
        BrokenContent{"EnumNumberBeyondInt",
                      LevelWithSaw(R"({"type": "Everything", "kind": 4294967307})"),
                      kFile + "Trap/Saw: Everything.kind: expected a whole number from "
                              "-2147483648 to 2147483647"},
        BrokenContent{"InfiniteFloat", LevelWithSaw(R"({"type": "SawEffect", "speed": -1e999})"),
                      kFile + "malformed JSON: number overflow parsing '-1e999'"},
        BrokenContent{"FloatBeyondItsType",
                      LevelWithSaw(R"({"type": "Everything", "offset": [1, 1e39]})"),
                      kFile + "Trap/Saw: Everything.offset: number out of the float range "
                              "(magnitude above 3.4e38)"},
        BrokenContent{"ColourOutOfRange",
                      LevelWithSaw(R"({"type": "Everything", "tint": [5, -3, 1e30]})"),
                      kFile + "Trap/Saw: Everything.tint: expected colour channels from 0 to 1"},
        BrokenContent{"ScaleBeyondFloat", TrapPlacedAt("scale", "[1e39, 1]"),
                      kFile + "Trap: transform.scale: number out of the float range (magnitude "
                              "above 3.4e38)"},
        BrokenContent{"ScaleHuge", TrapPlacedAt("scale", "[1, 1e30]"),
                      kFile + "Trap: transform.scale: expected each scale to be 0 or of a size "
                              "from 0.0001 to 10000"},
        BrokenContent{"ScaleTiny", TrapPlacedAt("scale", "[1, -1e-9]"),
                      kFile + "Trap: transform.scale: expected each scale to be 0 or of a size "
                              "from 0.0001 to 10000"},
        BrokenContent{"PositionFar", TrapPlacedAt("position", "[1e30, 0]"),
                      kFile + "Trap: transform.position: expected coordinates from -100000 to "
                              "100000 units"},
        BrokenContent{"RotationHuge", TrapPlacedAt("rotation", "[0, 0, 1e30]"),
                      kFile + "Trap: transform.rotation: expected angles from -3600 to 3600 "
                              "degrees"},
        // Refused before anything walks the tree.
        TooDeep("DeepFieldValue", LevelWithSaw(R"({"type": "Everything", "steps": @})"), "[", "]"),
        TooDeep("DeepChildren", R"({"children": [@]})", R"({"children": [)", "]}"),
        BrokenContent{"DuplicateKey",
                      "{\"children\": [{\"name\": \"Trap\",\n  \"name\": \"Trap2\"}]}",
                      kFile + "malformed JSON: duplicate key \"name\" at line 2, column 3"},
        BrokenContent{"DuplicateKeySpelledTwoWays",
                      LevelWithSaw(R"({"type": "SawEffect", "speed": 1, "sp\u0065ed": 2})"),
                      kFile + "malformed JSON: duplicate key \"speed\" at line 3, column 81"}),
    [](const ::testing::TestParamInfo<BrokenContent>& p) { return std::string(p.param.what); });

}  // namespace
}  // namespace eng::test

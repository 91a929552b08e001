/*
 * Checks that the editor finds pieces reaching off the screen and words them as levelgen does. A
 * source text becomes a room, then the level's template JSON, which RoomOffScreen measures against
 * the edges read from the main scene and the art sizes SvgSize supplies. An empty answer means
 * that everything fits.
 */
#include "ui/editor/room/room_onscreen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>

#include "engine/io/resources.h"
#include "ui/editor/room/room_source.h"
#include "ui/editor/room/room_template.h"

namespace {

using eng::Json;

// The art's size as levelgen takes it: the width and height its SVG declares, 100 px a unit.
bool SvgSize(const std::string& art, eng::Vec2& size) {
  static std::map<std::string, eng::Vec2> known;
  // Only sizes that were found are remembered; art that failed is read again on the next call.
  if (auto found = known.find(art); found != known.end()) return (size = found->second), true;
  const std::string head =
      eng::Resources::ReadFile("content/" + art + ".svg").value_or("").substr(0, 400);
  std::smatch w, h;
  // The backslash before the closing quote keeps the raw string from ending at the bracket and
  // quote there; the pattern still matches a plain quote. Only bare numbers match, so a width with
  // a unit such as px gives false, as does a missing file.
  if (!std::regex_search(head, w, std::regex(R"(\bwidth="([\d.]+)\")")) ||
      !std::regex_search(head, h, std::regex(R"(\bheight="([\d.]+)\")"))) {
    return false;
  }
  size = known[art] = {std::stof(w[1]) / 100, std::stof(h[1]) / 100};
  return true;
}

class RoomOnScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    // A fatal failure here makes gtest skip the test body, so no check runs against an unfilled
    // layout.
    ASSERT_TRUE(RoomScreenLayout::FromScene(
        Json::parse(eng::Resources::ReadFile("content/Main.json").value_or("")), layout, error))
        << error;
  }
  std::string Check(const std::string& source) {
    Room room;
    std::string error;
    EXPECT_TRUE(RoomFromSource(source, "lv", room, error)) << error;
    return RoomOffScreen("lv", RoomTemplateJson(room, "lv"), layout, SvgSize);
  }
  RoomScreenLayout layout;
};

// levelgen passes every shipped level; so does the editor's check of the same rooms.
TEST_F(RoomOnScreen, EveryShippedLevelFits) {
  // Both folders are named because directory_iterator does not go into subfolders.
  for (const char* folder : {"content/levels", "content/levels/special"}) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      if (entry.path().extension() != ".json") continue;
      SCOPED_TRACE(entry.path().string());
      EXPECT_EQ(Check(eng::Resources::ReadFile(entry.path().string()).value_or("")), "");
    }
  }
}

// The lines are levelgen's own (tools/levelgen/onscreen_check.py said these of the same rooms).
TEST_F(RoomOnScreen, APiecePastAnEdgeIsTheLineLevelgenWrites) {
  const std::string base =
      R"("shoulder": [0, -6.6], "hand": [0, -5.4], "solution": [[0, -5.4], [0, 3]], )";
  const std::string gem = R"("targets": [{"at": [0, 3]}])";
  struct Case {
    std::string pieces, line;
  };
  // The overshoot is the piece's far side less the edge. The wall at height 7.9 is 0.6 high, so
  // its top is at 7.9 + 0.3 = 8.2, which is 0.20 past the edge at 8.00.
  const Case cases[] = {
      {gem + R"(, "traps": [{"kind": "saw", "at": [4.2, 0]}])",
       "lv: Traps/Saw1/Open reaches 0.34 units past the screen's right edge (right edge at 4.50, "
       "9:16); "
       "move it into the play area"},
      {gem + R"(, "walls": [{"at": [0, 7.9], "size": [2, 0.6]}])",
       "lv: Walls/Wall1 reaches 0.20 units past the top edge, under the progress strip (top edge "
       "at 8.00, "
       "9:16); move it into the play area"},
      {R"("targets": [{"at": [-4.3, 2]}])",
       "lv: Targets/Gem1/target reaches 0.15 units past the screen's left edge (left edge at 4.50, "
       "9:16); "
       "move it into the play area"},
      // A shuttle's far end is a point, not a picture: levelgen lets it be.
      {gem + R"(, "hazards": [{"kind": "shuttle", "at": [0, -1], "to": [0, -7.9]}])", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pieces);
    EXPECT_EQ(Check("{" + base + c.pieces + "}"), c.line);
  }
}

}  // namespace

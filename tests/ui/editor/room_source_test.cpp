/*
 * Tests the pair RoomFromSource, which turns level JSON into a Room or a one-line error, and
 * RoomToSource, which turns a Room back into text. Shipped files are read, written and read again,
 * and the two rooms are compared; a small hand-written source then pins the exact text written. A
 * table of faulty sources pins the refusals down to their wording. The shipped files are found by
 * relative paths, so the tests must run from the directory that holds content.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/io/resources.h"
#include "ui/editor/room/room_source.h"

namespace {

// The paths come in whatever order the file system yields. A missing folder makes
// directory_iterator throw rather than give an empty list.
std::vector<std::filesystem::path> ShippedSources() {
  std::vector<std::filesystem::path> out;
  // directory_iterator does not descend, so the special folder is named on its own. Listing
  // content/levels also yields the entry special itself, which the extension check drops.
  for (const char* folder : {"content/levels", "content/levels/special"}) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      if (entry.path().extension() == ".json") out.push_back(entry.path());
    }
  }
  return out;
}

// Every shipped source is a room, and the room written out reads back as the same room: the
// editor can open any level and save it without losing a piece, a field or a designer's note.
TEST(RoomSource, EveryShippedSourceReadsAndWritesBackTheSame) {
  const auto sources = ShippedSources();
  // Without this floor, a nearly empty folder would leave the loop little or nothing to check and
  // the test would still pass.
  ASSERT_GT(sources.size(), 200u);
  for (const auto& path : sources) {
    SCOPED_TRACE(path.string());
    Room room, again;
    std::string error;
    // ASSERT ends the whole test at the first file refused, so one bad file hides the state of
    // those after it.
    ASSERT_TRUE(RoomFromSource(eng::Resources::ReadFile(path.string()).value_or(""), path.string(),
                               room, error))
        << error;
    ASSERT_TRUE(RoomFromSource(RoomToSource(room), "again", again, error)) << error;
    // Rooms are compared, not texts, so a shipped file may differ from the written form in
    // spacing, number format or spelled-out defaults. The second read went under another name, so
    // equality must not depend on the name passed in.
    EXPECT_EQ(again, room);
  }
}

// The target gives no kind, reads as a gem and is written with that kind spelled out. Number
// formats differ by place: the hand's 0 comes back as 0.0, while a piece's [0, 3] stays [0,3]. A
// solution point has a third number only where it holds, as in [0.0,1.0,0.5].
TEST(RoomSource, WritesKindsIntoTheirListsWithDefaultsLeftOut) {
  Room room;
  std::string error;
  ASSERT_TRUE(RoomFromSource(R"({"shoulder": [0, -6.6], "hand": [0, -5.4],
      "targets": [{"at": [0, 3]}], "traps": [{"kind": "saw", "at": [1, 1], "size": 1}],
      "hazards": [{"kind": "watcher", "at": [2, 2]}], "solution": [[0, -5.4], [0, 1, 0.5], [0, 3]]})",
                             "lv", room, error))
      << error;
  // Stops here on a wrong count, since the next lines index the third piece.
  ASSERT_EQ(room.pieces.size(), 3u);
  EXPECT_STREQ(room.pieces[2].kind->name, "figure");
  // The source sets no speed, so 3 is the default; the text expected below leaves it out.
  EXPECT_EQ(room.pieces[2].Get("speed"), 3.0);
  EXPECT_EQ(RoomToSource(room),
            "{\n"
            " \"shoulder\": [0.0,-6.6],\n"
            " \"hand\": [0.0,-5.4],\n"
            " \"targets\": [{\"kind\":\"gem\",\"at\":[0,3]}],\n"
            " \"traps\": [{\"kind\":\"saw\",\"at\":[1,1],\"size\":1}],\n"
            " \"hazards\": [{\"kind\":\"watcher\",\"at\":[2,2]}],\n"
            " \"solution\": [[0.0,-5.4],[0.0,1.0,0.5],[0.0,3.0]]\n"
            "}\n");
}

// What a broken source says: one line naming the file and the key, as levelgen's would.
TEST(RoomSource, RefusesBrokenSourcesWithOneLine) {
  // Ends in a comma, so a case must follow it with more keys, either gem or targets of its own.
  // gem has no trailing comma, so what comes after it starts with one.
  const std::string base = R"("shoulder": [0, -6.6], "hand": [0, -5.4], )";
  const std::string gem = R"("targets": [{"at": [0, 3]}])";
  struct Case {
    std::string body;
    std::string line;
  };
  // Places in a message count from 0, but numbers that refer to bombs or targets count from 1:
  // with one target, "target": 2 is refused with the range 1 to 1, and a lone bomb whose chain is
  // [1] names itself. Faults across a whole list, such as two ropes on target 1, carry no index.
  // The tail of the first message is the JSON parser's own wording, so changing the parser can
  // change it.
  const Case cases[] = {
      {"{",
       "lv: malformed JSON: parse error at line 1, column 2: syntax error while parsing object key "
       "- "
       "unexpected end of input; expected string literal"},
      {"[]", "lv: .: expected an object"},
      {"{" + base + gem + R"(, "colour": 1})", "lv: colour: unknown key"},
      {R"({"hand": [0, -5.4], )" + gem + "}", "lv: shoulder: expected [x, y]"},
      {"{" + base + R"("targets": [{"kind": "decoy", "at": [0, 3]}]})",
       "lv: targets: a level needs at least one target that is not a decoy"},
      {"{" + base + R"("targets": [{"kind": "ruby", "at": [0, 3]}]})",
       "lv: targets[0].kind: no targets entry of kind \"ruby\""},
      {"{" + base + gem + R"(, "walls": [{"at": [0, 0], "size": [1, 0]}]})",
       "lv: walls[0].size: expected a positive width and height"},
      {"{" + base + gem + R"(, "walls": [{"at": [0, 0]}]})", "lv: walls[0].size: a wall needs it"},
      {"{" + base + gem + R"(, "walls": [{"at": [0, 0], "size": [1, 1], "spin": 3}]})",
       "lv: walls[0].spin: unknown key"},
      {"{" + base + gem + R"(, "traps": [{"kind": "saw", "at": [0, 0], "tag": "Player3"}]})",
       "lv: traps[0].tag: expected one of \"Player\", \"Player2\""},
      {"{" + base + gem + R"(, "pickups": [[0, 1]]})",
       "lv: pickups: pickups need a collector target"},
      {"{" + base +
           R"("targets": [{"kind": "collector", "at": [0, 3], "quota": 2}], "pickups": [[0, 1]]})",
       "lv: pickups: fewer pickups than the collector's quota"},
      {"{" + base +
           R"("targets": [{"kind": "collector", "at": [0, 3], "quota": 1.5}], "pickups": [[0, 1]]})",
       "lv: targets[0].quota: expected a whole number of at least 1"},
      {"{" + base + gem + R"(, "bombs": [{"at": [0, 0], "chain": [1]}]})",
       "lv: bombs[0].chain: expected numbers of other bombs, 1 to 1"},
      {"{" + base + gem +
           R"(, "hazards": [{"kind": "slider", "at": [0, 0], "from": [[0, 0]], "to": []}]})",
       "lv: hazards[0].to: expected a list of 1 to 200 points"},
      {"{" + base + gem +
           R"(, "hazards": [{"kind": "slider", "at": [0, 0], "from": [[0, 0]], "to": [[1, 1], [2, 2]]}]})",
       "lv: hazards[0].to: a slider needs one \"to\" point for each \"from\" point"},
      {"{" + base + gem +
           R"(, "hazards": [{"kind": "piranha", "at": [0, 0], "top": 1, "bottom": 2, "water": 3}]})",
       "lv: hazards[0].water: the water line lies between the bottom and the top"},
      {"{" + base + gem + R"(, "hazards": [{"kind": "laser", "at": [0, 900]}]})",
       "lv: hazards[0].at: expected [x, y] in the room"},
      {"{" + base + gem + R"(, "watcher": {"layers": ["wall"]}})",
       "lv: watcher.layers: expected a list of \"trap\", \"armTrap\""},
      {"{" + base + gem + R"(, "theme": "mars"})",
       "lv: theme: expected one of the themes (day, night, dusk, forest, ice, lava, candy)"},
      {"{" + base + gem + R"(, "solution": [[0, 0, -1], [0, 3]]})",
       "lv: solution[0][2]: a hold cannot be negative"},
      {"{" + base + gem + R"(, "ropes": [{"anchor": [1, 1], "at": [1, 1]}]})",
       "lv: ropes[0].anchor: the anchor and what hangs from it cannot be at one point"},
      {"{" + base + gem + R"(, "ropes": [{"anchor": [1, 1], "target": 2}]})",
       "lv: ropes[0].target: expected the number of a target, 1 to 1"},
      {"{" + base +
           R"("targets": [{"kind": "active", "at": [0, 3]}], "ropes": [{"anchor": [1, 1], "target": 1}]})",
       "lv: ropes[0].target: only a plain gem can hang on a rope"},
      {"{" + base + gem +
           R"(, "ropes": [{"anchor": [1, 1], "target": 1}, {"anchor": [2, 1], "target": 1}]})",
       "lv: ropes: a target can hang on one rope only"},
      {"{" + base + gem + R"(, "gliders": [{"from": [0, 0], "to": [1, 0], "size": [1, 1]}]})",
       "lv: gliders[0].kind: no gliders entry of kind \"\""},
      {"{" + base + gem +
           R"(, "gliders": [{"kind": "gate", "from": [0, 0], "to": [1, 0], "size": [1, 1], "delay": -1}]})",
       "lv: gliders[0].delay: expected seconds, 0 or more"},
      {"{" + base + gem +
           R"(, "gliders": [{"kind": "gate", "from": [0, 0], "to": [1, 0], "size": [1, 1], "saw": true}]})",
       "lv: gliders[0].saw: unknown key"},
      {"{" + base + gem + R"(, "drops": [{"at": [0, 0], "gravity": 0}]})",
       "lv: drops[0].gravity: expected a positive number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    Room room;
    // A marker no case supplies: if a refused read had already written its theme into the caller's
    // room, the last check would show it.
    room.theme = "untouched";
    std::string error;
    // EXPECT rather than ASSERT lets the remaining cases run after a failure, with the traced body
    // telling which one failed.
    EXPECT_FALSE(RoomFromSource(c.body, "lv", room, error));
    EXPECT_EQ(error, c.line);
    EXPECT_EQ(room.theme, "untouched");
  }
}

}  // namespace

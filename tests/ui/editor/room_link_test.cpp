/*
 * Checks that a room survives being packed into link text and read back, and that damaged text is
 * refused with one exact line. Rooms come either from level source through FromSource, or as
 * hand-written bytes that RoomBytes and Packed wrap the way the writer would, so one byte can be
 * wrong while the rest holds. Reading undoes the packing in order: base64url, a version byte,
 * deflated bytes, then the room's own fields and the level tools' check. A bad case therefore has
 * to be sound in the earlier layers to reach the one it tests.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/core/log.h"
#include "ui/editor/room/room_bytes.h"
#include "ui/editor/room/room_link.h"
#include "ui/editor/room/room_source.h"

namespace {

Room FromSource(const std::string& text) {
  Room room;
  std::string error;
  // EXPECT rather than ASSERT, because gtest's ASSERT macros cannot be used in a function that
  // returns a value. A source that fails to parse is reported here and the test still goes on with
  // the room as it stands.
  EXPECT_TRUE(RoomFromSource(text, "test", room, error)) << error;
  return room;
}

// Every piece kind with every field set, and the room's settings away from their defaults.
Room EveryKind() {
  return FromSource(
      R"({"theme": "lava", "shoulder": [0.5, -6.6], "hand": [0.5, -5.4], "handAngle": 75,
    "status": [1, 4], "watcher": {"layers": ["armTrap"]},
    "targets": [{"kind": "gem", "at": [0, 3]}, {"kind": "active", "at": [1, 3]},
                {"kind": "collector", "at": [2, 3], "quota": 1}, {"kind": "decoy", "at": [3, 3]}],
    "pickups": [[0.25, 0.75]],
    "walls": [{"at": [-1, 0], "size": [2.5, 0.6], "angle": 30}],
    "traps": [{"kind": "saw", "at": [1, 1], "tag": "Player2", "cutsArm": true, "angle": -15, "size": 0.7},
              {"kind": "spikes", "at": [-1, 1]}],
    "hazards": [{"kind": "beacon", "at": [0, 0], "speed": 0.5, "size": 1.2},
                {"kind": "slider", "at": [0, 1], "speed": 0.6, "reach": 1, "from": [[0, 1]], "to": [[2, 1]]},
                {"kind": "alarm", "at": [0, 2], "size": 0.9}, {"kind": "dropper", "at": [0, 3], "size": 1.1},
                {"kind": "plate", "at": [0, 4], "delayShow": 0.2, "delayOff": 0.7, "spikes": [[1, 4], [2, 4]]},
                {"kind": "laser", "at": [0, 5], "speed": 2, "length": 2.5, "angle": 90},
                {"kind": "thorn", "at": [1, 0], "speed": 1, "grown": 0.8, "start": 0.25},
                {"kind": "watcher", "at": [1, 2], "speed": 2.5},
                {"kind": "flames", "at": [1, 3], "speed": 0.9, "vents": [[1, 3.5]]},
                {"kind": "piranha", "at": [1, 4], "top": 2, "bottom": -3, "water": -1, "width": 2,
                 "delay": 0.4, "moveSpeed": 2.5},
                {"kind": "shuttle", "at": [1, 5], "to": [3, 5], "speed": 1.5, "pause": 0.3, "spin": true,
                 "mirror": false, "signal": false}],
    "posts": [{"at": [2, 0], "size": 0.4}],
    "bombs": [{"at": [2, 1], "chain": [2], "blast": 1.5}, {"at": [2, 2]}],
    "fists": [{"at": [2, 3], "size": [1, 2], "rest": [3, 3], "reach": [2.5, 3]}],
    "snowGuns": [{"at": [2, 4], "size": [1, 1], "gun": [3, 4], "snow": [2.5, 4], "scale": 1.4}],
    "lamps": [{"lamps": [[-2, 5], [-1, 5]], "zone": [-1.5, 4], "size": [2, 1], "delay": 2}],
    "smoke": [{"at": [-2, 0], "size": [1, 1], "zone": [-2, -1], "zoneSize": [1, 0.5],
               "more": [{"at": [-3, -1], "size": [0.5, 0.5]}], "reverse": true, "DaoChieu": true,
               "duration": 2, "start": 3}],
    "ropes": [{"anchor": [-3, 5], "at": [-2, 5], "size": 0.8, "ignoreCasts": true, "thickness": 0.1},
              {"anchor": [-1, 3], "target": 1}],
    "gliders": [{"kind": "gate", "from": [-3, 2], "to": [-1, 2], "size": [1.5, 0.5], "duration": 1.5,
                 "delay": 0.5, "loop": false},
                {"kind": "platform", "from": [-3, 1], "to": [-1, 1], "size": [1, 0.5], "saw": true}],
    "drops": [{"at": [3, 6], "size": 0.7, "gravity": 0.5}],
    "solution": [[0.5, -5.4], [0.5, 1, 1.25], [0, 3]]})");
}

TEST(RoomLink, EveryKindAndSettingSurvivesTheLink) {
  const Room room = EveryKind();
  // Adding a kind to the table fails here until EveryKind gets a piece of it.
  ASSERT_EQ(room.pieces.size(), RoomPieceKinds().size() + 1);  // two bombs
  Room back;
  std::string error;
  // The bare text, the fragment and a whole address must all read alike. The same room is filled
  // again for each prefix, so a reader that added pieces instead of replacing them would fail at
  // the second.
  for (const char* prefix : {"", "#room=", "https://play.example/#room="}) {
    ASSERT_TRUE(RoomFromLink(std::string(prefix) + RoomToLink(room), back, error)) << error;
    EXPECT_EQ(back, room);
  }
}

// Links keep hundredths: a value between them comes back rounded, never refused or shifted.
TEST(RoomLink, NumbersComeBackInHundredths) {
  Room room = FromSource(R"({"shoulder": [0, -6.6], "hand": [0, -5.4],
      "targets": [{"at": [0.123, -3.456]}]})");
  Room back;
  std::string error;
  ASSERT_TRUE(RoomFromLink(RoomToLink(room), back, error)) << error;
  // Rounding goes to the nearest hundredth, not towards zero: 0.123 is 12.3 hundredths and gives
  // 0.12, while -3.456 is -345.6 and gives -3.46.
  EXPECT_EQ(back.pieces[0].Get("at"), eng::Json::array({0.12, -3.46}));
}

// A room of fifty pieces as an editor makes them (on the 0.1 grid, most fields at their
// defaults, some changed) fits a link a chat message can carry.
TEST(RoomLink, FiftyPieceRoomUnderAThousandCharacters) {
  Room room =
      FromSource(R"({"shoulder": [0, -6.6], "hand": [0, -5.4], "targets": [{"at": [0, 4.5]}],
      "solution": [[0, -5.4], [-3.1, 0.2], [-2.7, 5.1, 1.5], [0, 4.5]]})");
  const char* kinds[] = {"wall", "saw",   "spikes", "post",  "beacon",
                         "bomb", "decoy", "laser",  "thorn", "wall"};
  // The fixed seed gives the same room, and so the same link length, on every run. The
  // multiplication wraps in unsigned arithmetic, and next takes the upper bits because the low
  // bits of such a generator repeat quickly.
  uint32_t seed = 12345;
  auto next = [&](int range) {
    seed = seed * 1103515245 + 12345;
    return static_cast<int>((seed >> 16) % static_cast<uint32_t>(range));
  };
  while (room.pieces.size() < 50) {
    RoomPiece piece;
    piece.kind = RoomPieceKindNamed(kinds[room.pieces.size() % 10]);
    // Positions run from -4.0 to 3.9 across and from -6.0 to 5.9 up. Changing the number or order
    // of the next calls changes every piece after it, and with that the length measured below.
    piece.fields["at"] = eng::Json::array({(next(80) - 40) / 10.0, (next(120) - 60) / 10.0});
    if (std::string(piece.kind->name) == "wall") {
      // The added 2 keeps both sides at 0.2 or more, since a size of zero could be drawn
      // otherwise.
      piece.fields["size"] = eng::Json::array({(next(40) + 2) / 10.0, (next(10) + 2) / 10.0});
      if (next(3) == 0) piece.fields["angle"] = next(8) * 15;
    }
    if (std::string(piece.kind->name) == "saw") piece.fields["size"] = (next(6) + 5) / 10.0;
    if (std::string(piece.kind->name) == "laser") piece.fields["length"] = (next(30) + 10) / 10.0;
    room.pieces.push_back(piece);
  }
  // Reading a link also applies the level tools' rules, so a bad generated room is caught here and
  // not mistaken for a fault in the link.
  ASSERT_EQ(CheckRoom(room), "");
  const std::string link = RoomToLink(room);
  EXPECT_LT(link.size(), 1000u) << link;
  std::cout << "fifty-piece link: " << link.size() << " characters\n";
  Room back;
  std::string error;
  ASSERT_TRUE(RoomFromLink(link, back, error)) << error;
  EXPECT_EQ(back, room);
}

// A link made of these bytes as the writer would have packed them.
std::string Packed(const std::vector<uint8_t>& room, uint8_t version = kRoomLinkVersion) {
  // The version byte stays outside the deflated part, so a reader can name a newer format without
  // unpacking it.
  std::vector<uint8_t> bytes = {version};
  const std::vector<uint8_t> packed = Deflate(room);
  bytes.insert(bytes.end(), packed.begin(), packed.end());
  return Base64UrlEncode(bytes);
}

// The bytes of the smallest room: no settings, shoulder and hand, then `pieces`.
std::vector<uint8_t> RoomBytes(std::vector<uint8_t> pieces) {
  RoomByteWriter w;
  w.Byte(0);
  // Coordinates travel as whole hundredths, x before y: -660 is the shoulder's -6.6 and -540 the
  // hand's -5.4.
  for (int64_t v : {0, -660, 0, -540}) w.Signed(v);
  // The bytes go in raw so that a case can break them. They start with the number of pieces; a
  // piece is its kind, a mask of the fields it sets, then their values. So 1, gem, 1, 0, 0 is one
  // gem with only the first field, its position, at (0, 0).
  for (uint8_t b : pieces) w.Byte(b);
  return w.bytes();
}

TEST(RoomLink, RefusesBadLinksWithOneLine) {
  const uint8_t gem = 3, saw = 1, wall = 0;
  // Packed cannot make this case, as it deflates whole input. The cut is made before the version
  // byte goes in front, so only the deflated part is damaged and the version check still passes.
  std::vector<uint8_t> truncated = Deflate(RoomBytes({1, gem, 1, 0, 0}));
  truncated.resize(truncated.size() / 2);
  truncated.insert(truncated.begin(), kRoomLinkVersion);
  struct Case {
    const char* what;
    std::string link;
    std::string line;
  };
  // The base64url cases turn on its rules. The characters + and / belong to plain base64 only.
  // Five characters leave one over after a group of four, and its 6 bits cannot fill a byte. Two
  // characters carry 12 bits for one byte, so the last 4 must be zero: AQ ends in 0000, but AR
  // ends in 0001 and would otherwise be a second spelling of the same byte. In the mask cases, 3
  // sets the first two fields and 5 the first and third.
  const Case cases[] = {
      {"empty", "", "room link: empty"},
      {"key without a room",
       "https://play.example/#room=", "room link: not a room (its text is not base64url)"},
      {"outside the alphabet", "#room=AQ+/", "room link: not a room (its text is not base64url)"},
      {"a length no encoding has", "#room=AQIDB",
       "room link: not a room (its text is not base64url)"},
      {"spare bits set", "#room=AR", "room link: not a room (its text is not base64url)"},
      {"too long", "#room=" + std::string(kRoomLinkMaxChars + 4, 'A'),
       "room link: longer than any room's link"},
      {"a newer format", Packed(RoomBytes({0}), 2),
       "room link: made by a newer game (format 2; this game reads 1)"},
      {"cut short", Base64UrlEncode(truncated), "room link: damaged (the room does not unpack)"},
      {"not deflate", Base64UrlEncode({kRoomLinkVersion, 0xff, 0xff, 0xff}),
       "room link: damaged (the room does not unpack)"},
      {"unpacks past any room", Packed(std::vector<uint8_t>(kRoomLinkMaxBytes + 1, 0)),
       "room link: damaged (the room does not unpack)"},
      {"no bytes at all", Packed({}), "room link: the room ends too early"},
      {"unknown settings", Packed({0x80}), "room link: unknown settings"},
      {"a piece cut off", Packed(RoomBytes({1, gem, 1, 0})), "room link: the room ends too early"},
      {"a varint that never ends",
       Packed(RoomBytes({0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff})),
       "room link: the room ends too early"},
      {"bytes after the room", Packed(RoomBytes({1, gem, 1, 0, 0, 7})),
       "room link: bytes past the end of the room"},
      {"too many pieces", Packed(RoomBytes({0xff, 0x7f})),
       "room link: a list longer than any room has"},
      {"a kind no game has", Packed(RoomBytes({1, 120, 0})), "room link: a piece of no known kind"},
      {"a field the kind lacks", Packed(RoomBytes({1, gem, 3, 0, 0})),
       "room link: a field the piece does not have"},
      {"a choice out of range", Packed(RoomBytes({2, gem, 1, 0, 0, saw, 3, 0, 0, 9})),
       "room link: a choice out of range"},
      {"a flag neither way", Packed(RoomBytes({2, gem, 1, 0, 0, saw, 5, 0, 0, 2})),
       "room link: a flag that is neither true nor false"},
      {"a number past any room", Packed(RoomBytes({1, gem, 1, 0xff, 0xff, 0xff, 0xff, 0x7f, 0})),
       "room link: a number out of range"},
      {"a room the level tools refuse", Packed(RoomBytes({1, wall, 1, 0, 0})),
       "room link: walls[0].size: a wall needs it"},
      {"no target", Packed(RoomBytes({0})),
       "room link: targets: a level needs at least one target that is not a decoy"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Room room;
    // A marker to show that a refused link leaves the caller's room as it was, even when the fault
    // is found late in the bytes.
    room.theme = "untouched";
    std::string error;
    EXPECT_FALSE(RoomFromLink(c.link, room, error));
    EXPECT_EQ(error, c.line);
    EXPECT_EQ(room.theme, "untouched");
  }
  // The bytes the cases are built on do make a room once the fault is taken out.
  Room room;
  std::string error;
  EXPECT_TRUE(RoomFromLink(Packed(RoomBytes({1, gem, 1, 0, 0})), room, error)) << error;
}

TEST(RoomLink, LoadingABadLinkLogsOneErrorLineAndNoRoom) {
  std::vector<std::string> lines;
  eng::Log::SetStderr(false);
  // The sink holds a reference to lines, so it has to be removed before this test returns. The
  // checks in between are EXPECTs for that reason: a failing ASSERT would return early and leave
  // it registered.
  const int sink = eng::Log::AddSink([&](eng::LogLevel level, const std::string& line) {
    if (level == eng::LogLevel::Error) lines.push_back(line);
  });
  EXPECT_FALSE(LoadRoomLink("#room=AQ+/").has_value());
  EXPECT_TRUE(LoadRoomLink("#room=" + RoomToLink(EveryKind())).has_value());
  eng::Log::RemoveSink(sink);
  // Compared after both loads, so this also shows that the good link logged no error.
  EXPECT_EQ(lines, std::vector<std::string>{"room link: not a room (its text is not base64url)"});
}

}  // namespace

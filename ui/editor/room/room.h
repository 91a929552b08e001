#pragma once
// A room: what the editor builds and what a level source holds, as a list of pieces.
//
// Every piece a level source can name has a kind (RoomPieceKind): the source's list it goes in
// ("walls", "traps", "hazards", "bombs", ...), the "kind" it carries there when the list mixes
// kinds, and the fields it takes with their types and defaults. A piece keeps its fields as the
// source writes them (a JSON object), with the defaults left out, so exporting it is copying.
// Both ways into a room, a level source and a share link, end in CheckRoom, so a link cannot
// hold anything a level source would refuse.

#include <optional>
#include <string>
#include <vector>

#include "engine/prefab/field_codec.h"

/// How a field of a piece is written in the source, and so how the editor edits it.
enum class RoomFieldType {
  Number,      ///< a number (world units, seconds, degrees or a scale)
  Height,      ///< a height in the room (world units), which moves with the piece
  Positive,    ///< a number above zero
  Point,       ///< [x, y] in world units
  Size,        ///< [w, h], both above zero
  Points,      ///< [[x, y], ...], at least one
  Flag,        ///< true / false
  Whole,       ///< a whole number of at least 1
  WholeList,   ///< [n, ...] of whole numbers of at least 1
  Choice,      ///< one of the field's choices, a string
  ChoiceList,  ///< a list of the field's choices, at least one
  Boxes,       ///< [{"at": [x, y], "size": [w, h]}, ...]
};

struct RoomFieldSpec {
  const char* name;
  RoomFieldType type;
  /// Must be in the source; when false, left out means the default.
  bool required = false;
  /// The value the level tools use when the field is left out (null: no default, none drawn).
  eng::Json fallback = nullptr;
  /// The allowed strings of a Choice or ChoiceList.
  std::vector<const char*> choices = {};
};

struct RoomPieceKind {
  /// The editor's and the link's name of the kind ("wall", "saw", "beacon", "bomb", ...).
  const char* name;
  /// The source's list the piece goes in ("walls", "traps", "hazards", "posts", ...).
  const char* list;
  /// The "kind" value written in the entry when the list mixes kinds; null otherwise.
  const char* sourceKind;
  /// The field the piece is placed by (its handle): "at" for most, "zone" for lamps.
  const char* anchor;
  std::vector<RoomFieldSpec> fields;

  const RoomFieldSpec* Field(const std::string& field) const;
};

/// Every kind, in the order of the palette and of the source's lists. A kind's index in this
/// table is its number in a share link, so new kinds go at the end.
const std::vector<RoomPieceKind>& RoomPieceKinds();
/// The kind of that name, or null.
const RoomPieceKind* RoomPieceKindNamed(const std::string& name);

struct RoomPiece {
  const RoomPieceKind* kind = nullptr;
  /// The fields as the source writes them; a field left out takes its default.
  eng::Json fields = eng::Json::object();

  /// The field's value, or its default when it is left out (null when it has neither).
  eng::Json Get(const std::string& field) const;
  /// The anchor's point (the piece's place in the room).
  std::pair<double, double> At() const;
  /// Moves the anchor and every other point field by (dx, dy), so the piece moves whole.
  void MoveBy(double dx, double dy);
  bool operator==(const RoomPiece& other) const {
    return kind == other.kind && fields == other.fields;
  }
};

/// One finger point of a path: where, and how many seconds it holds still there (if it does).
struct RoomPathPoint {
  double x = 0;
  double y = 0;
  std::optional<double> hold;
  bool operator==(const RoomPathPoint& other) const = default;
};

struct Room {
  static constexpr const char* kDefaultTheme = "day";
  static constexpr double kDefaultHandAngle = 90;

  /// The level's look: its background and its walls' material.
  std::string theme = kDefaultTheme;
  /// The shoulder, the arm's root.
  std::pair<double, double> shoulder{0, -6.6};
  /// Where the hand starts.
  std::pair<double, double> hand{0, -5.4};
  /// Degrees the hand points at the start.
  double handAngle = kDefaultHandAngle;
  /// The status indicator's place; left out, one unit above the first true target.
  std::optional<std::pair<double, double>> status;
  /// The arm watcher's layers ("trap", "armTrap"), when the room has the watcher.
  std::optional<std::vector<std::string>> watcher;
  /// The finger's winning path, starting on the hand, once one is known.
  std::vector<RoomPathPoint> solution;
  std::vector<RoomPiece> pieces;
  /// Keys of the source the editor does not edit (title, hint, tutorial, losses, checks, ...),
  /// kept as they were so a level opened and saved again loses nothing.
  eng::Json kept = eng::Json::object();

  bool operator==(const Room& other) const = default;
};

/// The most characters the editor lets a room's title have (the longest shipped title has 35).
constexpr size_t kRoomMaxTitleChars = 40;
/// The room's title, the source's "title" (a name for designers, and the shelf's label for
/// it); "" when it has none or the source holds something other than text there.
std::string RoomTitle(const Room& room);
/// Sets the title; "" takes "title" out of the source.
void SetRoomTitle(Room& room, const std::string& title);

/// The themes a room can wear (tools/levelgen/themes.py names the same).
const std::vector<const char*>& RoomThemes();

/// Limits that keep a hostile room (a link, a saved file) from costing more than a real one.
constexpr size_t kRoomMaxPieces = 400;
constexpr size_t kRoomMaxPathPoints = 200;
/// World units a point may lie from the room's middle; the view is 9 by 16.
constexpr double kRoomMaxCoordinate = 50;

/// Empty when the room is one the level tools accept; otherwise one line naming the key the
/// level source would hold it under ("walls[2].size: expected a positive width and height").
std::string CheckRoom(const Room& room);

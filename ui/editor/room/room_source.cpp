/*
 * Turns a room into level source text and back. Writing gathers the room into an object that
 * remembers key order, then prints it one key to a line. Reading fills a fresh room in three
 * steps, the header, the pieces and then CheckRoom, and stops at the first problem, which the
 * caller gets with the file's name in front. Keys that the editor does not edit travel through
 * Room's kept object, so opening and saving a room does not lose them.
 */
#include "ui/editor/room/room_source.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/prefab/json_text.h"

using eng::Json;

namespace {

using Ordered = nlohmann::ordered_json;

// The source's own key order (tools/levelgen/level_source.py, traps_b.py), so an exported room
// reads like the files beside it.
const std::vector<const char*> kPieceLists = {
    "targets", "pickups",  "walls", "traps", "hazards", "posts",   "bombs",
    "fists",   "snowGuns", "lamps", "smoke", "ropes",   "gliders", "drops"};
// Keys the editor keeps as they were without editing them.
const std::vector<const char*> kKeptKeys = {"title",      "design",   "robustness", "depth",
                                            "hint",       "tutorial", "checks",     "losses",
                                            "startAfter", "decides"};

bool Contains(const std::vector<const char*>& names, const std::string& name) {
  for (const char* n : names) {
    if (name == n) return true;
  }
  return false;
}

Ordered Point(const std::pair<double, double>& p) {
  return Ordered::array({p.first, p.second});
}

// The reverse of what ReadPieces does to an entry: a pickup is written as its bare point, any
// other piece as an object.
Ordered Entry(const RoomPiece& piece) {
  if (std::string(piece.kind->list) == "pickups") return Ordered(piece.Get("at"));
  Ordered entry = Ordered::object();
  if (piece.kind->sourceKind) entry["kind"] = piece.kind->sourceKind;
  // Follows the kind's field order, not the piece's, and writes just the fields the piece has; one
  // that the kind does not list is left out.
  for (const RoomFieldSpec& spec : piece.kind->fields) {
    auto found = piece.fields.find(spec.name);
    if (found != piece.fields.end()) entry[spec.name] = Ordered(*found);
  }
  return entry;
}

// Leaves out alone unless v is exactly two numbers.
bool ReadPoint(const Json& v, std::pair<double, double>& out) {
  if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return false;
  out = {v[0].get<double>(), v[1].get<double>()};
  return true;
}

// The kind of a list's entry, or "" with error set.
const RoomPieceKind* KindOf(const std::string& list, const Json& entry, std::string& error) {
  std::string sourceKind;
  // A rope's entry is told apart by its fields, not by a kind key: one with a target is a gemRope.
  // That is why ropes are matched on kind.name below.
  if (list == "ropes") sourceKind = entry.contains("target") ? "gemRope" : "rope";
  if (list == "targets" || list == "traps" || list == "hazards" || list == "gliders") {
    // A target without a kind is a gem. In the other three lists the name stays empty, which ends
    // in the error below unless that list has a kind with no sourceKind.
    Json kind = entry.contains("kind") ? entry["kind"] : Json(list == "targets" ? "gem" : "");
    if (!kind.is_string()) {
      error = "kind: expected the name of a kind";
      return nullptr;
    }
    sourceKind = kind.get<std::string>();
  }
  for (const RoomPieceKind& kind : RoomPieceKinds()) {
    if (list != kind.list) continue;
    // Lists that mix kinds name each entry's kind; the others hold one kind.
    if (list == "ropes" ? sourceKind == kind.name
                        : !kind.sourceKind || sourceKind == kind.sourceKind) {
      return &kind;
    }
  }
  // Starts with the key at fault, so that ReadPieces can put the entry before it: "traps[2].kind:
  // no traps entry of kind ...".
  error = "kind: no " + list + " entry of kind \"" + sourceKind + "\"";
  return nullptr;
}

// Pieces are added in the order of kPieceLists, whatever the order of keys in the file; within a
// list they keep their order.
bool ReadPieces(const Json& data, Room& room, std::string& error) {
  for (const char* list : kPieceLists) {
    if (!data.contains(list)) continue;
    const Json& entries = data[list];
    if (!entries.is_array()) {
      error = std::string(list) + ": expected a list";
      return false;
    }
    for (size_t i = 0; i < entries.size(); ++i) {
      const std::string key = eng::LogLine(list, "[", i, "]");
      Json entry = entries[i];
      // Wraps the bare point as {"at": point} so that pickups pass through the same steps as the
      // other lists.
      if (std::string(list) == "pickups") entry = Json{{"at", entry}};
      if (!entry.is_object()) {
        error = key + ": expected an object";
        return false;
      }
      std::string problem;
      RoomPiece piece;
      piece.kind = KindOf(list, entry, problem);
      if (!piece.kind) {
        error = key + "." + problem;
        return false;
      }
      // The kind now lives in piece.kind, and Entry writes it again from there; left in, it would
      // be held as a field as well.
      entry.erase("kind");
      piece.fields = entry;
      room.pieces.push_back(std::move(piece));
    }
  }
  return true;
}

bool ReadHeader(const Json& data, Room& room, std::string& error) {
  // Unknown keys are refused rather than skipped: nothing would store them, so the next save would
  // drop them without a word.
  for (auto& [key, value] : data.items()) {
    if (!Contains(kPieceLists, key) && !Contains(kKeptKeys, key) && key != "theme" &&
        key != "shoulder" && key != "hand" && key != "handAngle" && key != "status" &&
        key != "watcher" && key != "solution") {
      error = key + ": unknown key";
      return false;
    }
    if (Contains(kKeptKeys, key)) room.kept[key] = value;
  }
  if (data.contains("theme")) {
    if (!data["theme"].is_string()) return (error = "theme: expected the name of a theme"), false;
    room.theme = data["theme"].get<std::string>();
  }
  // These two are the keys a source cannot do without; the others read here may be missing.
  for (auto [name, point] :
       {std::pair{"shoulder", &room.shoulder}, std::pair{"hand", &room.hand}}) {
    if (!data.contains(name) || !ReadPoint(data[name], *point))
      return (error = std::string(name) + ": expected [x, y]"), false;
  }
  if (data.contains("handAngle")) {
    if (!data["handAngle"].is_number()) return (error = "handAngle: expected a number"), false;
    room.handAngle = data["handAngle"].get<double>();
  }
  if (data.contains("status")) {
    std::pair<double, double> status;
    if (!ReadPoint(data["status"], status)) return (error = "status: expected [x, y]"), false;
    room.status = status;
  }
  if (data.contains("watcher")) {
    const Json& watcher = data["watcher"];
    if (!watcher.is_object() || watcher.size() > 1 ||
        (watcher.size() == 1 && !watcher.contains("layers"))) {
      return (error = "watcher: expected {\"layers\": [...]}"), false;
    }
    // Used when the watcher is {}. An explicit empty list of layers stays empty, and a source
    // without a watcher leaves room.watcher unset.
    std::vector<std::string> layers = {"trap", "armTrap"};
    if (watcher.contains("layers")) {
      layers.clear();
      if (!watcher["layers"].is_array())
        return (error = "watcher.layers: expected a list of layer names"), false;
      for (const Json& l : watcher["layers"]) {
        if (!l.is_string())
          return (error = "watcher.layers: expected a list of layer names"), false;
        layers.push_back(l.get<std::string>());
      }
    }
    room.watcher = layers;
  }
  if (data.contains("solution")) {
    const Json& path = data["solution"];
    if (!path.is_array()) return (error = "solution: expected a list of points"), false;
    for (size_t i = 0; i < path.size(); ++i) {
      const Json& p = path[i];
      RoomPathPoint point;
      std::pair<double, double> at;
      // [1, 2, 0.5] is a point with a hold of 0.5. Three items whose last is not a number are
      // passed on whole and fail in ReadPoint by their size.
      const bool held = p.is_array() && p.size() == 3 && p[2].is_number();
      if (!ReadPoint(held ? Json::array({p[0], p[1]}) : p, at)) {
        return (error = eng::LogLine("solution[", i, "]: expected [x, y] or [x, y, s]")), false;
      }
      point.x = at.first;
      point.y = at.second;
      if (held) point.hold = p[2].get<double>();
      room.solution.push_back(point);
    }
  }
  return true;
}

}  // namespace

// The order of the statements is the order of the keys in the file, so moving one reorders each
// room saved afterwards.
std::string RoomToSource(const Room& room) {
  Ordered source = Ordered::object();
  // Writes a kept key at this place in the order, or nothing when the room lacks it.
  auto kept = [&](const char* key) {
    if (room.kept.contains(key)) source[key] = Ordered(room.kept[key]);
  };
  kept("title");
  // A theme equal to the default is left out, as is the hand's angle below.
  if (room.theme != Room::kDefaultTheme) source["theme"] = room.theme;
  kept("design");
  source["shoulder"] = Point(room.shoulder);
  source["hand"] = Point(room.hand);
  if (room.handAngle != Room::kDefaultHandAngle) source["handAngle"] = room.handAngle;
  for (const char* list : {"targets", "pickups", "walls", "traps", "hazards"}) {
    for (const RoomPiece& piece : room.pieces) {
      // The list comes into being with its first push_back, so a list with no pieces gets no key.
      if (std::string(piece.kind->list) == list) source[list].push_back(Entry(piece));
    }
  }
  if (room.status) source["status"] = Point(*room.status);
  kept("hint");
  kept("tutorial");
  if (room.watcher) source["watcher"] = Ordered{{"layers", *room.watcher}};
  // Together with the loop above this must name every list in kPieceLists; one missing from both
  // would be read from a file and then lost on saving. The same holds for kKeptKeys and the kept
  // calls.
  for (const char* list :
       {"posts", "bombs", "fists", "snowGuns", "lamps", "smoke", "ropes", "gliders", "drops"}) {
    for (const RoomPiece& piece : room.pieces) {
      if (std::string(piece.kind->list) == list) source[list].push_back(Entry(piece));
    }
  }
  if (!room.solution.empty()) {
    Ordered path = Ordered::array();
    for (const RoomPathPoint& p : room.solution) {
      // Tests whether a hold is set, not its value, so a hold of 0 is still written.
      path.push_back(p.hold ? Ordered::array({p.x, p.y, *p.hold}) : Ordered::array({p.x, p.y}));
    }
    source["solution"] = path;
  }
  for (const char* key : {"checks", "losses", "startAfter", "decides", "robustness", "depth"}) {
    kept(key);
  }
  // Put together by hand to get one key per line with its value kept compact, such as "hand":
  // [1.5,2.0], where dump would give a single line or one line per number.
  std::string text = "{\n";
  for (auto it = source.begin(); it != source.end(); ++it) {
    text += " ";
    // Dumping the key as a JSON string adds its quotes and escapes.
    text += Ordered(it.key()).dump();
    text += ": ";
    text += it.value().dump();
    // JSON allows no comma after the last entry.
    text += std::next(it) == source.end() ? "\n" : ",\n";
  }
  return text + "}\n";
}

// Works on a room of its own and moves it to out at the end, so a source that is refused leaves
// out untouched.
bool RoomFromSource(const std::string& text, const std::string& where, Room& out,
                    std::string& error) {
  Json data;
  std::string problem;
  Room room;
  room.kept = Json::object();
  if (!eng::ParseJsonText(text, data, problem)) {
    problem = "malformed JSON: " + problem;
  } else if (!data.is_object()) {
    // The order matters: CheckRoom sees the room only after both readers have accepted it.
    problem = ".: expected an object";
  } else if (ReadHeader(data, room, problem) && ReadPieces(data, room, problem)) {
    problem = CheckRoom(room);
  }
  // The text of problem alone decides the outcome. A reader that returned false without setting it
  // would let a half-read room through as a success.
  if (!problem.empty()) {
    error = where + ": " + problem;
    return false;
  }
  out = std::move(room);
  return true;
}

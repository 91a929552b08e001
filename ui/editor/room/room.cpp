/*
 * Defines which pieces a room can hold and decides whether a room is valid. One table, built on
 * first use, gives every kind its list, anchor and typed fields, and the lookups, the defaults,
 * the moving of pieces and the checks all read it, so a field added there is covered by all of
 * them. CheckRoom tests the room's own values first, then each piece by itself against its kind,
 * and last the rules that join pieces; that last step reads values without testing their types, so
 * it must follow the others. Checks answer with text, where an empty string means accepted, and
 * the first complaint ends the run.
 */
#include "ui/editor/room/room.h"

#include <cmath>

#include "engine/core/log.h"

using eng::Json;

namespace {

using T = RoomFieldType;

// The required point that most kinds are placed by, kept in one place so that its name matches the
// "at" given as their anchor.
RoomFieldSpec At() {
  return {"at", T::Point, true};
}

// Builds the whole table by value. The lambdas below fill in what the kinds of one list have in
// common, so a field added to one of them reaches each kind made with it.
std::vector<RoomPieceKind> MakeKinds() {
  const std::vector<const char*> tags = {"Player", "Player2"};
  auto trap = [&](const char* kind) {
    return RoomPieceKind{kind,
                         "traps",
                         kind,
                         "at",
                         {At(),
                          {"tag", T::Choice, false, "Player", tags},
                          {"cutsArm", T::Flag, false, false},
                          {"angle", T::Number, false, 0},
                          {"size", T::Number, false, 1}}};
  };
  // A target made here has its place and nothing else; the collector is written out in full below
  // because it also needs a quota.
  auto target = [](const char* kind) { return RoomPieceKind{kind, "targets", kind, "at", {At()}}; };
  // Gliders are anchored at "from" and have no "at". Both ends are Point fields, so MoveBy shifts
  // them together and the travel keeps its length and direction.
  auto glider = [](const char* kind, std::vector<RoomFieldSpec> more) {
    std::vector<RoomFieldSpec> fields = {
        {"from", T::Point, true},       {"to", T::Point, true},
        {"size", T::Size, true},        {"duration", T::Positive, false, 2.0},
        {"delay", T::Number, false, 0}, {"loop", T::Flag, false, true}};
    fields.insert(fields.end(), more.begin(), more.end());
    return RoomPieceKind{kind, "gliders", kind, "from", std::move(fields)};
  };
  // Takes the name and the source's kind separately because they can differ: the figure is written
  // as "watcher". The place is put in front, so callers list only the fields that are special to
  // the hazard.
  auto hazard = [](const char* name, const char* kind, std::vector<RoomFieldSpec> fields) {
    fields.insert(fields.begin(), At());
    return RoomPieceKind{name, "hazards", kind, "at", std::move(fields)};
  };
  return {
      {"wall",
       "walls",
       nullptr,
       "at",
       {At(), {"size", T::Size, true}, {"angle", T::Number, false, 0}}},
      trap("saw"),
      trap("spikes"),
      target("gem"),
      target("active"),
      RoomPieceKind{"collector", "targets", "collector", "at", {At(), {"quota", T::Whole, true}}},
      target("decoy"),
      {"pickup", "pickups", nullptr, "at", {At()}},
      hazard("beacon", "beacon",
             {{"speed", T::Number, false, 0.4}, {"size", T::Number, false, 1.0}}),
      hazard("slider", "slider",
             {{"speed", T::Number, false, 0.5},
              {"reach", T::Number, false, 1.2},
              {"from", T::Points, true},
              {"to", T::Points, true}}),
      hazard("alarm", "alarm", {{"size", T::Number, false, 1.0}}),
      hazard("dropper", "dropper", {{"size", T::Number, false, 1.0}}),
      hazard("plate", "plate",
             {{"delayShow", T::Number, false, 0.3},
              {"delayOff", T::Number, false, 0.6},
              {"spikes", T::Points, true}}),
      hazard("laser", "laser",
             {{"speed", T::Number, false, 1.0},
              {"length", T::Number, false, 3.0},
              {"angle", T::Number, false, 0.0}}),
      hazard("thorn", "thorn",
             {{"speed", T::Number, false, 1.5},
              {"grown", T::Number, false, 1.0},
              {"start", T::Number, false, 0.0}}),
      // The watching figure; "watcher" alone is the arm watcher of the room's settings.
      hazard("figure", "watcher", {{"speed", T::Number, false, 3.0}}),
      hazard("flames", "flames", {{"speed", T::Number, false, 1.0}, {"vents", T::Points, true}}),
      hazard("piranha", "piranha",
             {{"top", T::Height, true},
              {"bottom", T::Height, true},
              {"water", T::Height, true},
              {"width", T::Number, false, 3.0},
              {"delay", T::Number, false, 0.5},
              {"moveSpeed", T::Number, false, 3.0}}),
      hazard("shuttle", "shuttle",
             {{"to", T::Point, true},
              {"speed", T::Number, false, 2.0},
              {"pause", T::Number, false, 0.5},
              {"spin", T::Flag, false, false},
              {"mirror", T::Flag, false, true},
              {"signal", T::Flag, false, true}}),
      {"post", "posts", nullptr, "at", {At(), {"size", T::Positive, false, 0.5}}},
      {"bomb",
       "bombs",
       nullptr,
       "at",
       {At(), {"chain", T::WholeList, false, Json::array()}, {"blast", T::Positive, false, 1.0}}},
      {"fist",
       "fists",
       nullptr,
       "at",
       {At(), {"size", T::Size, true}, {"rest", T::Point, true}, {"reach", T::Point, true}}},
      {"snowGun",
       "snowGuns",
       nullptr,
       "at",
       {At(),
        {"size", T::Size, true},
        {"gun", T::Point, true},
        {"snow", T::Point, true},
        {"scale", T::Positive, false, 1.0}}},
      {"lamps",
       "lamps",
       nullptr,
       "zone",
       {{"lamps", T::Points, true},
        {"zone", T::Point, true},
        {"size", T::Size, true},
        {"delay", T::Positive, false, 3.0}}},
      {"smoke",
       "smoke",
       nullptr,
       "at",
       {At(),
        {"size", T::Size, true},
        {"zone", T::Point},
        {"zoneSize", T::Size, false, Json::array({1, 1})},
        {"more", T::Boxes, false, Json::array()},
        {"reverse", T::Flag, false, false},
        {"DaoChieu", T::Flag, false, false},
        {"duration", T::Positive, false, 3.0},
        {"start", T::Positive, false, 4.0}}},
      // Kinds added since links were first shared come last: a link names a kind by its place.
      {"rope",
       "ropes",
       nullptr,
       "at",
       {At(),
        {"anchor", T::Point, true},
        {"size", T::Positive, false, 1.0},
        {"ignoreCasts", T::Flag, false, false},
        {"thickness", T::Number, false, 0}}},
      // A gem of the room's targets (its number) hung on a rope instead of a weight.
      {"gemRope",
       "ropes",
       nullptr,
       "anchor",
       {{"anchor", T::Point, true},
        {"target", T::Whole, true},
        {"thickness", T::Number, false, 0}}},
      glider("gate", {}),
      glider("platform", {{"saw", T::Flag, false, false}}),
      {"rock",
       "drops",
       nullptr,
       "at",
       {At(), {"size", T::Positive, false, 1.0}, {"gravity", T::Positive, false, 1.0}}},
  };
}

// Whole and fractional numbers both pass; NaN and the infinities do not, which lets the range
// comparisons in the other checks work on ordinary values.
bool IsNumber(const Json& v) {
  return v.is_number() && std::isfinite(v.get<double>());
}

// The array and length tests come first because the indexing after them relies on both entries
// being there. The limit itself is allowed: [50, -50] passes and [50.5, 0] does not.
bool IsPoint(const Json& v) {
  return v.is_array() && v.size() == 2 && IsNumber(v[0]) && IsNumber(v[1]) &&
         std::abs(v[0].get<double>()) <= kRoomMaxCoordinate &&
         std::abs(v[1].get<double>()) <= kRoomMaxCoordinate;
}

// Built on IsPoint, so a width or height is also held to the coordinate limit: [50, 1] passes,
// [51, 1] and [3, 0] do not.
bool IsSize(const Json& v) {
  return IsPoint(v) && v[0].get<double>() > 0 && v[1].get<double>() > 0;
}

// The value must be stored as an integer, so 2 passes while 2.0 is refused even though it is
// whole.
bool IsWhole(const Json& v) {
  return v.is_number_integer() && v.get<int64_t>() >= 1;
}

// Compares the text, not the pointers, and upper and lower case count as different.
bool IsChoice(const Json& v, const RoomFieldSpec& spec) {
  if (!v.is_string()) return false;
  for (const char* c : spec.choices) {
    if (v.get<std::string>() == c) return true;
  }
  return false;
}

// What is wrong with one field's value, or "".
std::string CheckValue(const RoomFieldSpec& spec, const Json& v) {
  // Each message leaves out the field's name; the caller puts the key in front of it.
  switch (spec.type) {
    case T::Number:
      return IsNumber(v) ? "" : "expected a number";
    case T::Height:
      return IsNumber(v) && std::abs(v.get<double>()) <= kRoomMaxCoordinate
                 ? ""
                 : "expected a height in the room";
    case T::Positive:
      return IsNumber(v) && v.get<double>() > 0 ? "" : "expected a positive number";
    case T::Point:
      return IsPoint(v) ? "" : "expected [x, y] in the room";
    case T::Size:
      return IsSize(v) ? "" : "expected a positive width and height";
    case T::Points:
      // The length is tested before the loop, so an oversized list is refused without looking at
      // its points.
      if (!v.is_array() || v.empty() || v.size() > kRoomMaxPathPoints) {
        return "expected a list of 1 to 200 points";
      }
      for (const Json& p : v) {
        if (!IsPoint(p)) return "expected a list of [x, y] points in the room";
      }
      return "";
    case T::Flag:
      return v.is_boolean() ? "" : "expected true or false";
    case T::Whole:
      return IsWhole(v) ? "" : "expected a whole number of at least 1";
    case T::WholeList:
      // Unlike Points, an empty list is accepted here: a bomb that sets off no other has the chain
      // [].
      if (!v.is_array() || v.size() > kRoomMaxPieces) return "expected a list of whole numbers";
      for (const Json& n : v) {
        if (!IsWhole(n)) return "expected a list of whole numbers of at least 1";
      }
      return "";
    case T::Choice:
    case T::ChoiceList: {
      // Joins the choices for the message, with a comma before each one but the first: the trap
      // tags become "Player", "Player2".
      std::string allowed;
      for (const char* c : spec.choices)
        allowed += std::string(allowed.empty() ? "" : ", ") + "\"" + c + "\"";
      if (spec.type == T::Choice) return IsChoice(v, spec) ? "" : "expected one of " + allowed;
      // The list may be no longer than the set of choices, so with two choices it holds one or two
      // entries.
      if (!v.is_array() || v.empty() || v.size() > spec.choices.size())
        return "expected a list of " + allowed;
      for (const Json& c : v) {
        if (!IsChoice(c, spec)) return "expected a list of " + allowed;
      }
      return "";
    }
    case T::Boxes:
      if (!v.is_array() || v.size() > kRoomMaxPathPoints) return "expected a list of boxes";
      for (const Json& box : v) {
        // Exactly two keys with both names present means there is no third, unknown key. The
        // contains tests must stay ahead of the indexing, since reading a missing key of a const
        // object is not allowed.
        if (!box.is_object() || box.size() != 2 || !box.contains("at") || !box.contains("size") ||
            !IsPoint(box["at"]) || !IsSize(box["size"])) {
          return "expected a list of {\"at\": [x, y], \"size\": [w, h]}";
        }
      }
      return "";
  }
  // Every enumerator returns inside the switch, so this is reached only by a value outside the
  // enum. A new field type needs its own case, or its values are all refused here.
  return "unknown field type";
}

// Wraps the pair as JSON so that the shoulder, the hand, the status and the path points obey the
// same limit as the points of pieces.
std::string CheckPoint(const std::pair<double, double>& p, const char* key) {
  Json v = Json::array({p.first, p.second});
  return IsPoint(v) ? "" : eng::LogLine(key, ": expected [x, y] in the room");
}

// The pieces' checks that look past one piece: targets, the collector's pickups, the bombs'
// chains and the hazards whose fields must agree with each other.
std::string CheckTogether(const Room& room) {
  // Relies on CheckRoom having passed every piece: kinds are set, required fields are present and
  // types are right, so the get calls below cannot meet a wrong type. The totals are counted in a
  // pass of their own because a chain may name a bomb that comes later in the list.
  size_t trueTargets = 0, pickups = 0, bombs = 0;
  const RoomPiece* collector = nullptr;
  for (const RoomPiece& p : room.pieces) {
    const std::string kind = p.kind->name;
    if (std::string(p.kind->list) == "targets" && kind != "decoy") ++trueTargets;
    if (kind == "collector" && !collector) collector = &p;
    if (kind == "pickup") ++pickups;
    if (kind == "bomb") ++bombs;
  }
  if (trueTargets == 0) return "targets: a level needs at least one target that is not a decoy";
  if (collector && pickups < static_cast<size_t>(collector->Get("quota").get<int64_t>())) {
    return "pickups: fewer pickups than the collector's quota";
  }
  if (pickups > 0 && !collector) return "pickups: pickups need a collector target";
  // Positions within each source list, used for the keys in the messages. They start at 0 and
  // advance only on pieces of their own list.
  size_t bomb = 0, hazard = 0, rope = 0, glider = 0;
  // Gathered before the ropes are looked at, so a rope may come before its target in the room.
  // Decoys are included, so they take up a number too.
  std::vector<const RoomPiece*> targets;
  for (const RoomPiece& p : room.pieces) {
    if (std::string(p.kind->list) == "targets") targets.push_back(&p);
  }
  std::vector<int64_t> hung;
  for (const RoomPiece& p : room.pieces) {
    const std::string kind = p.kind->name;
    if (kind == "bomb") {
      // Raised before the chain is read, so it is this bomb's number counted from 1, as chains
      // count. With three bombs the second one may name 1 and 3, while 2 (itself) and 4 are
      // refused; the message takes 1 off again and says bombs[1].
      ++bomb;
      for (const Json& n : p.Get("chain")) {
        if (n.get<int64_t>() > static_cast<int64_t>(bombs) ||
            n.get<int64_t>() == static_cast<int64_t>(bomb)) {
          return eng::LogLine("bombs[", bomb - 1, "].chain: expected numbers of other bombs, 1 to ",
                              bombs);
        }
      }
    }
    if (std::string(p.kind->list) == "ropes") {
      // The index advances here for both kinds of rope, since they share one list and one
      // numbering.
      const std::string key = eng::LogLine("ropes[", rope++, "]");
      // Only exactly equal coordinates are refused; JSON compares numbers by value, so [1, 2] and
      // [1.0, 2.0] count as one point.
      if (kind == "rope" && p.Get("anchor") == p.Get("at")) {
        return key + ".anchor: the anchor and what hangs from it cannot be at one point";
      }
      if (kind == "gemRope") {
        const int64_t n = p.Get("target").get<int64_t>();
        // Target numbers start at 1, so 1 picks targets[0]. The range is tested on the signed
        // number before the cast, and a number outside it becomes null and is reported next.
        const RoomPiece* target = n >= 1 && n <= static_cast<int64_t>(targets.size())
                                      ? targets[static_cast<size_t>(n - 1)]
                                      : nullptr;
        if (!target) {
          return eng::LogLine(key, ".target: expected the number of a target, 1 to ",
                              targets.size());
        }
        if (std::string(target->kind->name) != "gem")
          return key + ".target: only a plain gem can hang on a rope";
        // A gemRope has no place of its own, so the anchor is compared with the place of the gem
        // it names.
        if (p.Get("anchor") == target->Get("at")) {
          return key + ".anchor: the anchor and what hangs from it cannot be at one point";
        }
        for (int64_t other : hung) {
          if (other == n) return "ropes: a target can hang on one rope only";
        }
        // Remembered so that a later rope naming the same target is refused.
        hung.push_back(n);
      }
    }
    // The field is a plain Number, which may be negative, so the sign is tested here. A left-out
    // delay reads as its default 0 and passes.
    if (std::string(p.kind->list) == "gliders" && p.Get("delay").get<double>() < 0) {
      return eng::LogLine("gliders[", glider, "].delay: expected seconds, 0 or more");
    }
    if (std::string(p.kind->list) == "gliders") ++glider;
    // Everything below concerns hazards, and skipping the other pieces keeps the hazard index in
    // step with the source's list.
    if (std::string(p.kind->list) != "hazards") continue;
    // The two lists are matched by count: three "from" points need three "to" points.
    if (kind == "slider" && p.Get("from").size() != p.Get("to").size()) {
      return eng::LogLine("hazards[", hazard,
                          "].to: a slider needs one \"to\" point for each \"from\" point");
    }
    // Both comparisons are strict: bottom -2, water 0, top 1.5 passes, but a water line level with
    // the bottom or the top is refused.
    if (kind == "piranha" && !(p.Get("bottom").get<double>() < p.Get("water").get<double>() &&
                               p.Get("water").get<double>() < p.Get("top").get<double>())) {
      return eng::LogLine("hazards[", hazard,
                          "].water: the water line lies between the bottom and the top");
    }
    ++hazard;
  }
  return "";
}

}  // namespace

// Returns null for a field the kind does not have, which CheckRoom reports as an unknown key. The
// pointer leads into this kind's own list and lasts as long as that list is unchanged.
const RoomFieldSpec* RoomPieceKind::Field(const std::string& field) const {
  for (const RoomFieldSpec& spec : fields) {
    if (field == spec.name) return &spec;
  }
  return nullptr;
}

// Built once and then constant. Pieces keep pointers to its entries and compare kinds by address,
// so the table must not be copied for them or rebuilt.
const std::vector<RoomPieceKind>& RoomPieceKinds() {
  static const std::vector<RoomPieceKind> kinds = MakeKinds();
  return kinds;
}

// Searches by the editor's name, not the source's kind: "figure" is found, while "watcher" gives
// null.
const RoomPieceKind* RoomPieceKindNamed(const std::string& name) {
  for (const RoomPieceKind& kind : RoomPieceKinds()) {
    if (name == kind.name) return &kind;
  }
  return nullptr;
}

// CheckRoom's message spells these names out by hand, so a change here needs the same change
// there.
const std::vector<const char*>& RoomThemes() {
  static const std::vector<const char*> themes = {"day", "night", "dusk", "forest",
                                                  "ice", "lava",  "candy"};
  return themes;
}

// Returns a copy, so changing the result does not change the piece. A written value wins over the
// default: a saw with no "size" gives 1, and a name the kind does not know gives null.
Json RoomPiece::Get(const std::string& field) const {
  auto found = fields.find(field);
  if (found != fields.end()) return *found;
  const RoomFieldSpec* spec = kind ? kind->Field(field) : nullptr;
  return spec ? spec->fallback : Json();
}

// Needs a kind to be set. An anchor that is missing or is not a point within the limits gives (0,
// 0), so a half-filled piece can still be asked for its place.
std::pair<double, double> RoomPiece::At() const {
  Json at = Get(kind->anchor);
  if (!IsPoint(at)) return {0, 0};
  return {at[0].get<double>(), at[1].get<double>()};
}

// Needs a kind to be set. Goes by the types in the table, so sizes, angles and speeds stay as they
// are. Moving a piranha by (2, 1) takes "at" from [0, 0] to [2, 1] and a water height of -1 to 0.
// The result is not held to the coordinate limit here; CheckRoom tests that.
void RoomPiece::MoveBy(double dx, double dy) {
  auto shift = [&](Json& p) {
    p = Json::array({p[0].get<double>() + dx, p[1].get<double>() + dy});
  };
  for (const RoomFieldSpec& spec : kind->fields) {
    auto found = fields.find(spec.name);
    // A left-out field stays left out, so moving a piece does not write defaults into it.
    if (found == fields.end()) continue;
    Json& v = *found;
    if (spec.type == T::Point && IsPoint(v)) shift(v);
    // A height has no sideways part, so dx does not touch it.
    if (spec.type == T::Height && IsNumber(v)) v = v.get<double>() + dy;
    if (spec.type == T::Points && v.is_array()) {
      for (Json& p : v) {
        if (IsPoint(p)) shift(p);
      }
    }
    if (spec.type == T::Boxes && v.is_array()) {
      for (Json& box : v) {
        // Only the corner of the box's data that says where it lies is shifted; its size is kept.
        if (box.is_object() && box.contains("at") && IsPoint(box["at"])) shift(box["at"]);
      }
    }
  }
}

// Looks the key up with find, so asking for the title does not add one to the kept keys.
std::string RoomTitle(const Room& room) {
  auto title = room.kept.find("title");
  return title != room.kept.end() && title->is_string() ? title->get<std::string>() : "";
}

// Erasing the key rather than storing "" keeps an untitled room equal to one that never had a
// title; erasing a missing key does nothing.
void SetRoomTitle(Room& room, const std::string& title) {
  if (title.empty()) {
    room.kept.erase("title");
  } else {
    room.kept["title"] = title;
  }
}

std::string CheckRoom(const Room& room) {
  bool theme = false;
  for (const char* t : RoomThemes()) theme = theme || room.theme == t;
  if (!theme)
    return "theme: expected one of the themes (day, night, dusk, forest, ice, lava, candy)";
  for (auto [p, key] : {std::pair{room.shoulder, "shoulder"}, std::pair{room.hand, "hand"}}) {
    if (std::string e = CheckPoint(p, key); !e.empty()) return e;
  }
  if (!std::isfinite(room.handAngle)) return "handAngle: expected a number";
  if (room.status) {
    if (std::string e = CheckPoint(*room.status, "status"); !e.empty()) return e;
  }
  if (room.watcher) {
    // The watcher is not a piece and has no entry in the table, so a field description is made on
    // the spot to reuse the list check. A watcher that is present but has no layers is refused.
    RoomFieldSpec layers{"layers", T::ChoiceList, true, nullptr, {"trap", "armTrap"}};
    Json list = Json::array();
    for (const std::string& l : *room.watcher) list.push_back(l);
    if (std::string e = CheckValue(layers, list); !e.empty()) return "watcher.layers: " + e;
  }
  // An empty path is accepted, as no winning path may be known yet; a single point is not a path.
  if (room.solution.size() == 1 || room.solution.size() > kRoomMaxPathPoints) {
    return "solution: expected a list of 2 to 200 points";
  }
  for (size_t i = 0; i < room.solution.size(); ++i) {
    const RoomPathPoint& p = room.solution[i];
    const std::string key = eng::LogLine("solution[", i, "]");
    if (std::string e = CheckPoint({p.x, p.y}, key.c_str()); !e.empty()) return e;
    // The [2] is the hold's place in a path point, after x and y, so the fifth point is reported
    // as solution[4][2].
    if (p.hold && !(std::isfinite(*p.hold) && *p.hold >= 0))
      return key + "[2]: a hold cannot be negative";
  }
  if (room.pieces.size() > kRoomMaxPieces) return "pieces: more than 400 pieces in one room";
  // A piece's key counts only the pieces of its own list, as the source numbers them.
  std::vector<std::pair<std::string, size_t>> counts;
  // Gives the next index in a list and counts it. The first piece of a list gets 0 and stores 1
  // for the next, so wall, saw, wall become walls[0], traps[0], walls[1].
  auto indexIn = [&](const char* list) {
    for (auto& [name, n] : counts) {
      if (name == list) return n++;
    }
    counts.emplace_back(list, 1);
    return size_t{0};
  };
  for (const RoomPiece& piece : room.pieces) {
    // Must come first: the lines below follow the kind pointer and walk the fields as an object.
    if (!piece.kind || !piece.fields.is_object()) return "pieces: a piece of no known kind";
    const size_t index = indexIn(piece.kind->list);
    const std::string key = eng::LogLine(piece.kind->list, "[", index, "]");
    // Only written fields are checked, so a default of null, such as the smoke's "zone", is
    // accepted when left out but refused when written as null.
    for (auto& [name, value] : piece.fields.items()) {
      const RoomFieldSpec* spec = piece.kind->Field(name);
      if (!spec) return eng::LogLine(key, ".", name, ": unknown key");
      if (std::string e = CheckValue(*spec, value); !e.empty())
        return eng::LogLine(key, ".", name, ": ", e);
    }
    // The loop above cannot notice a field that is absent, so the required ones are looked for
    // from the table's side.
    for (const RoomFieldSpec& spec : piece.kind->fields) {
      if (spec.required && !piece.fields.contains(spec.name)) {
        return eng::LogLine(key, ".", spec.name, ": a ", piece.kind->name, " needs it");
      }
    }
  }
  return CheckTogether(room);
}

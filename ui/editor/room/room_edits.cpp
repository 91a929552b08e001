/*
 * Keeps a room, the index of its selected piece and the history of both. An editing method copies
 * the room, alters the copy and hands it to Change, which drops it if nothing differs and
 * otherwise records the old state for undo before replacing the room. Between BeginChange and
 * EndChange that recording is put off, so a run of edits becomes one step. Undo and Redo swap
 * states directly between the two stacks. Edits made through SetField and StepField must also get
 * past CheckRoom.
 */
#include "ui/editor/room/room_edits.h"

#include <cmath>

using eng::Json;

namespace {

Json Pt(double x, double y) {
  return Json::array({RoomEdits::Snap(x), RoomEdits::Snap(y)});
}

// The fields a new piece cannot go without, laid out round where it was dropped.
Json StarterFields(const std::string& kind, double x, double y) {
  Json f = Json::object();
  if (std::string(RoomPieceKindNamed(kind)->anchor) == "at") f["at"] = Pt(x, y);
  if (kind == "wall") f["size"] = Json::array({2.0, 0.6});
  if (kind == "collector") f["quota"] = 1;
  if (kind == "slider") {
    // One way to start with: a list of one "from" and a list of one "to", which StepField then
    // keeps growing and shrinking in step.
    f["from"] = Json::array({Pt(x, y - 1)});
    f["to"] = Json::array({Pt(x + 1.5, y - 1)});
  }
  if (kind == "plate") f["spikes"] = Json::array({Pt(x + 1.2, y)});
  if (kind == "flames") f["vents"] = Json::array({Pt(x, y)});
  if (kind == "piranha") {
    f["top"] = RoomEdits::Snap(y + 2);
    f["bottom"] = RoomEdits::Snap(y - 2);
    f["water"] = RoomEdits::Snap(y - 0.5);
  }
  if (kind == "shuttle") f["to"] = Pt(x + 2, y);
  if (kind == "fist" || kind == "snowGun") f["size"] = Json::array({1.5, 1.5});
  if (kind == "fist") {
    f["rest"] = Pt(x - 1, y);
    f["reach"] = Pt(x, y);
  }
  if (kind == "snowGun") {
    f["gun"] = Pt(x - 1.2, y);
    f["snow"] = Pt(x, y);
  }
  if (kind == "lamps") {
    f["lamps"] = Json::array({Pt(x - 0.6, y + 1.5), Pt(x + 0.6, y + 1.5)});
    f["zone"] = Pt(x, y);
    f["size"] = Json::array({2.0, 1.0});
  }
  if (kind == "smoke") f["size"] = Json::array({2.0, 2.0});
  if (kind == "rope") f["anchor"] = Pt(x, y + 2);
  if (kind == "gemRope") {
    f["anchor"] = Pt(x, y);
    f["target"] = 1;
  }
  if (kind == "gate" || kind == "platform") {
    f["from"] = Pt(x, y);
    f["to"] = Pt(x + 2, y);
    f["size"] = Json::array({1.5, 0.5});
  }
  return f;
}

// (x, y) turned by degrees about the origin.
std::pair<double, double> Turned(double x, double y, double degrees) {
  // Positive degrees turn from the x axis towards the y axis: (1, 0) by 90 gives (0, 1).
  const double a = degrees * M_PI / 180;
  return {x * std::cos(a) - y * std::sin(a), x * std::sin(a) + y * std::cos(a)};
}

}  // namespace

RoomEdits::RoomEdits() {
  RoomPiece gem;
  gem.kind = RoomPieceKindNamed("gem");
  gem.fields["at"] = Json::array({0.0, 3.0});
  room_.pieces.push_back(gem);
}

RoomEdits::RoomEdits(Room room) : room_(std::move(room)) {}

// Divided rather than multiplied by the step, so a grid point is the double nearest its decimal.
double RoomEdits::Snap(double v) {
  // 0.27 scales to 2.7, rounds to 3 and comes back as 0.3. Halves round away from zero.
  return std::round(v * kGridPerUnit) / kGridPerUnit;
}

const RoomPiece* RoomEdits::selectedPiece() const {
  // The pointer leads into room_, so it must not be used after Change has replaced the room.
  return selected_ >= 0 && selected_ < static_cast<int>(room_.pieces.size())
             ? &room_.pieces[selected_]
             : nullptr;
}

void RoomEdits::Change(Room next) {
  // An edit that alters nothing leaves no undo step and keeps the redo steps.
  if (next == room_) return;
  if (open_.empty()) {
    // The selection is saved with the room, so methods that change it do so after calling Change;
    // the step then holds the selection that belonged to the old room.
    undo_.push_back({room_, selected_});
    if (undo_.size() > kUndoDepth) undo_.erase(undo_.begin());
    redo_.clear();
  }
  room_ = std::move(next);
}

void RoomEdits::BeginChange() {
  // A second call before EndChange keeps the first snapshot, so open_ holds at most one step, and
  // its being non-empty is what tells Change that a drag is under way.
  if (open_.empty()) open_.push_back({room_, selected_});
}

void RoomEdits::EndChange() {
  if (open_.empty()) return;
  Step before = std::move(open_.back());
  open_.clear();
  // A drag that ends where it began adds no step and leaves redo as it was.
  if (before.room == room_) return;
  undo_.push_back(std::move(before));
  if (undo_.size() > kUndoDepth) undo_.erase(undo_.begin());
  redo_.clear();
}

void RoomEdits::Place(const RoomPieceKind& kind, double x, double y) {
  Room next = room_;
  RoomPiece piece;
  piece.kind = &kind;
  piece.fields = StarterFields(kind.name, x, y);
  next.pieces.push_back(std::move(piece));
  Change(std::move(next));
  // Set after Change, so that undoing the placement brings back the earlier selection.
  selected_ = static_cast<int>(room_.pieces.size()) - 1;
}

void RoomEdits::Select(int index) {
  selected_ = index >= 0 && index < static_cast<int>(room_.pieces.size()) ? index : -1;
}

int RoomEdits::PieceAt(double x, double y) const {
  // From the back, because later pieces lie on top and should be picked first.
  for (int i = static_cast<int>(room_.pieces.size()) - 1; i >= 0; --i) {
    auto [px, py] = room_.pieces[i].At();
    if (std::hypot(px - x, py - y) <= kPickRadius) return i;
  }
  return -1;
}

void RoomEdits::MoveSelectedTo(double x, double y) {
  if (!selectedPiece()) return;
  Room next = room_;
  RoomPiece& piece = next.pieces[selected_];
  auto [ax, ay] = piece.At();
  // MoveBy takes an offset, so the target is snapped first and the present anchor taken from it.
  piece.MoveBy(Snap(x) - ax, Snap(y) - ay);
  // Moving by differences of grid points keeps a snapped piece snapped, up to the float's
  // rounding: put every point back on the grid.
  for (auto& [name, value] : piece.fields.items()) {
    const RoomFieldSpec* spec = piece.kind->Field(name);
    if (spec->type == RoomFieldType::Point)
      value = Pt(value[0].get<double>(), value[1].get<double>());
    if (spec->type == RoomFieldType::Height) value = Snap(value.get<double>());
    if (spec->type == RoomFieldType::Points) {
      for (Json& p : value) p = Pt(p[0].get<double>(), p[1].get<double>());
    }
  }
  Change(std::move(next));
}

void RoomEdits::TurnSelected(double degrees) {
  if (!selectedPiece() || !selectedPiece()->kind->Field("angle")) return;
  Room next = room_;
  // fmod keeps the sign, so -450 becomes -90, and 725.4 becomes 5.4 and then 5. The stored angle
  // is a whole number of degrees between -360 and 360.
  next.pieces[selected_].fields["angle"] = std::round(std::fmod(degrees, 360.0));
  Change(std::move(next));
}

void RoomEdits::ResizeSelected(double w, double h) {
  const RoomPiece* piece = selectedPiece();
  const RoomFieldSpec* size = piece ? piece->kind->Field("size") : nullptr;
  if (!size) return;
  Room next = room_;
  // The lower bound keeps a side from reaching zero or going negative: 0.02 snaps to 0 and is
  // raised to 0.1.
  const double sw = std::max(kGrid, Snap(w)), sh = std::max(kGrid, Snap(h));
  next.pieces[selected_].fields["size"] =
      size->type == RoomFieldType::Size ? Json::array({sw, sh}) : Json(sw);
  Change(std::move(next));
}

bool RoomEdits::SetField(const std::string& field, const Json& value, std::string& error) {
  return SetFields(Json{{field, value}}, error);
}

bool RoomEdits::SetFields(const Json& values, std::string& error) {
  if (!selectedPiece()) return (error = "no piece selected"), false;
  Room next = room_;
  Json& fields = next.pieces[selected_].fields;
  for (const auto& [field, value] : values.items()) {
    // Erasing the key, rather than storing a null, is what puts the field back to its default.
    if (value.is_null()) {
      fields.erase(field);
    } else {
      fields[field] = value;
    }
  }
  // Refused when it brings a problem of its own; a half-built room (a collector still short of
  // pickups) can have its pieces' fields set meanwhile.
  const std::string before = CheckRoom(room_);
  // The problem's text is compared with the one the room had before. If it is the same, the edit
  // goes through and error is cleared; a new or different problem refuses it and leaves room_
  // untouched.
  error = CheckRoom(next);
  if (!error.empty() && error != before) return false;
  error.clear();
  Change(std::move(next));
  return true;
}

bool RoomEdits::StepField(const std::string& field, int direction, std::string& error) {
  const RoomPiece* piece = selectedPiece();
  const RoomFieldSpec* spec = piece ? piece->kind->Field(field) : nullptr;
  if (!spec) return (error = "no such field on the selected piece"), false;
  // This may be the default, or null if there is none, which is why the cases below test the type
  // before reading it.
  const Json now = piece->Get(field);
  Json next;
  switch (spec->type) {
    case RoomFieldType::Number:
    case RoomFieldType::Height:
    case RoomFieldType::Positive: {
      const double step = field == "angle" ? 15.0 : kGrid;
      // Rounded to hundredths to drop floating-point residue, not to the grid: 0.25 steps to 0.35.
      next = std::round(((now.is_number() ? now.get<double>() : 0) + direction * step) * 100) / 100;
      break;
    }
    case RoomFieldType::Whole:
      // Stepping down stops at 1, and a field without a whole number counts as 1 before the step.
      next = std::max<int64_t>(1, (now.is_number_integer() ? now.get<int64_t>() : 1) + direction);
      break;
    case RoomFieldType::Flag:
      next = !(now.is_boolean() && now.get<bool>());
      break;
    case RoomFieldType::Choice: {
      const auto count = static_cast<int>(spec->choices.size());
      int at = 0;
      for (int i = 0; i < count; ++i) {
        if (now == spec->choices[i]) at = i;
      }
      // % keeps the sign of a negative number, hence the second round: with three choices,
      // stepping back from 0 gives (-1 + 3) % 3 = 2, the last.
      next = spec->choices[((at + direction) % count + count) % count];
      break;
    }
    case RoomFieldType::Points:
    case RoomFieldType::Boxes: {
      // A slider's ways pair a "from" with a "to": the two lists grow and shrink together.
      Json lists = Json::object();
      // The lists to be written are gathered here and set together at the end, so a slider's pair
      // is checked as a whole and undone as one step.
      lists[field] = now;
      if (std::string(piece->kind->name) == "slider") {
        for (const char* way : {"from", "to"}) lists[way] = piece->Get(way);
      }
      for (auto& [name, list] : lists.items()) {
        if (direction < 0) {
          // Returning here leaves the room as it was, since the lists are still copies.
          if (list.empty()) return (error = field + " has none to take away"), false;
          list.erase(list.size() - 1);
          continue;
        }
        // The new one stands half a unit right of the last (of the anchor, for the first).
        const bool boxes = spec->type == RoomFieldType::Boxes;
        const auto [ax, ay] = piece->At();
        const Json last = list.empty() ? Json() : boxes ? list.back()["at"] : list.back();
        // With the last point at (2, 1) the new one lands at (2.5, 1).
        const double x = last.is_array() ? last[0].get<double>() : ax,
                     y = last.is_array() ? last[1].get<double>() : ay;
        const Json point = Pt(x + 0.5, y);
        list.push_back(boxes ? Json{{"at", point}, {"size", Json::array({0.5, 0.5})}} : point);
      }
      return SetFields(lists, error);
    }
    default:
      return (error = field + " moves with the piece"), false;
  }
  return SetField(field, next, error);
}

std::vector<RoomEdits::Handle> RoomEdits::Handles() const {
  std::vector<Handle> out;
  const RoomPiece* piece = selectedPiece();
  if (!piece) return out;
  const double anchorX = piece->At().first;
  for (const RoomFieldSpec& spec : piece->kind->fields) {
    const Json v = piece->Get(spec.name);
    // The anchor gets no handle because MoveSelectedTo moves it along with the whole piece, and a
    // field with no value has no place to show one.
    if (std::string(spec.name) == piece->kind->anchor || v.is_null()) continue;
    if (spec.type == RoomFieldType::Point)
      out.push_back({spec.name, -1, v[0].get<double>(), v[1].get<double>()});
    if (spec.type == RoomFieldType::Height)
      out.push_back({spec.name, -2, anchorX, v.get<double>()});
    if (spec.type == RoomFieldType::Points || spec.type == RoomFieldType::Boxes) {
      for (size_t i = 0; i < v.size(); ++i) {
        // A box is dragged by its "at"; its size has no handle of its own.
        const Json& p = spec.type == RoomFieldType::Boxes ? v[i]["at"] : v[i];
        out.push_back({spec.name, static_cast<int>(i), p[0].get<double>(), p[1].get<double>()});
      }
    }
  }
  // The corner (or edge) that sizes the piece, and the point that turns it.
  const auto [ax, ay] = piece->At();
  const Json angle = piece->kind->Field("angle") ? piece->Get("angle") : Json();
  const double turned = angle.is_number() ? angle.get<double>() : 0;
  const Json size = piece->kind->Field("size") ? piece->Get("size") : Json();
  // Grows with the piece so that the turning handle stays clear of it: a 2.0 by 0.6 box gives 1.2
  // + 1.04, about 2.24.
  double reach = kTurnReach;
  if (size.is_array()) {
    // The box is centred on the anchor, so its corner is half the width and half the height away
    // before turning. MoveHandle doubles the distance to reverse this.
    const auto [cx, cy] = Turned(size[0].get<double>() / 2, size[1].get<double>() / 2, turned);
    out.push_back({"size", Handle::kSize, ax + cx, ay + cy});
    reach += std::hypot(size[0].get<double>(), size[1].get<double>()) / 2;
  } else if (size.is_number()) {
    // A single number is a length along the piece's own x axis, measured from the anchor.
    const auto [cx, cy] = Turned(size.get<double>(), 0, turned);
    out.push_back({"size", Handle::kSize, ax + cx, ay + cy});
    reach += size.get<double>();
  }
  if (angle.is_number()) {
    const auto [tx, ty] = Turned(0, reach, turned);
    out.push_back({"angle", Handle::kTurn, ax + tx, ay + ty});
  }
  return out;
}

void RoomEdits::MoveHandle(const Handle& handle, double x, double y) {
  if (!selectedPiece()) return;
  Room next = room_;
  Json& fields = next.pieces[selected_].fields;
  // A field still at its default is first written out on the copy, so that v has the number or
  // list the branches below look for.
  if (!fields.contains(handle.field)) fields[handle.field] = selectedPiece()->Get(handle.field);
  Json& v = fields[handle.field];
  const auto [ax, ay] = selectedPiece()->At();
  const Json angle = selectedPiece()->kind->Field("angle") ? selectedPiece()->Get("angle") : Json();
  const double turned = angle.is_number() ? angle.get<double>() : 0;
  if (handle.index == Handle::kHeight && v.is_number()) v = Snap(y);
  if (handle.index == Handle::kPoint && v.is_array()) v = Pt(x, y);
  if (handle.index == Handle::kSize) {
    // Measured in the piece's own turned frame, so a turned wall grows along its length.
    const auto [lx, ly] = Turned(x - ax, y - ay, -turned);
    if (v.is_array()) {
      // The handle is a corner, half a box from the anchor, so distances double: (1.3, -0.4) in
      // the turned frame gives 2.6 by 0.8. The absolute value lets the corner be dragged across
      // the centre.
      v = Json::array(
          {std::max(kGrid, Snap(2 * std::abs(lx))), std::max(kGrid, Snap(2 * std::abs(ly)))});
    } else {
      v = std::max(kGrid, Snap(std::hypot(lx, ly)));
    }
  }
  // At the anchor itself there is no direction to face, so the angle is left alone.
  if (handle.index == Handle::kTurn && (x != ax || y != ay)) {
    // The handle stands straight above an unturned piece.
    const double degrees = std::atan2(y - ay, x - ax) * 180 / M_PI - 90;
    double stepped = std::round(degrees / 5) * 5;
    // Taking 90 off can reach down to -270, so a result of -260 is stored as 100.
    if (stepped <= -180) stepped += 360;
    if (stepped > 180) stepped -= 360;
    // Rounding a small negative angle yields minus zero, which is stored as plain zero.
    v = stepped == 0 ? 0.0 : stepped;
  }
  // The list may have grown shorter since the handle was made, so its index is checked against the
  // present length.
  if (handle.index >= 0 && v.is_array() && handle.index < static_cast<int>(v.size())) {
    Json& point = v[handle.index].is_object() ? v[handle.index]["at"] : v[handle.index];
    point = Pt(x, y);
  }
  Change(std::move(next));
}

void RoomEdits::DeleteSelected() {
  if (!selectedPiece()) return;
  Room next = room_;
  next.pieces.erase(next.pieces.begin() + selected_);
  Change(std::move(next));
  // Cleared after Change, so undo brings the piece back selected.
  selected_ = -1;
}

void RoomEdits::MoveArm(const std::string& which, double x, double y) {
  // Needs no selected piece. Names other than "hand" move the shoulder.
  Room next = room_;
  (which == "hand" ? next.hand : next.shoulder) = {Snap(x), Snap(y)};
  Change(std::move(next));
}

void RoomEdits::NextTheme() {
  const auto& themes = RoomThemes();
  size_t at = 0;
  for (size_t i = 0; i < themes.size(); ++i) {
    if (room_.theme == themes[i]) at = i;
  }
  Room next = room_;
  // Wraps from the last theme to the first.
  next.theme = themes[(at + 1) % themes.size()];
  Change(std::move(next));
}

void RoomEdits::SetTitle(const std::string& title) {
  if (RoomTitle(room_) == title) return;
  Room next = room_;
  SetRoomTitle(next, title);
  Change(std::move(next));
}

void RoomEdits::Replace(Room room) {
  Change(std::move(room));
  // The new room may have fewer pieces; selecting the same index again drops it to -1 if it is now
  // out of range.
  Select(selected_);
}

bool RoomEdits::Undo() {
  if (undo_.empty()) return false;
  // The states are swapped here without Change, which would record a new step and clear redo_.
  redo_.push_back({room_, selected_});
  room_ = std::move(undo_.back().room);
  selected_ = undo_.back().selected;
  undo_.pop_back();
  return true;
}

bool RoomEdits::Redo() {
  if (redo_.empty()) return false;
  // The mirror of Undo: the present state goes back on undo_ so that the two can be walked either
  // way.
  undo_.push_back({room_, selected_});
  room_ = std::move(redo_.back().room);
  selected_ = redo_.back().selected;
  redo_.pop_back();
  return true;
}

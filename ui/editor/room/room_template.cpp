/*
 * Turns a Room into the JSON object tree of a level template and parses that text into an engine
 * template. RoomTemplateJson drives the work: it builds the targets first, because Pieces rewrites
 * the holder of a gem that hangs on a rope, then the traps, walls and gadgets, and last the stage,
 * win pose and sound. Objects are put together with the builder O, which becomes plain JSON when
 * handed to a parent. Components refer to other objects by path strings such as
 * "Traps/Spikes2/Shut", so a name given in one function must match the path spelled in another.
 * Numbers in those names follow the order of the room's pieces.
 */
#include "ui/editor/room/room_template.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "engine/core/log.h"

namespace {

// Key order means nothing to a template's reader, so the room's objects are built as the
// engine's own JSON, with no copy to make at the end.
using J = eng::Json;
using P = std::pair<double, double>;

// The physics layers and drawing orders of every level (tools/levelgen/layers.py).
constexpr int kLayerWall = 8, kLayerHand = 9, kLayerTarget = 10, kLayerTrap = 11,
              kLayerArmTrap = 12;
// Offsets of one from these values are used below and land on a neighbour's order: kOrderTrap + 1
// equals kOrderTarget and kOrderTrap - 1 equals kOrderWall. Renumbering them changes those ties as
// well.
constexpr int kOrderBackground = -10, kOrderHint = -3, kOrderWall = 0, kOrderTrap = 1,
              kOrderTarget = 2, kOrderArm = 3, kOrderShoulder = 4, kOrderHand = 5, kOrderStatus = 6,
              kOrderEffect = 7, kOrderTutorial = 10;

// Paths start below the template's root, whose own name is not part of them. They must match the
// names Stage() gives its objects; renaming one there without changing it here leaves components
// pointing at nothing.
constexpr const char* kStage = "Stage";
constexpr const char* kArm = "Stage/Arm";
constexpr const char* kHand = "Stage/Arm/Hand";
constexpr const char* kGocTay = "Stage/Arm/GocTay";
constexpr const char* kRope = "Stage/Arm/Rope";
constexpr const char* kGadgets = "Gadgets";
constexpr const char* kArmColor = "#f2b48a";
constexpr const char* kArmTexture = "art/arm_band";
// kWristBack and kGripAhead are distances along the hand's own x axis. Stage uses them for the
// Wrist and Grip objects and WinPose for the still picture, so the two stay lined up.
constexpr double kArmWidth = 0.3, kHandScale = 0.6, kHandRadius = 0.36, kWristBack = 0.4,
                 kGripAhead = 0.3;
// Used for the gem in the level and again for the one held in the win pose, so the gem does not
// change size when the pose replaces it.
constexpr double kGemScale = 0.55, kPickupScale = 0.32;
constexpr double kHintDotSpacing = 0.5, kHintDotScale = 0.6, kPointerScale = 0.75;
// The rise below depends on this scale: 320 / 100 * 2.4 is 7.68, less 5.44 gives 2.24 as the
// background's height.
constexpr double kBackgroundScale = 2.4;
constexpr double kBackgroundRise = -5.44 + (800 - 480) / 100.0 * kBackgroundScale;

// Python's round(v, 4), as levelgen writes numbers: the decimal nearest to the double's exact
// value, halves to even (0.78125 is 0.7812), which is what printing with four places does.
double R4(double v) {
  char text[64];
  std::snprintf(text, sizeof text, "%.4f", v);
  // Reading the text back gives the double nearest to the four-place decimal, so a sum such as 0.1
  // + 0.2 is written as 0.3. Both calls use the same locale's decimal point, so the round trip
  // holds.
  return std::strtod(text, nullptr);
}

// One object of the template, written as tools/levelgen/scene_objects.py writes it.
class O {
 public:
  // The setters return the object itself so that calls chain. The result is read through the
  // conversion to J at the end of the class, which runs when an O is passed as a child or returned
  // from a function that gives a J.
  explicit O(const std::string& name) { name_ = name; }
  // The pointer is kept, not the text, so the tag must outlive the object; the callers here pass
  // string literals.
  O& Tag(const char* tag) { return tag_ = tag, *this; }
  O& Layer(int layer) { return layer_ = layer, *this; }
  O& Active(bool active) { return active_ = active, *this; }
  O& At(P p) { return position_ = p, *this; }
  O& Angle(double degrees) { return angle_ = degrees, *this; }
  // The scale is rounded here, while position and angle are kept as given and rounded in the
  // conversion. This and Scale3 fill the same member, so the later call wins.
  O& Scale(double sx, double sy) { return scale_ = J::array({R4(sx), R4(sy)}), *this; }
  O& Scale(double s) { return Scale(s, s); }
  O& Scale3(double sx, double sy, double sz) {
    return scale_ = J::array({R4(sx), R4(sy), R4(sz)}), *this;
  }
  O& Component(J c) { return components_.push_back(std::move(c)), *this; }
  // An O passed here is turned into JSON at once, so changes made to it afterwards do not reach
  // the parent. Finish a child before adding it.
  O& Child(J c) { return children_.push_back(std::move(c)), *this; }
  O& Children(const std::vector<J>& list) {
    for (const J& c : list) children_.push_back(c);
    return *this;
  }
  // Writes only what differs from the defaults: no tag, layer 0, active, no position, angle 0, no
  // scale. An object with nothing set comes out as its name alone, without a "transform" key, so
  // code that edits the JSON later must not count on that key.
  operator J() const {
    J o = {{"name", name_}};
    if (tag_) o["tag"] = tag_;
    if (layer_) o["layer"] = layer_;
    if (!active_) o["active"] = false;
    J transform = J::object();
    // A position of exactly zero is dropped, just like one never set. The test looks at the value
    // before rounding, so 0.00001 is still written, as 0.
    if (position_ && (position_->first != 0 || position_->second != 0)) {
      transform["position"] = J::array({R4(position_->first), R4(position_->second)});
    }
    if (angle_ != 0) transform["rotation"] = J::array({0, 0, R4(angle_)});
    // Null means no scale was ever set; a scale set to 1 is still written.
    if (!scale_.is_null()) transform["scale"] = scale_;
    if (!transform.empty()) o["transform"] = transform;
    if (!components_.empty()) o["components"] = components_;
    if (!children_.empty()) o["children"] = children_;
    return o;
  }

 private:
  std::string name_;
  const char* tag_ = nullptr;
  int layer_ = 0;
  bool active_ = true;
  std::optional<P> position_;
  double angle_ = 0;
  J scale_;
  J components_ = J::array();
  J children_ = J::array();
};

// The "art/" prefix is added here, so callers pass the bare picture name, unlike fields such as
// "spr1" that carry the full path. The colour may be a "#rrggbb" string or an array of four
// numbers; null leaves the key out.
J Sprite(const std::string& art, int order, J color = nullptr) {
  J c = {{"type", "SpriteRenderer"}, {"sprite", "art/" + art}, {"sortingOrder", order}};
  if (!color.is_null()) c["color"] = color;
  return c;
}

J SpriteObject(const std::string& name, const std::string& art, int order, P at, double scale,
               J color = nullptr) {
  return O(name).At(at).Scale(scale).Component(Sprite(art, order, color));
}

// Points are in world space, so the position of the object that carries the line does not shift
// them. An empty list is allowed: the hint, the ropes and HandShow start with a line that has a
// look but no points.
J Line(const std::vector<P>& points, double width, const char* color, int order) {
  J positions = J::array();
  for (auto [x, y] : points) positions.push_back(J::array({R4(x), R4(y)}));
  return {{"type", "LineRenderer"}, {"positions", positions}, {"startWidth", width},
          {"endWidth", width},      {"startColor", color},    {"endColor", color},
          {"useWorldSpace", true},  {"sortingOrder", order}};
}

// Uses the same width, colour and texture as the rope's mesh in Stage, so an arm drawn as a line
// looks like the live one.
J ArmLine(const std::vector<P>& points) {
  J drawn = Line(points, kArmWidth, kArmColor, kOrderArm);
  drawn["texture"] = kArmTexture;
  return drawn;
}

// The shape decides the key: a circle takes one number as "radius", anything else a width and
// height as "size". Both are in the object's own units and grow with its scale, which is why some
// callers divide by the scale first.
J Trigger(const char* shape, J size) {
  J c = {{"type", shape}, {"isTrigger", true}};
  // The shape is wrapped in a std::string because comparing two char pointers would compare
  // addresses, not text.
  c[std::string(shape) == "CircleCollider" ? "radius" : "size"] = size;
  return c;
}

// The objects that get this component all start inactive. Where several appear together, as with
// spikes or flames, only the first carries it, so that one appearance has one sound.
J Sound(const std::string& name) {
  return {{"type", "HazardSound"}, {"clip", "sound/" + name}};
}

// The value must be an array that starts with two numbers, x then y or width then height.
P ToP(const eng::Json& v) {
  return {v[0].get<double>(), v[1].get<double>()};
}
std::vector<P> ToPs(const eng::Json& v) {
  std::vector<P> out;
  for (const eng::Json& p : v) out.push_back(ToP(p));
  return out;
}
// For fields that always hold a number. One that may be null, such as the smoke's "zone", is read
// with Get and tested first.
double Num(const RoomPiece& p, const char* field) {
  return p.Get(field).get<double>();
}

// Turns v anticlockwise about the origin, with y pointing up: (0.3, 0) by 90 degrees becomes (0,
// 0.3).
P Rotate(P v, double degrees) {
  const double a = degrees * M_PI / 180;
  return {v.first * std::cos(a) - v.second * std::sin(a),
          v.first * std::sin(a) + v.second * std::cos(a)};
}

// prefix and a number ("Wall3"), built by appending (GCC 12 warns falsely on "text" + string&&).
std::string Numbered(const char* prefix, long long n) {
  std::string out = prefix;
  out += std::to_string(n);
  return out;
}

// Changes the first letter only, so "spikes" becomes "Spikes"; an empty string comes back as it
// is. The cast to unsigned char is needed because toupper is undefined for negative char values.
// Paths such as "Traps/Spikes" rely on this spelling.
std::string Capitalized(std::string s) {
  if (!s.empty()) s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
  return s;
}

// A theme not named here gets the plain block, so a new theme works without wall art of its own.
const char* WallArt(const std::string& theme) {
  if (theme == "night" || theme == "forest") return "wall_stone";
  if (theme == "ice") return "wall_ice";
  if (theme == "lava") return "wall_metal";
  if (theme == "candy") return "wall_candy";
  return "wall_block";
}

// There is no fallback here, unlike WallArt: a theme "ice" asks for "background_ice", so each
// theme other than the default needs a picture of that name.
std::string BackgroundArt(const std::string& theme) {
  return theme == Room::kDefaultTheme ? "background" : "background_" + theme;
}

// The pointers lead into room.pieces, so the room must stay unchanged while they are used. The
// room's order is kept, and since objects are numbered by that order, sorting here would change
// names and break the paths built from them.
std::vector<const RoomPiece*> Of(const Room& room, const char* list) {
  std::vector<const RoomPiece*> out;
  for (const RoomPiece& p : room.pieces) {
    if (std::string(p.kind->list) == list) out.push_back(&p);
  }
  return out;
}

// --- The plain pieces: walls, traps, targets, pickups -----------------------------------

J Wall(const std::string& name, const RoomPiece& w, const char* art) {
  // The wall picture is taken as a square of this side, and the collider has the same side, so one
  // scale stretches both alike. A wall of 2.56 by 0.64 gets the scale 2 by 0.5.
  const double side = 1.28;
  const P size = ToP(w.Get("size"));
  return O(name)
      .At(w.At())
      .Angle(Num(w, "angle"))
      .Layer(kLayerWall)
      .Scale(size.first / side, size.second / side)
      .Component(Sprite(art, kOrderWall))
      .Component({{"type", "BoxCollider"}, {"size", {side, side}}});
}

J Trap(size_t i, const RoomPiece& t) {
  const std::string kind = t.kind->name;
  // A trap that cuts the arm is tinted and goes on its own layer, the one DragHand receives as
  // "layerTrap"; other traps stay on the common trap layer.
  const bool cuts = t.Get("cutsArm").get<bool>();
  const J color = cuts ? J("#ff6a6a") : J();
  J collider = kind == "saw" ? Trigger("CircleCollider", 0.55)
                             : Trigger("BoxCollider", {1.28 * 0.9, 0.64 * 0.8});
  // The number counts all plain traps, whatever their kind: a saw followed by spikes gives Saw1
  // and Spikes2. RoomTemplateJson counts the same way when it builds the paths to "Shut" and
  // "Open", so the two must change together.
  O trap(Numbered(Capitalized(kind).c_str(), i + 1));
  // The picture sits in the child "Open" while the collider stays on the trap itself, so the look
  // can be swapped without touching the trigger. Any tag other than "Player2" is written as
  // "Player".
  trap.At(t.At())
      .Angle(Num(t, "angle"))
      .Scale(Num(t, "size"))
      .Tag(t.Get("tag").get_ref<const std::string&>() == "Player2" ? "Player2" : "Player")
      .Layer(cuts ? kLayerArmTrap : kLayerTrap)
      .Component(collider)
      .Child(O("Open").Component(Sprite(kind, kOrderTrap, color)));
  // Spikes have a second look, snapped shut, for the loss of the second kind.
  if (kind == "spikes") {
    // Added to all spikes, though RoomTemplateJson lists only those tagged "Player2" for the swap;
    // on the others it just stays inactive.
    trap.Child(
        O("Shut").Active(false).Scale(1, 0.6).Component(Sprite(kind, kOrderTrap, "#c0392b")));
  }
  return trap;
}

// A holder per target, so that each target has a path of its own; returns the holder and the
// path of its "target".
std::pair<J, std::string> Target(size_t i, const RoomPiece& t) {
  // A kind other than "active", "collector" and "decoy" makes a plain gem, with no TargetEffect
  // and nothing beside it.
  const std::string kind = t.kind->name;
  const std::string holder = Numbered(Capitalized(kind).c_str(), static_cast<long long>(i) + 1);
  const P at = t.At();
  // The gem carries the room position itself, because the holder is left at the origin. Pieces
  // turns this round for a gem on a rope.
  O gem("target");
  gem.At(at)
      .Scale(kind == "collector" ? 0.7 : kGemScale)
      .Layer(kLayerTarget)
      .Component(Sprite(kind == "collector" ? "star" : "gem", kOrderTarget))
      .Component(Trigger("CircleCollider", kind == "collector" ? 0.6 : 0.7));
  std::vector<J> extras;
  const std::string base = "Targets/" + holder + "/";
  if (kind == "active") {
    extras.push_back(
        SpriteObject("Bubble", "status_indicator", kOrderEffect, at, 1.1, {0.7, 0.9, 1, 0.55}));
    // Hidden until the effect shows it. The tween then waits 0.35 and shrinks it to nothing over
    // 0.3, so it is gone 0.65 after it starts.
    extras.push_back(O("Burst")
                         .At(at)
                         .Scale(0.9)
                         .Active(false)
                         .Component(Sprite("star", kOrderEffect))
                         .Component({{"type", "TweenComponent"},
                                     {"kind", "Scale"},
                                     {"endValue", {0, 0, 1}},
                                     {"duration", 0.3},
                                     {"delay", 0.35},
                                     {"ease", "InBack"}}));
    // These paths start from the template's root, so they include "Targets" and the holder's
    // numbered name. The bubble goes off as the burst comes on.
    gem.Component({{"type", "TargetEffect"},
                   {"target", "ACTIVE"},
                   {"targetTrue", true},
                   {"objectShow", {base + "Burst"}},
                   {"objectOff", {base + "Bubble"}}});
  } else if (kind == "collector") {
    // Nothing is swapped for this kind; the room's quota goes in as "nbtargetWin".
    gem.Component({{"type", "TargetEffect"},
                   {"target", "TARGET47"},
                   {"targetTrue", true},
                   {"nbtargetWin", t.Get("quota")},
                   {"objectShow", J::array()},
                   {"objectOff", J::array()}});
  } else if (kind == "decoy") {
    // Looks like a gem, bites like a trap: spikes spring out of it.
    gem.Tag("Player");
    extras.push_back(O("Teeth").At(at).Active(false).Scale(0.6).Component(
        Sprite("spikes", kOrderEffect, "#c0392b")));
    // "targetTrue" is false here and true for the other two kinds. In the same way
    // RoomTemplateJson passes over decoys when it picks the main target.
    gem.Component({{"type", "TargetEffect"},
                   {"target", "ACTIVE"},
                   {"targetTrue", false},
                   {"objectShow", {base + "Teeth"}},
                   {"objectOff", J::array()}});
  }
  O out(holder);
  // The gem must be the first child, since Pieces reaches it as children[0].
  out.Child(gem).Children(extras);
  return {out, base + "target"};
}

J Pickup(size_t i, P at) {
  return O(Numbered("Pickup", i + 1))
      .Child(O("target")
                 .At(at)
                 .Scale(kPickupScale)
                 .Layer(kLayerTarget)
                 .Component(Sprite("gem", kOrderTarget, {0.75, 1, 0.8, 1}))
                 .Component(Trigger("CircleCollider", 0.94)));
}

// --- The behaving hazards (tools/levelgen/traps_a.py) -----------------------------------

O Danger(const std::string& name) {
  // The setters return a reference to the temporary, so the move takes its contents over into the
  // result before the temporary dies; without it the object would be copied.
  return std::move(O(name).Tag("Player").Layer(kLayerTrap));
}

// The kinds are tested in turn, and one that matches none of them is built as the shuttle at the
// end. Hazards with several parts that move or switch separately use a holder left at the origin,
// so their children keep room coordinates; the others stand at their place and their children are
// relative to it. Paths inside a hazard begin with self, so name must be the one the object gets
// under "Traps".
J Hazard(const std::string& name, const RoomPiece& h) {
  const std::string kind = h.kind->sourceKind;
  const std::string self = "Traps/" + name;
  const P at = h.At();
  if (kind == "beacon") {
    // Starts with the dark picture, which is also "spr2"; the lit one is "spr1".
    return Danger(name)
        .At(at)
        .Scale(Num(h, "size"))
        .Component(Sprite("mine_dark", kOrderTrap))
        .Component(Trigger("CircleCollider", 0.5))
        .Component({{"type", "TrapGameEffect"},
                    {"trap", "SWITCHSPRITE"},
                    {"speed", Num(h, "speed")},
                    {"spr1", "art/mine_lit"},
                    {"spr2", "art/mine_dark"},
                    {"Sprme", self}});
  }
  if (kind == "slider") {
    // The two lists are paired by index, so "to" needs at least as many points as "from".
    const auto from = ToPs(h.Get("from")), to = ToPs(h.Get("to"));
    // Homes and outs are empty objects that only mark places. They stand beside the pieces, not
    // under them, so they stay put while a piece moves.
    std::vector<J> pieces, homes, outs;
    J moves = J::array(), pos1 = J::array(), pos2 = J::array();
    for (size_t i = 0; i < from.size(); ++i) {
      const std::string n = std::to_string(i + 1);
      pieces.push_back(Danger("Piece" + n)
                           .At(from[i])
                           .Component(Sprite("spikes", kOrderTrap))
                           .Component(Trigger("BoxCollider", {1.15, 0.5})));
      homes.push_back(O("Home" + n).At(from[i]));
      outs.push_back(O("Out" + n).At(to[i]));
      moves.push_back(self + "/Piece" + n);
      // "pos1" gets the far places and "pos2" the starting ones, both in the order of "objMove";
      // swapping them would reverse the movement's ends.
      pos1.push_back(self + "/Out" + n);
      pos2.push_back(self + "/Home" + n);
    }
    const double reach = Num(h, "reach");
    // The ring shows how far the sensor reaches. Its picture is taken as 0.48 in radius, so a
    // reach of 0.96 draws it at scale 2, the same size as the trigger.
    J sensor =
        O("Sensor")
            .At(at)
            .Layer(kLayerTrap)
            .Child(O("Ring")
                       .Scale(reach / 0.48)
                       .Component(Sprite("status_indicator", kOrderTrap - 1, {1, 0.4, 0.3, 0.25})))
            .Component(Trigger("CircleCollider", reach))
            .Component({{"type", "TrapGameEffect"},
                        {"trap", "TRAPMOVE"},
                        {"speed", Num(h, "speed")},
                        {"objMove", moves},
                        {"pos1", pos1},
                        {"pos2", pos2}});
    return O(name).Child(sensor).Children(pieces).Children(homes).Children(outs);
  }
  if (kind == "alarm") {
    // Starts with the unlit picture and a hidden glow. The glow is a child, so it grows with the
    // alarm's size and needs no position.
    return Danger(name)
        .At(at)
        .Scale(Num(h, "size"))
        .Child(O("Glow")
                   .Active(false)
                   .Scale(1.1)
                   .Component(Sprite("alarm_glow", kOrderEffect))
                   .Component(Sound("trap_alarm")))
        .Component(Sprite("alarm_off", kOrderTrap))
        .Component(Trigger("BoxCollider", {1.0, 0.9}))
        .Component({{"type", "TrapGameEffect"},
                    {"trap", "BAODONG"},
                    {"spr1", "art/alarm_on"},
                    {"spr2", "art/alarm_off"},
                    {"Sprme", self}});
  }
  // Only the weight is tagged and carries a trigger; the holder marks the landing place and runs
  // the animation. The height of 5 is in the holder's units, so at size 0.8 the weight starts 4
  // above.
  if (kind == "dropper") {
    // The weight starts above its place (the animation's first key) and drops into it.
    return O(name)
        .At(at)
        .Scale(Num(h, "size"))
        .Child(Danger("Weight")
                   .At({0, 5})
                   .Component(Sprite("weight", kOrderTrap))
                   .Component(Trigger("BoxCollider", {0.95, 1.05})))
        .Component({{"type", "SkeletonAnimation"}, {"skeletonData", "anim/weight_drop"}})
        .Component({{"type", "TrapGameEffect"},
                    {"trap", "SETANI"},
                    {"Chay", {self}},
                    {"nameAnim", {"drop"}}});
  }
  if (kind == "plate") {
    const auto spikes = ToPs(h.Get("spikes"));
    // Each spike has a lid at the same point, drawn one order higher. The spikes start hidden and
    // the lids shown, and the plate's effect swaps the two lists.
    std::vector<J> shown, lids;
    J showPaths = J::array(), lidPaths = J::array();
    for (size_t i = 0; i < spikes.size(); ++i) {
      const std::string n = std::to_string(i + 1);
      O spike = Danger("Spike" + n);
      spike.At(spikes[i])
          .Active(false)
          .Component(Sprite("spikes", kOrderTrap))
          .Component(Trigger("BoxCollider", {1.15, 0.5}));
      if (i == 0) spike.Component(Sound("trap_spikes"));
      shown.push_back(spike);
      // The lid has no trigger and no danger tag, so a closed hole is only a picture.
      lids.push_back(O("Lid" + n).At(spikes[i]).Component(Sprite("lid", kOrderTrap + 1)));
      showPaths.push_back(self + "/Spike" + n);
      lidPaths.push_back(self + "/Lid" + n);
    }
    J plate = O("Plate")
                  .At(at)
                  .Layer(kLayerTrap)
                  .Component(Sprite("plate", kOrderTrap - 1))
                  .Component(Trigger("BoxCollider", {1.1, 0.45}))
                  .Component({{"type", "TrapGameEffect"},
                              {"trap", "ACTIVE"},
                              {"delayShow", Num(h, "delayShow")},
                              {"delayOff", Num(h, "delayOff")},
                              {"objectShow", showPaths},
                              {"objectOff", lidPaths}});
    return O(name).Child(plate).Children(shown).Children(lids);
  }
  if (kind == "laser") {
    // The beam picture is 1.28 long and its trigger as well, so the x scale stretches both. A
    // length of 2.56 gives scale 2, with the posts at 1.48 on either side of the centre.
    const double length = Num(h, "length");
    O laser(name);
    laser.At(at)
        .Angle(Num(h, "angle"))
        .Child(Danger("Beam")
                   .Scale(length / 1.28, 1)
                   .Active(false)
                   .Component(Sprite("laser", kOrderTrap))
                   .Component(Trigger("BoxCollider", {1.28, 0.2}))
                   .Component(Sound("trap_laser")));
    // The posts hang on the laser and not on the beam, so they are not stretched with it and stay
    // visible while the beam is inactive.
    for (int side : {-1, 1}) {
      laser.Child(O(side < 0 ? "Post1" : "Post2")
                      .At({side * (length / 2 + 0.2), 0})
                      .Component(Sprite("emitter", kOrderTrap + 1)));
    }
    return laser.Component(
        {{"type", "TrapGameEffect"}, {"trap", "ACTIVECONTAC"}, {"speed", Num(h, "speed")}});
  }
  // The trigger grows with the picture because both hang on the same object's scale: at scale 2
  // the radius of 0.5 reaches 1.
  if (kind == "thorn") {
    const double start = Num(h, "start");
    return Danger(name)
        .At(at)
        .Scale3(start, start, start)
        .Component(Sprite("thorn_ball", kOrderTrap))
        .Component(Trigger("CircleCollider", 0.5))
        .Component({{"type", "TrapGameEffect"},
                    {"trap", "TRAPSCALE"},
                    {"speed", Num(h, "speed")},
                    {"ScaleToTrap", Num(h, "grown")}});
  }
  if (kind == "watcher") {
    // The figure has no trigger of its own; its effect is given the path of the hand instead.
    O figure(name);
    figure.At(at).Scale(1.3);
    J poses = J::array();
    for (const char* pose : {"Away", "Watching", "Caught"}) {
      std::string art = std::string("watcher_") + pose;
      // Art names are lower case while the objects keep their capital, as the paths below need:
      // "Watching" shows "watcher_watching".
      for (char& c : art) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      O o(pose);
      // Exactly one pose, "Away", is active at the start.
      o.Active(std::string(pose) == "Away").Component(Sprite(art, kOrderTrap));
      if (std::string(pose) == "Watching") o.Component(Sound("trap_watcher_turn"));
      if (std::string(pose) == "Caught") o.Component(Sound("trap_watcher_caught"));
      figure.Child(o);
      poses.push_back(self + "/" + pose);
    }
    return figure.Component({{"type", "TrapGameEffect"},
                             {"trap", "DOLL"},
                             {"speed", Num(h, "speed")},
                             {"hand", kHand},
                             {"objectShow", poses}});
  }
  if (kind == "flames") {
    const auto vents = ToPs(h.Get("vents"));
    std::vector<J> flames;
    J shown = J::array();
    for (size_t i = 0; i < vents.size(); ++i) {
      const std::string n = Numbered("Flame", i + 1);
      O flame = Danger(n);
      flame.At(vents[i])
          .Active(false)
          .Component(Sprite("flame", kOrderTrap))
          .Component(Trigger("BoxCollider", {0.5, 0.8}));
      if (i == 0) flame.Component(Sound("trap_flame"));
      flames.push_back(flame);
      shown.push_back(self + "/" + n);
    }
    // The effect sits on an object apart from the flames, which are themselves switched on and
    // off, so it stays active whichever of them are shown.
    J holder = O("Vents").Component({{"type", "TrapGameEffect"},
                                     {"trap", "SHOWHIDE"},
                                     {"speed", Num(h, "speed")},
                                     {"objectShow", shown}});
    return O(name).Child(holder).Children(flames);
  }
  if (kind == "piranha") {
    // content/art/water.svg is 1.28 units tall with its water line 0.14 below its top; the fish
    // reaches 0.384 units above and below its centre.
    const double x = at.first, width = Num(h, "width"), waterY = Num(h, "water");
    // The drawn surface is 0.04 below the water height, and the floor lies 0.1 below the fish's
    // lower edge at the bottom of its path.
    const double line = waterY - 0.04, floor = Num(h, "bottom") - 0.384 - 0.1;
    // The water must cover the depth below its drawn line, and is never squashed below its natural
    // size. With water 0 and bottom -2, the line is -0.04 and the floor -2.484, so the stretch is
    // 2.444 / 1.14, about 2.144.
    const double stretch = std::max(1.0, (line - floor) / (1.28 - 0.14));
    // The strip above the water line stretches too. In the same example the top is about 0.26 and
    // the centre about -1.112, which puts the lower edge back at -2.484.
    const double top = line + 0.14 * stretch;
    // Drawn above traps and targets and slightly see-through, so the fish shows through the water.
    J water = O("Water")
                  .At({x, R4(top - 1.28 * stretch / 2)})
                  .Scale(width / 2.56, R4(stretch))
                  .Component(Sprite("water", kOrderTarget + 1, {1, 1, 1, 0.9}));
    J collider = Trigger("CircleCollider", 0.5);
    // The trigger starts switched on only if the fish starts at or above the water height; a fish
    // placed under water starts with it off.
    collider["enabled"] = at.second >= waterY;
    J fish = Danger("Fish")
                 .At(at)
                 .Scale(0.6)
                 .Component(Sprite("piranha_a", kOrderTrap))
                 .Component(collider);
    return O(name)
        .Child(fish)
        .Child(water)
        .Child(O("Up").At({x, Num(h, "top")}))
        .Child(O("Down").At({x, Num(h, "bottom")}))
        .Child(O("Zero").At({x, waterY}))
        .Component({{"type", "PiranhaTrap"},
                    {"delayMove", Num(h, "delay")},
                    {"moveSpeed", Num(h, "moveSpeed")},
                    {"posUp", self + "/Up"},
                    {"posDown", self + "/Down"},
                    {"posZero", self + "/Zero"},
                    {"fish", self + "/Fish"},
                    {"fishSprite1", "art/piranha_a"},
                    {"fishSprite2", "art/piranha_b"},
                    {"fishCollider", self + "/Fish"}});
  }
  // The shuttle: a beetle going between its place and "to".
  J body = Danger("Body")
               .At(at)
               .Child(O("Picture").Scale(0.8).Component(Sprite("beetle", kOrderTrap)))
               .Child(O("Signal")
                          .At({0, 0.55})
                          .Active(false)
                          .Scale(0.5)
                          .Component(Sprite("signal_light", kOrderEffect))
                          .Component(Sound("trap_beetle_go")))
               .Component(Trigger("CircleCollider", 0.42));
  // From and To stand beside the body so that they stay put as it moves. The picture is a child of
  // its own, so turning or mirroring it leaves the trigger and the signal light alone. The light's
  // object is always built, but its path is null when the room wants no signal.
  return O(name)
      .Child(body)
      .Child(O("From").At(at))
      .Child(O("To").At(ToP(h.Get("to"))))
      .Component({{"type", "MoveTrap"},
                  {"pos1", self + "/From"},
                  {"pos2", self + "/To"},
                  {"speed", Num(h, "speed")},
                  {"timeDelay", Num(h, "pause")},
                  {"trapMove", self + "/Body"},
                  {"trapRotate", self + "/Body/Picture"},
                  {"contacRotate", h.Get("spin")},
                  {"contacScale", h.Get("mirror")},
                  {"objectScale", self + "/Body/Picture"},
                  {"traffiLight", h.Get("signal").get<bool>() ? J(self + "/Body/Signal") : J()}});
}

// --- The gadgets (tools/levelgen/traps_b.py) --------------------------------------------

J TriggerBox(P size) {
  return Trigger("BoxCollider", {size.first, size.second});
}

// The live flag sets both the trigger and the flames, so the look and the danger agree at the
// start. The object is not scaled, which keeps the box in room units; only the flames picture is
// stretched to the size.
J Fire(const std::string& name, P at, P size, bool live) {
  J box = TriggerBox(size);
  if (!live) box["enabled"] = false;
  return O(name)
      .At(at)
      .Tag("Player")
      .Layer(kLayerTrap)
      .Component(box)
      .Child(O("Flames")
                 .Active(live)
                 .Scale(size.first, size.second)
                 .Component(Sprite("flames", kOrderTrap)));
}

// Each kind is numbered on its own from 1 in the room's order, so the counter is reset before each
// loop. The names are repeated in paths under "Gadgets", and the bombs' chains also rely on them.
std::vector<J> Gadgets(const Room& room) {
  std::vector<J> out;
  size_t i = 0;
  for (const RoomPiece* p : Of(room, "posts")) {
    // The picture and the solid body share this scale: a post of size 0.64 is scaled by 0.5, and
    // its 1.28 box becomes 0.64.
    const double scale = Num(*p, "size") / 1.28;
    out.push_back(O(Numbered("Post", ++i))
                      .At(p->At())
                      .Scale(scale)
                      .Component(Sprite("post", kOrderWall))
                      .Child(O("Body")
                                 .Layer(kLayerWall)
                                 .Component({{"type", "BoxCollider"}, {"size", {1.28, 1.28}}})));
  }
  i = 0;
  for (const RoomPiece* p : Of(room, "bombs")) {
    // A chain holds the bombs' numbers counted from 1, so 2 means "Gadgets/Bomb2". They become
    // plain paths, so a bomb may name one that is built later.
    J chain = J::array();
    for (const eng::Json& n : p->Get("chain"))
      chain.push_back(Numbered("Gadgets/Bomb", n.get<int64_t>()));
    // The bomb is unscaled, so the blast radius is in room units. The trigger goes on an inactive
    // child, apart from the bomb's own smaller one.
    J blast = Trigger("CircleCollider", Num(*p, "blast"));
    out.push_back(
        O(Numbered("Bomb", ++i))
            .At(p->At())
            .Tag("Player")
            .Layer(kLayerTrap)
            .Component(Sprite("bomb", kOrderTrap))
            .Component(Trigger("CircleCollider", 0.42))
            .Component({{"type", "BoomLv9"}, {"bomTrum", chain}})
            .Child(O("Effect").Scale3(0, 0, 0).Component(Sprite("bomb_blast", kOrderEffect)))
            .Child(O("Blast")
                       .Active(false)
                       .Tag("Player")
                       .Layer(kLayerTrap)
                       .Component(blast)
                       .Component({{"type", "ImpactPlayAudio"},
                                   {"id", 1},
                                   {"soundPlay", "sound/bomb_blast"}})));
  }
  // Children are placed relative to their parent. The fists and snow guns are neither turned nor
  // scaled, so subtracting is enough: a rest point at (3, 1) for a fist at (1, 1) becomes (2, 0).
  auto local = [](P p, P origin) { return P{p.first - origin.first, p.second - origin.second}; };
  i = 0;
  for (const RoomPiece* p : Of(room, "fists")) {
    const std::string name = Numbered("Fist", ++i), path = std::string(kGadgets) + "/" + name;
    const P at = p->At(), size = ToP(p->Get("size"));
    const P rest = local(ToP(p->Get("rest")), at), reach = local(ToP(p->Get("reach")), at);
    // The zone is the trigger of the fist itself, and the glove, which starts at the rest point,
    // carries the danger. The glove's radius is divided by its scale of 0.6 so that it measures
    // 0.38 in the room.
    out.push_back(
        O(name)
            .At(at)
            .Component(TriggerBox(size))
            .Component({{"type", "tayDamlv10"},
                        {"posDow", path + "/Rest"},
                        {"PosUp", path + "/Reach"},
                        {"TayDam", path + "/Glove"},
                        {"soundHit", "sound/fist_punch"}})
            .Child(
                O("Zone")
                    .Scale(size.first, size.second)
                    .Component(Sprite("danger_zone", kOrderBackground + 1, {1, 0.55, 0.3, 0.25})))
            .Child(O("Rest").At(rest))
            .Child(O("Reach").At(reach))
            .Child(O("Spring").At(rest).Scale(0.6).Component(Sprite("fist_spring", kOrderTrap)))
            .Child(O("Glove")
                       .At(rest)
                       .Tag("Player")
                       .Layer(kLayerTrap)
                       .Scale(0.6)
                       .Component(Sprite("fist", kOrderTrap + 1))
                       .Component(Trigger("CircleCollider", 0.38 / 0.6))));
  }
  i = 0;
  for (const RoomPiece* p : Of(room, "snowGuns")) {
    const std::string name = Numbered("SnowGun", ++i), path = std::string(kGadgets) + "/" + name;
    const P at = p->At(), size = ToP(p->Get("size"));
    // The trigger on the gun's own object is the zone, and "boxme" names that same object. The
    // snow starts at a fifth of its picture's size, so its radius of 0.5 starts as 0.1.
    out.push_back(O(name)
                      .At(at)
                      .Component(TriggerBox(size))
                      .Component({{"type", "SungTuyetlv17"},
                                  {"tuyet", path + "/Snow"},
                                  {"boxme", path},
                                  {"scalebulet", Num(*p, "scale")},
                                  {"soundHit", "sound/snow_puff"}})
                      .Child(O("Zone")
                                 .Scale(size.first, size.second)
                                 .Component(Sprite("danger_zone", kOrderBackground + 1,
                                                   {0.6, 0.85, 1, 0.25})))
                      .Child(O("Gun")
                                 .At(local(ToP(p->Get("gun")), at))
                                 .Scale(0.7)
                                 .Component(Sprite("snow_gun", kOrderTrap)))
                      .Child(O("Snow")
                                 .At(local(ToP(p->Get("snow")), at))
                                 .Tag("Player")
                                 .Layer(kLayerTrap)
                                 .Scale3(0.2, 0.2, 1)
                                 .Component(Sprite("snow", kOrderTrap + 1))
                                 .Component(Trigger("CircleCollider", 0.5))));
  }
  i = 0;
  for (const RoomPiece* p : Of(room, "lamps")) {
    const std::string name = Numbered("Lamps", ++i), path = std::string(kGadgets) + "/" + name;
    // The group stays at the origin, so lamps, light and zone use room coordinates directly.
    O group(name);
    J glow = J::array();
    size_t j = 0;
    for (P lamp : ToPs(p->Get("lamps"))) {
      const std::string n = Numbered("Lamp", ++j);
      group.Child(O(n).At(lamp)
                      .Scale(0.8)
                      .Child(O("Dark").Component(Sprite("lamp_dark", kOrderTrap)))
                      .Child(O("Lit").Component(Sprite("lamp_lit", kOrderTrap + 1))));
      // The lit picture lies over the dark one, so switching this one object off is enough to show
      // the lamp dark.
      glow.push_back(path + "/" + n + "/Lit");
    }
    glow.push_back(path + "/Light");
    const P zone = ToP(p->Get("zone")), size = ToP(p->Get("size"));
    // The zone stands beside the light and not under it, so switching the light off does not take
    // the trigger with it.
    out.push_back(
        group
            .Component({{"type", "LampOnOff"},
                        {"DenBao", glow},
                        {"boxNvp", path + "/Zone"},
                        {"timeDelay", Num(*p, "delay")}})
            .Child(O("Light")
                       .At(zone)
                       .Scale(size.first, size.second)
                       .Component(Sprite("lamp_light", kOrderBackground + 1)))
            .Child(O("Zone").At(zone).Tag("Player").Layer(kLayerTrap).Component(TriggerBox(size))));
  }
  i = 0;
  for (const RoomPiece* p : Of(room, "smoke")) {
    const std::string name = Numbered("Smoke", ++i), path = std::string(kGadgets) + "/" + name;
    const P size = ToP(p->Get("size"));
    const bool reverse = p->Get("reverse").get<bool>(), daoChieu = p->Get("DaoChieu").get<bool>();
    // The lists start empty and are filled as the fires are added below. "boxNvp" stays null when
    // the smoke has no main zone.
    J fields = {{"type", "SmokeLv18"},
                {"DenBao", path + "/Cloud"},
                {"boxNvp", nullptr},
                {"listBoxNvp", J::array()},
                {"objShows", J::array()},
                {"objHides", J::array()},
                {"reverse", reverse},
                {"DaoChieu", daoChieu},
                {"duration", Num(*p, "duration")},
                {"timeOffStart", Num(*p, "start")}};
    O smoke(name);
    // The cloud starts fully transparent: the last number of its colour is 0.
    smoke.Child(O("Cloud")
                    .At(p->At())
                    .Scale(size.first, size.second)
                    .Component(Sprite("smoke", kOrderEffect, {1, 1, 1, 0})));
    // A fire is live while the cloud is away, unless the cloud's coming is that phase.
    const bool liveAtStart = !daoChieu;
    smoke.Child(O("Hiss").Active(false).Component(
        {{"type", "ImpactPlayAudio"}, {"id", 1}, {"soundPlay", "sound/smoke_hiss"}}));
    // The hiss goes in the list of objects shown with the cloud, or in the other one when DaoChieu
    // is set.
    fields[daoChieu ? "objHides" : "objShows"].push_back(path + "/Hiss");
    if (!p->Get("zone").is_null()) {
      smoke.Child(Fire("Fire", ToP(p->Get("zone")), ToP(p->Get("zoneSize")), liveAtStart));
      fields["boxNvp"] = path + "/Fire";
      fields["objHides"].push_back(path + "/Fire/Flames");
    }
    size_t j = 0;
    for (const eng::Json& more : p->Get("more")) {
      // The main fire is plain "Fire", so the further ones count from 2 even when there is no main
      // one.
      const std::string n = Numbered("Fire", j++ + 2);
      // The reverse flag flips the further fires against the main one. Without DaoChieu the main
      // fire starts live, and these start live only if reverse is false; with both flags set, the
      // main one starts out and these start live.
      smoke.Child(Fire(n, ToP(more["at"]), ToP(more["size"]), liveAtStart != reverse));
      fields["listBoxNvp"].push_back(path + "/" + n);
      fields[reverse ? "objShows" : "objHides"].push_back(path + "/" + n + "/Flames");
    }
    out.push_back(smoke.Component(fields));
  }
  return out;
}

// --- The hand, its arm and the win pose (tools/levelgen/hand_rig.py) --------------------

J Stage(const Room& room, bool tutorial) {
  // Builds the live arm: shoulder, rope and hand, with the components that refer to one another by
  // path. DragHand also names "Hint", "Status" and "Tutorial", which RoomTemplateJson adds beside
  // the stage.
  const std::string arm = kArm, hand = kHand;
  // The field "hand" receives the rope's path, while the hand itself goes in as "boxMoveAgain".
  // "Tutorial" is null unless that object is built. "layerTrap" is a bit mask, 1 << 12 or 4096,
  // not a layer number.
  J dragHand = {{"type", "DragHand"},
                {"hand", kRope},
                {"handShow", arm + "/HandShow"},
                {"GocTay", kGocTay},
                {"shoulder", arm + "/Shoulder"},
                {"posBoc", hand + "/Grip"},
                {"boxFind", hand + "/Hand"},
                {"boxMoveAgain", hand},
                {"Lvme", "."},
                {"ObjectHint", "Hint"},
                {"Tutorial", tutorial ? J("Tutorial") : J()},
                {"sttTarget", "Status"},
                {"taycam", "art/hand_closed"},
                {"layerTrap", 1 << kLayerArmTrap},
                {"mautay", kArmColor}};
  // The body is dynamic but has no gravity and a fixed rotation, so it does not fall and contacts
  // do not spin it. Inside it is a second object called "Hand" with its collider switched off;
  // "boxFind" is the path to that one. Wrist and Grip lie on the x axis and so turn with the hand.
  J handObject =
      O("Hand")
          .At(room.hand)
          .Angle(room.handAngle)
          .Layer(kLayerHand)
          .Component(dragHand)
          .Component({{"type", "RigidBody"},
                      {"bodyType", "Dynamic"},
                      {"gravityScale", 0},
                      {"fixedRotation", true}})
          .Component({{"type", "CircleCollider"}, {"radius", kHandRadius}})
          // The art's fingers point up; the hand heads along its own x axis.
          .Child(
              O("Sprite").Angle(-90).Scale(kHandScale).Component(Sprite("hand_open", kOrderHand)))
          .Child(O("Wrist").At({-kWristBack, 0}))
          .Child(O("Hand")
                     .Layer(kLayerHand)
                     .Component(
                         {{"type", "CircleCollider"}, {"enabled", false}, {"radius", kHandRadius}}))
          .Child(O("Grip").At({kGripAhead, 0}));
  // The rope runs from GocTay at the shoulder to the wrist. Its mask holds the wall layer alone,
  // so it wraps around walls, posts and glider blocks but not around traps.
  J rope = O("Rope")
               .Component({{"type", "WrappingRope"},
                           {"root", kGocTay},
                           {"backEnd", hand + "/Wrist"},
                           {"width", kArmWidth},
                           {"wrapLayers", 1 << kLayerWall}})
               .Component({{"type", "MeshRenderer"},
                           {"color", kArmColor},
                           {"texture", kArmTexture},
                           {"sortingOrder", kOrderArm}});
  if (room.watcher) {
    // Any layer name other than "trap" counts as the arm trap layer. With both given the mask is
    // 2048 + 4096 = 6144; an empty list gives 0, and the component is still added.
    int mask = 0;
    for (const std::string& layer : *room.watcher)
      mask |= 1 << (layer == "trap" ? kLayerTrap : kLayerArmTrap);
    J watch = {{"type", "ManagerLight"}, {"Check", true}, {"mater", "Outline"},
               {"materStart", "Normal"}, {"hand", kHand}, {"layer", mask}};
    // The rope is already JSON here, so its component list is extended directly.
    rope["components"].push_back(watch);
  }
  // GocTay stands at the same point as the shoulder but without its scale of 0.7, so it gives the
  // rope a plain anchor.
  return O(kStage).Child(O("Arm")
                             .Child(O("Shoulder")
                                        .At(room.shoulder)
                                        .Scale(0.7)
                                        .Component(Sprite("shoulder", kOrderShoulder)))
                             .Child(O("GocTay").At(room.shoulder))
                             .Child(rope)
                             .Child(O("HandShow").Active(false).Component(ArmLine({})))
                             .Child(handObject));
}

J WinPose(const Room& room, const char* heldArt, double heldScale) {
  const P hand = room.hand;
  // The pose is a picture with no live hand to hang on, so wrist and grip are worked out here. For
  // a hand at the origin turned by 90 degrees, they fall at (0, -0.4) and (0, 0.3). The arm is
  // drawn straight from shoulder to wrist, whatever walls lie between.
  const P back = Rotate({-kWristBack, 0}, room.handAngle),
          ahead = Rotate({kGripAhead, 0}, room.handAngle);
  O pose("WinPose");
  pose.Active(false)
      .Child(O("Arm").Component(
          ArmLine({room.shoulder, {hand.first + back.first, hand.second + back.second}})))
      .Child(O("Catch")
                 .At({hand.first + ahead.first, hand.second + ahead.second})
                 .Scale(heldScale)
                 .Component(Sprite(heldArt, kOrderTarget)))
      .Child(O("Hand")
                 .At(hand)
                 .Angle(room.handAngle - 90)
                 .Scale(kHandScale)
                 .Component(Sprite("hand_closed", kOrderHand)));
  // Each row is an x offset, a y offset and a scale. The offsets are added to the hand's place
  // without being turned by its angle, so the stars stay above it.
  const double stars[3][3] = {{-0.9, 0.6, 0.35}, {0.95, 0.45, 0.3}, {0.1, 1.25, 0.4}};
  for (int i = 0; i < 3; ++i) {
    pose.Child(O(Numbered("Star", i + 1))
                   .At({hand.first + stars[i][0], hand.second + stars[i][1]})
                   .Scale(stars[i][2])
                   .Component(Sprite("star", kOrderEffect)));
  }
  return pose;
}

// --- The hint, the tutorial, the status and the sound -----------------------------------

std::vector<P> Dotted(const std::vector<P>& points, double spacing) {
  // Needs at least one point. Each stretch between two points is cut into equal steps near the
  // wanted spacing, so the corners always get a dot.
  std::vector<P> out = {points[0]};
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    const P a = points[i], b = points[i + 1];
    const double length = std::hypot(b.first - a.first, b.second - a.second);
    // Python's round: halves go to the even neighbour.
    const long steps = std::max(1L, std::lrint(length / spacing));
    // Starts at 1 because the stretch's first point is already there as the end of the one before.
    // A length of 1.25 at spacing 0.5 gives 2.5, rounded to 2 steps of 0.625; a very short stretch
    // still gets one.
    for (long k = 1; k <= steps; ++k) {
      out.push_back({a.first + (b.first - a.first) * k / steps,
                     a.second + (b.second - a.second) * k / steps});
    }
  }
  return out;
}

// The hint path: the source's own, none when it is to be recorded, or the solution backwards.
std::optional<std::vector<P>> HintPoints(const Room& room, P main) {
  // A value that is neither "record" nor an array falls through to the path made from the
  // solution.
  if (room.kept.contains("hint")) {
    const eng::Json& hint = room.kept["hint"];
    if (hint == "record") return std::nullopt;
    if (hint.is_array()) return ToPs(hint);
  }
  std::vector<P> points = {main};
  // The solution's last point is replaced by the main target and its first by the shoulder, so
  // five points add numbers 3, 2 and 1. The size is tested first because the index is unsigned and
  // would wrap for fewer than two points; the path is then just target and shoulder.
  for (size_t i = room.solution.size() >= 2 ? room.solution.size() - 2 : 0;
       i >= 1 && i < room.solution.size(); --i) {
    points.push_back({room.solution[i].x, room.solution[i].y});
  }
  points.push_back(room.shoulder);
  return points;
}

J Hint(const Room& room, P main, const std::string& targetPath) {
  // Without points no dots are made and "CheckHint" is false, but the object still exists, since
  // the hand and the level content name it.
  const auto points = HintPoints(room, main);
  O hint("Hint");
  hint.Active(false);
  if (points) {
    size_t i = 0;
    for (P p : Dotted(*points, kHintDotSpacing)) {
      hint.Child(O(Numbered("P", i++))
                     .At(p)
                     .Scale(kHintDotScale)
                     .Component(Sprite("hint_dot", kOrderHint)));
    }
  }
  return hint.Component(Line({}, 0.05, "#1f5fd1", -4))
      .Component(
          {{"type", "handHint"}, {"CheckHint", points.has_value()}, {"PosTarGet", targetPath}});
}

std::vector<J> Tutorial(const std::vector<P>& path) {
  // The path must hold at least one point, as the pointer starts on the first. The markers form a
  // separate top-level object, so they stay still while the pointer moves along them.
  O points("TutorialPath");
  J moves = J::array();
  for (size_t i = 0; i < path.size(); ++i) {
    points.Child(O(Numbered("P", i)).At(path[i]));
    moves.push_back(Numbered("TutorialPath/P", i));
  }
  // Shifts the picture so that its pixel (78, 14), counted from the top left with the centre at
  // (100, 120), lies on the object's origin. At scale 0.75 that is 0.165 to the right and 0.795
  // down.
  const P tip = {(100 - 78) / 100.0 * kPointerScale, -(120 - 14) / 100.0 * kPointerScale};
  J finger =
      O("Finger")
          .Component({{"type", "SkeletonAnimation"}, {"skeletonData", "anim/finger"}})
          .Child(O("Finger")
                     .Child(O("Open")
                                .At(tip)
                                .Scale(kPointerScale)
                                .Component(Sprite("pointer_hand", kOrderTutorial)))
                     // Pressing: the same hand a shade darker, as if pushed into the screen.
                     .Child(O("Pressed")
                                .Active(false)
                                .At(tip)
                                .Scale(kPointerScale)
                                .Component(Sprite("pointer_hand", kOrderTutorial, "#e4e4e4"))))
          .Child(O("Ripple").Child(O("Ring").Active(false).Scale(0.6).Component(
              Sprite("press_ring", kOrderTutorial - 1))));
  J pointer = O("Tutorial")
                  .Active(false)
                  .At(path[0])
                  .Child(finger)
                  .Component({{"type", "Tutorial"},
                              {"speednow", 3.0},
                              {"animMe", "Tutorial/Finger"},
                              {"posMove", moves}});
  return {points, pointer};
}

// --- Hanging, gliding and falling pieces (tools/levelgen/pieces.py) ----------------------

constexpr const char* kPieces = "Pieces";
constexpr double kWeightArt = 1.28, kWeightRadius = 0.5, kRockRadius = 0.45, kSawRadius = 0.55;
constexpr double kSpikesArtW = 1.28, kSpikesArtH = 0.64;
constexpr int kRopeWrapMask = 1 << kLayerWall;

J Weight(const std::string& name, P at, double size, bool ignoreCasts) {
  // Size 1 means a weight 1 unit wide: the 1.28 picture is scaled by 0.78125. The radius is
  // divided by that scale, giving 0.64, so that it measures 0.5 in the room. The size must be
  // above zero, because the scale is a divisor.
  const double scale = size * kWeightRadius * 2 / kWeightArt;
  O weight(name);
  weight.At(at)
      .Scale(scale)
      .Tag("Player")
      .Layer(kLayerTrap)
      .Component(Sprite("weight", kOrderTrap))
      .Component(Trigger("CircleCollider", kWeightRadius * size / scale))
      .Component({{"type", "RigidBody"}, {"bodyType", "Dynamic"}, {"mass", 1}});
  if (ignoreCasts) weight.Component({{"type", "RopeIgnoreLayerResetter"}});
  return weight;
}

// The rope makes its hooks as children of its own object and clears any it finds there, so
// the pin that shows the anchor is an object beside it.
std::vector<J> RopeObjects(size_t i, const RoomPiece& rope, const std::string& bodyPath) {
  // The line starts without points. The index gives both names, and Pieces uses the same one for
  // the weight, so Rope2 carries Weight2.
  const P anchor = ToP(rope.Get("anchor"));
  J line = Line({}, 0.06, "#6b4a2b", kOrderTrap);
  return {O(Numbered("Pin", static_cast<long long>(i) + 1))
              .At(anchor)
              .Scale(0.25)
              .Component(Sprite("post", kOrderTrap + 1)),
          O(Numbered("Rope", static_cast<long long>(i) + 1))
              .At(anchor)
              .Component(line)
              .Component({{"type", "RopeDJ"},
                          {"connectedObject", bodyPath},
                          {"collisionMask", kRopeWrapMask},
                          {"collisionTolerance", 0.3},
                          {"thickness", rope.Get("thickness")}})};
}

J Glider(size_t i, const RoomPiece& g) {
  const std::string name = Numbered("Glider", static_cast<long long>(i) + 1);
  const std::string path = std::string(kPieces) + "/" + name;
  const P from = ToP(g.Get("from")), size = ToP(g.Get("size"));
  // The same movement component serves both kinds. Its end points are objects beside the moving
  // one, so they do not travel with it.
  const J move = {{"type", "MoveObj"},
                  {"loop", g.Get("loop")},
                  {"pos1", path + "/From"},
                  {"pos2", path + "/To"},
                  {"duration", g.Get("duration")},
                  {"delay", g.Get("delay")},
                  {"listAnimStopWhenPassToTarget", J::array()}};
  J mover;
  // The gate's bar is itself the danger and is stretched to size: 2.56 by 0.64 gives the scale 2
  // by 1 and a trigger of 2.304 by 0.512. Any other kind becomes a solid block on a cart.
  if (std::string(g.kind->name) == "gate") {
    mover = O("Bar")
                .At(from)
                .Tag("Player")
                .Layer(kLayerTrap)
                .Scale(size.first / kSpikesArtW, size.second / kSpikesArtH)
                .Component(Sprite("spikes", kOrderTrap))
                .Component(Trigger("BoxCollider", {kSpikesArtW * 0.9, kSpikesArtH * 0.8}))
                .Component(move);
  } else {
    // The block and its saw ride on one unscaled object, so the saw keeps its shape.
    const double side = 1.28;
    O cart("Cart");
    cart.At(from).Component(move).Child(
        O("Block")
            .Layer(kLayerWall)
            .Scale(size.first / side, size.second / side)
            .Component(Sprite("wall_block", kOrderWall))
            .Component({{"type", "BoxCollider"}, {"size", {side, side}}}));
    if (g.Get("saw").get<bool>()) {
      // The saw sits 0.25 above the block's top edge: on a block 0.5 high its centre is at 0.5. At
      // scale 0.8 its radius comes to 0.44.
      cart.Child(O("Saw")
                     .At({0, size.second / 2 + 0.25})
                     .Tag("Player")
                     .Layer(kLayerTrap)
                     .Scale(0.8)
                     .Child(O("Open").Component(Sprite("saw", kOrderTrap)))
                     .Component(Trigger("CircleCollider", kSawRadius)));
    }
    mover = cart;
  }
  return O(name).Child(O("From").At(from)).Child(O("To").At(ToP(g.Get("to")))).Child(mover);
}

J Drop(size_t i, const RoomPiece& d) {
  const double size = Num(d, "size");
  // Same sum as for a weight, with a radius of 0.45: size 1 is scaled by 0.7031 and is 0.9 wide in
  // the room. Here too the size must be above zero.
  const double scale = size * kRockRadius * 2 / kWeightArt;
  return O(Numbered("Drop", static_cast<long long>(i) + 1))
      .At(d.At())
      .Scale(scale)
      .Tag("Player")
      .Layer(kLayerTrap)
      .Component(Sprite("weight", kOrderTrap, "#8a8a8a"))
      .Component(Trigger("CircleCollider", kRockRadius * size / scale))
      .Component({{"type", "RigidBody"},
                  {"bodyType", "Dynamic"},
                  {"mass", 1},
                  {"gravityScale", d.Get("gravity")}})
      // Nothing stops a rock once it has fallen past the floor: it goes for good.
      .Component({{"type", "OutDestroyer"}});
}

// The pieces' objects; a gem hung on a rope turns its holder (in targets) into the swinging
// body, the gem riding on it at its centre.
std::vector<J> Pieces(const Room& room, std::vector<J>& targets) {
  std::vector<J> out;
  size_t i = 0;
  for (const RoomPiece* rope : Of(room, "ropes")) {
    std::string body;
    if (std::string(rope->kind->name) == "gemRope") {
      // The rope counts targets from 1. The index fits only while the room's targets come first in
      // the list, in their own order, which is why RoomTemplateJson adds the pickups after them.
      const size_t n = static_cast<size_t>(rope->Get("target").get<int64_t>() - 1);
      J& holder = targets[n];
      J& gem = holder["children"][0];
      const P at = Of(room, "targets")[n]->At();
      // The holder takes over the gem's place and the gem's own position is removed, so the gem
      // stays where it was but now rides at the body's centre. Keeping both would count the
      // position twice.
      holder["transform"]["position"] = J::array({R4(at.first), R4(at.second)});
      gem["transform"].erase("position");
      // Target makes its holders without components, so the key is normally absent until the body
      // is added.
      if (!holder.contains("components")) holder["components"] = J::array();
      holder["components"].push_back({{"type", "RigidBody"}, {"bodyType", "Dynamic"}, {"mass", 1}});
      body = "Targets/" + holder["name"].get<std::string>();
    } else {
      body = std::string(kPieces) + "/" + Numbered("Weight", static_cast<long long>(i) + 1);
      out.push_back(Weight(Numbered("Weight", static_cast<long long>(i) + 1), rope->At(),
                           Num(*rope, "size"), rope->Get("ignoreCasts").get<bool>()));
    }
    for (const J& o : RopeObjects(i, *rope, body)) out.push_back(o);
    // Counts ropes of both kinds, so weight numbers may skip: a gem rope followed by a weight
    // gives Rope1, Rope2 and only Weight2.
    ++i;
  }
  i = 0;
  for (const RoomPiece* g : Of(room, "gliders")) out.push_back(Glider(i++, *g));
  i = 0;
  for (const RoomPiece* d : Of(room, "drops")) out.push_back(Drop(i++, *d));
  return out;
}

}  // namespace

// The objects are built in one order and listed in another. Targets must be finished, including
// the changes Pieces makes, before they are copied into "Targets"; the list of children then sets
// the order in the template.
eng::Json RoomTemplateJson(const Room& room, const std::string& name) {
  std::vector<J> targets;
  J targetPaths = J::array();
  std::string mainPath, mainKind;
  P main{0, 0};
  size_t i = 0;
  for (const RoomPiece* t : Of(room, "targets")) {
    auto [holder, path] = Target(i++, *t);
    targets.push_back(holder);
    targetPaths.push_back(path);
    // The first target that is not a decoy is the main one. The hint leads to it, the status is
    // placed by it, and the win pose shows it held. With no such target, main stays at (0, 0).
    if (mainPath.empty() && std::string(t->kind->name) != "decoy") {
      mainPath = path;
      mainKind = t->kind->name;
      main = t->At();
    }
  }
  const auto pickups = Of(room, "pickups");
  for (size_t k = 0; k < pickups.size(); ++k) targets.push_back(Pickup(k, pickups[k]->At()));
  // Must run before the targets are put into their group below, since it changes their holders in
  // place and the group takes a copy.
  const std::vector<J> pieces = Pieces(room, targets);
  std::vector<J> traps;
  i = 0;
  for (const RoomPiece* t : Of(room, "traps")) traps.push_back(Trap(i++, *t));
  i = 0;
  // Hazards share the "Traps" group with the plain traps but are numbered on their own, again
  // across all kinds.
  for (const RoomPiece* h : Of(room, "hazards"))
    traps.push_back(Hazard(Numbered(Capitalized(h->kind->sourceKind).c_str(), ++i), *h));

  O walls("Walls");
  i = 0;
  for (const RoomPiece* w : Of(room, "walls"))
    walls.Child(Wall(Numbered("Wall", ++i), *w, WallArt(room.theme)));
  // Invisible walls just outside the view keep the hand on the screen.
  O bounds("Bounds");
  // Each row is a centre and a size. The top and bottom walls have their inner faces at 8 and -8,
  // the side walls at 4.5 and -4.5, which leaves 9 by 16 open. The lengths of 11 and 18 make the
  // corners overlap, so no gap is left.
  const P frame[4][2] = {
      {{0, 8.5}, {11, 1}}, {{0, -8.5}, {11, 1}}, {{-5, 0}, {1, 18}}, {{5, 0}, {1, 18}}};
  for (int k = 0; k < 4; ++k) {
    bounds.Child(O(Numbered("Edge", k + 1))
                     .At(frame[k][0])
                     .Layer(kLayerWall)
                     .Component({{"type", "BoxCollider"},
                                 {"size", {frame[k][1].first, frame[k][1].second}}}));
  }
  // Without a place of its own the status goes 1 unit above the main target.
  const P status = room.status ? *room.status : P{main.first, main.second + 1.0};
  const bool tutorial = room.kept.contains("tutorial");
  // The names of these objects are the first parts of the paths used all through, such as "Traps",
  // "Targets", "Hint" and "Status".
  std::vector<J> children = {
      SpriteObject("Background", BackgroundArt(room.theme), kOrderBackground,
                   {0, R4(kBackgroundRise)}, kBackgroundScale),
      bounds, walls, O("Traps").Children(traps), O("Targets").Children(targets),
      Hint(room, main, mainPath),
      // Grows in from nothing once the level starts (the hand tweens the scale to 1).
      O("Status").At(status).Scale3(0, 0, 0).Child(
          O("Look").Scale(0.55).Component(Sprite("grab_marker", kOrderStatus)))};
  if (tutorial) {
    for (const J& t : Tutorial(ToPs(room.kept["tutorial"]))) children.push_back(t);
  }
  std::vector<J> gadgets = Gadgets(room);
  // Before the stage, so the hand draws and wakes after them.
  if (!gadgets.empty()) children.push_back(O(kGadgets).Children(gadgets));
  // The hanging, gliding and falling pieces go just before the stage too.
  if (!pieces.empty()) children.push_back(O(kPieces).Children(pieces));
  children.push_back(Stage(room, tutorial));
  const bool collector = mainKind == "collector";
  // The scales repeat those in Target, so what the hand holds is as big as what it grabbed.
  children.push_back(WinPose(room, collector ? "star" : "gem", collector ? 0.7 : kGemScale));
  children.push_back(O("Sound")
                         .Component({{"type", "AudioSource"}})
                         .Component({{"type", "LevelSound"},
                                     {"audioSource", "Sound"},
                                     {"sfxWin", "sound/level_win"},
                                     {"sfxWin2", "sound/level_win_alt"},
                                     {"sfxFail", "sound/level_fail"},
                                     {"sfxFail2", "sound/level_fail_caught"},
                                     {"sfxFail3", "sound/level_fail_caught_alt"}}));
  // Holds all targets, decoys included, then the pickups and the whole stage, so the live arm
  // makes way for the win pose.
  J offWin = targetPaths;
  for (size_t k = 0; k < pickups.size(); ++k)
    offWin.push_back(Numbered("Targets/Pickup", k + 1) + "/target");
  offWin.push_back(kStage);
  J shut = J::array(), open = J::array();
  i = 0;
  for (const RoomPiece* t : Of(room, "traps")) {
    // Counts traps of all kinds, not just spikes, to match the numbers Trap gave them. With a saw
    // first and spikes second, the path is "Traps/Spikes2/Shut".
    ++i;
    if (std::string(t->kind->name) == "spikes" && t->Get("tag") == "Player2") {
      shut.push_back(Numbered("Traps/Spikes", i) + "/Shut");
      open.push_back(Numbered("Traps/Spikes", i) + "/Open");
    }
  }
  // Winning and skipping both show the win pose in place of the stage, but the skip lists leave
  // the targets alone. "Tutorial" is null when no such object was built, in step with the same
  // field in Stage.
  J content = {{"type", "LevelContent"},
               {"ObjectDelete", J::array()},
               {"offWin", offWin},
               {"ObjectShowWin", {"WinPose"}},
               {"offClose", J::array()},
               {"ObjectShowClose", J::array()},
               {"ShowPosClose2", shut},
               {"OffPosClose2", open},
               {"objectShowSkip", {"WinPose"}},
               {"objectOffSkip", {kStage}},
               {"ObjHint", "Hint"},
               {"Tutorial", tutorial ? J("Tutorial") : J()},
               {"stt", "Status"}};
  return O(name).Component(content).Children(children);
}

std::shared_ptr<eng::Template> RoomTemplate(const Room& room, const std::string& name) {
  std::string error;
  // The JSON goes through text and the engine's parser, so a room is read by the same code as any
  // template text. A failure is logged and gives an empty pointer, which the caller must test for.
  auto made =
      eng::Template::Parse(RoomTemplateJson(room, name).dump(), "room " + name, name, error);
  if (!made) eng::Log::Error(error);
  return made;
}

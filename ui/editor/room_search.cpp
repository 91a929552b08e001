#include "ui/editor/room_search.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>

#include "audio/sound_manager/sound_manager.h"
#include "core/level/game_controller.h"
#include "core/level/level_content.h"
#include "engine/audio/audio_mixer.h"
#include "engine/platform/frame_loop.h"
#include "engine/platform/input.h"
#include "engine/prefab/component_registry.h"
#include "engine/prefab/instantiate.h"
#include "engine/render/camera.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "ui/controller/ui_controller.h"
#include "ui/editor/room/room_template.h"

// The search's parts have a name of their own: the room template's helpers, compiled beside
// them in one unit, have the same plain names.
namespace in_game_search {

constexpr double kPi = 3.14159265358979323846;
constexpr double kHandRadius = 0.36;
// Where the finger may go: the play area less the hand, and below the bar at the top.
constexpr double kHalfWidth = 4.5;
constexpr double kBottom = -8.0;
constexpr double kTop = 6.3;
// How far out from a corner or a trap a stroke turns: the hand and a little room to spare.
constexpr double kTurnOffset = kHandRadius + 0.3;
// What a leg keeps from a wall or post, and from anything that catches the hand.
constexpr double kWallClearance = kHandRadius + 0.05;
constexpr double kTrapClearance = kHandRadius + 0.1;
// Near the hand and the target a leg need not be clear: both are reached anyway.
constexpr double kEndClearance = 0.7;
constexpr double kSampleStep = 0.05;
// No two turning points closer than this.
constexpr double kTurnSpread = 0.3;
constexpr double kTurnDegrees = 10;
constexpr double kShortestLeg = 0.7;

// The finger as the level scripts move it (tools/levelgen/scenarios.py).
constexpr double kFingerSpeed = 3.0;
constexpr double kCatchUp = 0.5;
constexpr double kSettle = 0.3;
constexpr double kGrabTime = 0.3;
constexpr double kPullBackSpeed = 12.0;
constexpr double kHomeToWin = 1.0;
constexpr double kSlack = 1.5;
// From the level's freeze at home to the hand's verdict.
constexpr double kVerdictDelay = 1.0;

struct Point {
  double x = 0;
  double y = 0;
};

double Distance(Point a, Point b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

// Something the hand keeps off: a box (turned by angle) or a disc.
struct Shape {
  Point at;
  double halfW = 0;
  double halfH = 0;
  double radius = 0;   // a disc when above zero
  double angle = 0;    // radians
  bool solid = false;  // a wall or post: it stops the hand and bends the arm

  double DistanceTo(Point p) const {
    if (radius > 0) return Distance(p, at) - radius;
    const double c = std::cos(-angle), s = std::sin(-angle);
    const double dx = p.x - at.x, dy = p.y - at.y;
    const double x = dx * c - dy * s, y = dx * s + dy * c;
    return std::hypot(std::max(std::abs(x) - halfW, 0.0), std::max(std::abs(y) - halfH, 0.0));
  }
  // The points a stroke turns at to pass it: a box's corners just out of the hand's way and
  // the middles of its sides further out (a turn there clears both corners of that side);
  // eight points round a disc.
  std::vector<Point> TurnPoints() const {
    std::vector<Point> local;
    if (radius > 0) {
      for (int k = 0; k < 8; ++k) {
        const double a = k * kPi / 4;
        local.push_back(
            {(radius + kTurnOffset) * std::cos(a), (radius + kTurnOffset) * std::sin(a)});
      }
    } else {
      const double cx = halfW + kTurnOffset * 0.75, cy = halfH + kTurnOffset * 0.75;
      const double sx = halfW + 2 * kTurnOffset, sy = halfH + 2 * kTurnOffset;
      local = {{-cx, -cy}, {cx, -cy}, {-cx, cy}, {cx, cy}, {-sx, 0}, {sx, 0}, {0, -sy}, {0, sy}};
    }
    const double c = std::cos(angle), s = std::sin(angle);
    std::vector<Point> out;
    for (Point p : local) out.push_back({at.x + p.x * c - p.y * s, at.y + p.x * s + p.y * c});
    return out;
  }
};

double Number(const RoomPiece& piece, const char* field, double fallback) {
  const eng::Json v = piece.Get(field);
  return v.is_number() ? v.get<double>() : fallback;
}

std::pair<double, double> Pair(const RoomPiece& piece, const char* field, double fallback) {
  const eng::Json v = piece.Get(field);
  if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number())
    return {v[0].get<double>(), v[1].get<double>()};
  return {fallback, fallback};
}

// What the hand keeps off in room, roughly as the solver's planner sees it: the walls and
// posts; the saws and spikes; a disc round every hazard, bomb and decoy; the boxes of the
// gadgets. Targets and pickups are there to be reached.
std::vector<Shape> KeepOff(const Room& room) {
  std::vector<Shape> out;
  for (const RoomPiece& piece : room.pieces) {
    const std::string name = piece.kind->name;
    const std::string list = piece.kind->list;
    const auto [x, y] = piece.At();
    Shape shape;
    shape.at = {x, y};
    shape.angle = Number(piece, "angle", 0) * kPi / 180;
    if (list == "walls" || list == "fists" || list == "snowGuns" || list == "gliders") {
      const auto [w, h] = Pair(piece, "size", 1);
      shape.halfW = w / 2;
      shape.halfH = h / 2;
      shape.solid = list == "walls";
    } else if (list == "posts") {
      shape.halfW = shape.halfH = Number(piece, "size", 0.5) / 2;
      shape.solid = true;
    } else if (name == "saw") {
      shape.radius = 0.55 * Number(piece, "size", 1);
    } else if (list == "traps") {
      const double size = Number(piece, "size", 1);
      shape.halfW = 1.28 * 0.9 * size / 2;
      shape.halfH = 0.64 * 0.8 * size / 2;
    } else if (name == "decoy") {
      shape.radius = 0.39;
    } else if (list == "targets" || list == "pickups") {
      continue;
    } else if (list == "bombs") {
      shape.radius = 0.5;
    } else if (name == "figure") {
      shape.radius = 0.9;
    } else {
      shape.radius = 0.6 * Number(piece, "size", 1);
    }
    shape.angle = shape.radius > 0 ? 0 : shape.angle;
    out.push_back(shape);
  }
  return out;
}

const RoomPiece* TrueTarget(const Room& room) {
  for (const RoomPiece& piece : room.pieces) {
    if (std::string(piece.kind->list) == "targets" && std::string(piece.kind->name) != "decoy")
      return &piece;
  }
  return nullptr;
}

bool InPlay(Point p) {
  return std::abs(p.x) <= kHalfWidth - kHandRadius && p.y >= kBottom + kHandRadius && p.y <= kTop;
}

// The strokes to try, made as they are asked for: the straight one, then one turn through each
// turning point, then two turns, the shorter first among each. A stroke's legs are checked only
// when it comes up, a bounded number of checks at a time, each leg once.
class Strokes {
 public:
  explicit Strokes(const Room& room) : shapes_(KeepOff(room)) {
    const RoomPiece* target = TrueTarget(room);
    if (!target) return;
    hand_ = {room.hand.first, room.hand.second};
    target_ = {target->At().first, target->At().second};
    hasTarget_ = true;
    // The turning points a hand can stand at, those that lengthen the way least first; a
    // crowded room keeps the kMaxTurns best spread of them.
    std::vector<Point> all;
    for (const Shape& shape : shapes_) {
      for (Point p : shape.TurnPoints()) {
        if (!InPlay(p) || Clearance(p) < kWallClearance) continue;
        if (Distance(p, hand_) < kEndClearance || Distance(p, target_) < kEndClearance) continue;
        all.push_back(p);
      }
    }
    std::stable_sort(all.begin(), all.end(),
                     [this](Point a, Point b) { return Length({a}) < Length({b}); });
    for (Point p : all) {
      if (turns_.size() == kMaxTurns) break;
      bool near = false;
      for (Point q : turns_) near = near || Distance(p, q) < kTurnSpread;
      if (!near) turns_.push_back(p);
    }
    fromHand_.assign(turns_.size(), kUnknown);
    toTarget_.assign(turns_.size(), kUnknown);
    for (size_t i = 0; i < turns_.size(); ++i) {
      for (size_t j = 0; j < turns_.size(); ++j) {
        if (i != j) twoTurns_.push_back({i, j});
      }
    }
    std::stable_sort(twoTurns_.begin(), twoTurns_.end(), [this](auto a, auto b) {
      return Length({turns_[a.first], turns_[a.second]}) <
             Length({turns_[b.first], turns_[b.second]});
    });
  }

  /// The next stroke into out: true when there is one, false when there is none left or when
  /// the checks allowed ran out first (checks counts down; more is set when strokes remain).
  bool Next(std::vector<RoomPathPoint>& out, int& checks, bool& more) {
    more = true;
    if (!hasTarget_) return (more = false), false;
    if (!straightGiven_) {
      straightGiven_ = true;
      out = Path({});
      return true;
    }
    // Checks of a stroke are kept when the slice runs out of them halfway: the next slice goes
    // on with the same stroke.
    while (nextOne_ < turns_.size()) {
      const size_t i = nextOne_;
      if (!Known(fromHand_[i], hand_, turns_[i], checks) ||
          (fromHand_[i] == kClear && !Known(toTarget_[i], turns_[i], target_, checks)))
        return false;
      ++nextOne_;
      if (fromHand_[i] == kClear && toTarget_[i] == kClear) {
        out = Path({turns_[i]});
        return true;
      }
    }
    while (nextTwo_ < twoTurns_.size()) {
      const auto [i, j] = twoTurns_[nextTwo_];
      // Both ends' legs were checked with the one-turn strokes.
      if (fromHand_[i] != kClear || toTarget_[j] != kClear) {
        ++nextTwo_;
        continue;
      }
      if (checks <= 0) return false;
      --checks;
      ++nextTwo_;
      if (LegClear(turns_[i], turns_[j])) {
        out = Path({turns_[i], turns_[j]});
        return true;
      }
    }
    more = false;
    return false;
  }

 private:
  static constexpr char kUnknown = 0, kClear = 1, kBlocked = 2;
  static constexpr size_t kMaxTurns = 32;

  // Checks the leg from a to b into known unless it is known already; false when the checks
  // have run out.
  bool Known(char& known, Point a, Point b, int& checks) const {
    if (known != kUnknown) return true;
    if (checks <= 0) return false;
    --checks;
    known = LegClear(a, b) ? kClear : kBlocked;
    return true;
  }
  double Clearance(Point p) const {
    double worst = 1e9;
    for (const Shape& s : shapes_) {
      worst = std::min(worst, s.DistanceTo(p) - (s.solid ? 0 : kTrapClearance - kWallClearance));
    }
    return worst;
  }
  bool LegClear(Point a, Point b) const {
    const int n = std::max(2, static_cast<int>(Distance(a, b) / kSampleStep));
    for (int k = 0; k <= n; ++k) {
      const double t = static_cast<double>(k) / n;
      const Point p{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
      if (Distance(p, hand_) < kEndClearance || Distance(p, target_) < kEndClearance) continue;
      if (!InPlay(p) || Clearance(p) < kWallClearance) return false;
    }
    return true;
  }
  double Length(const std::vector<Point>& turns) const {
    double length = 0;
    Point from = hand_;
    for (Point p : turns) {
      length += Distance(from, p);
      from = p;
    }
    return length + Distance(from, target_);
  }
  std::vector<RoomPathPoint> Path(const std::vector<Point>& turns) const {
    auto rounded = [](Point p) {
      return RoomPathPoint{std::round(p.x * 100) / 100, std::round(p.y * 100) / 100, std::nullopt};
    };
    std::vector<RoomPathPoint> path = {rounded(hand_)};
    for (Point p : turns) path.push_back(rounded(p));
    path.push_back(rounded(target_));
    return path;
  }

  std::vector<Shape> shapes_;
  Point hand_;
  Point target_;
  bool hasTarget_ = false;
  std::vector<Point> turns_;
  // Whether the leg from the hand to each turning point, and from it to the target, is clear.
  std::vector<char> fromHand_;
  std::vector<char> toTarget_;
  std::vector<std::pair<size_t, size_t>> twoTurns_;
  bool straightGiven_ = false;
  size_t nextOne_ = 0;
  size_t nextTwo_ = 0;
};

int64_t FramesFor(double seconds) {
  return static_cast<int64_t>(std::llround(seconds / static_cast<double>(eng::kFrameStep)));
}

// One frame of the scripted finger: where it is (room units) and whether it touches.
struct FingerFrame {
  Point at;
  bool down = false;
};

// The finger along path as a level's winning script drags it: a moment to let the level
// settle, down on the hand for a frame of its own, each leg at the finger's speed (holds
// waited out), a moment for the hand to catch up, then up.
std::vector<FingerFrame> FingerFrames(const std::vector<RoomPathPoint>& path) {
  std::vector<FingerFrame> out;
  const Point first{path[0].x, path[0].y};
  for (int64_t k = 0; k < FramesFor(kSettle); ++k) out.push_back({first, false});
  out.push_back({first, true});
  auto hold = [&out](const RoomPathPoint& p) {
    if (p.hold && *p.hold > 0) {
      for (int64_t k = 0; k < FramesFor(*p.hold); ++k) out.push_back({{p.x, p.y}, true});
    }
  };
  hold(path[0]);
  for (size_t i = 1; i < path.size(); ++i) {
    const Point a{path[i - 1].x, path[i - 1].y}, b{path[i].x, path[i].y};
    const double seconds = std::round(std::max(Distance(a, b) / kFingerSpeed, 0.1) * 100) / 100;
    const int64_t frames = FramesFor(seconds);
    for (int64_t k = 1; k <= frames; ++k) {
      const double t = static_cast<double>(k) / static_cast<double>(frames);
      out.push_back({{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}, true});
    }
    hold(path[i]);
  }
  const Point last{path.back().x, path.back().y};
  for (int64_t k = 0; k < FramesFor(kCatchUp); ++k) out.push_back({last, true});
  out.push_back({last, false});
  return out;
}

double PathLength(const std::vector<RoomPathPoint>& path) {
  double length = 0;
  for (size_t i = 1; i < path.size(); ++i)
    length += std::hypot(path[i].x - path[i - 1].x, path[i].y - path[i - 1].y);
  return length;
}

// While it lives, the game's singletons and the input belong to the copy of the room: the scene
// it plays is current, the player's input is set aside for the copy's own (its finger stays
// down from one slice to the next), and the game's controller, screens and sounds are out of
// the copy's reach (a copy's win or loss is not the player's).
class OutOfSight {
 public:
  OutOfSight(eng::Scene* scene, eng::Input::Saved& copyInput)
      : visit_(scene ? scene : eng::Scene::Current()),
        copyInput_(copyInput),
        input_(eng::Input::Save()),
        game_(GameController::instance),
        ui_(UIController::instance),
        sound_(SoundManager::instance) {
    GameController::instance = nullptr;
    UIController::instance = nullptr;
    SoundManager::instance = nullptr;
    if (copyInput_.state) {
      eng::Input::Restore(copyInput_);
    } else {
      eng::Input::Reset();
    }
  }
  ~OutOfSight() {
    copyInput_ = eng::Input::Save();
    GameController::instance = game_;
    UIController::instance = ui_;
    SoundManager::instance = sound_;
    eng::Input::Restore(input_);
  }
  OutOfSight(const OutOfSight&) = delete;
  OutOfSight& operator=(const OutOfSight&) = delete;

 private:
  eng::Scene::Visit visit_;
  eng::Input::Saved& copyInput_;
  eng::Input::Saved input_;
  GameController* game_;
  UIController* ui_;
  SoundManager* sound_;
};

// The hand's own word on the outcome: true once it has lost (or come home short of a target).
bool HandLost(const eng::Component& hand) {
  const eng::ComponentType* type = eng::ComponentRegistry::Global().Find(hand);
  const eng::FieldInfo* field = type ? type->FindField("GameOver") : nullptr;
  if (!field) return true;
  const eng::Json value = field->write(hand, eng::WriteContext{});
  return !value.is_boolean() || value.get<bool>();
}

const eng::Component* FindHand(const eng::GameObject& object) {
  for (const auto& c : object.components()) {
    if (c->typeName() == "DragHand") return c.get();
  }
  for (const auto& child : object.children()) {
    if (const eng::Component* hand = FindHand(*child)) return hand;
  }
  return nullptr;
}

std::vector<std::vector<RoomPathPoint>> StrokesOf(const Room& room, int count) {
  Strokes strokes(room);
  std::vector<std::vector<RoomPathPoint>> out;
  std::vector<RoomPathPoint> next;
  int checks = 1 << 30;
  bool more = true;
  while (static_cast<int>(out.size()) < count && strokes.Next(next, checks, more))
    out.push_back(next);
  return out;
}

int LegsOf(const std::vector<RoomPathPoint>& path) {
  if (path.size() < 2) return 0;
  // A corner taken in small steps is one turn: points closer than a hand's width to the last
  // one kept are left out, the last point standing in for one too close before it.
  std::vector<Point> kept = {{path[0].x, path[0].y}};
  for (size_t i = 1; i + 1 < path.size(); ++i) {
    const Point p{path[i].x, path[i].y};
    if (Distance(p, kept.back()) >= kShortestLeg) kept.push_back(p);
  }
  const Point last{path.back().x, path.back().y};
  if (kept.size() > 1 && Distance(kept.back(), last) < kShortestLeg) kept.pop_back();
  kept.push_back(last);
  std::vector<Point> steps;
  for (size_t i = 1; i < kept.size(); ++i) {
    if (Distance(kept[i - 1], kept[i]) > 0.05)
      steps.push_back({kept[i].x - kept[i - 1].x, kept[i].y - kept[i - 1].y});
  }
  if (steps.empty()) return 0;
  int turns = 0;
  for (size_t i = 1; i < steps.size(); ++i) {
    const Point a = steps[i - 1], b = steps[i];
    const double turn = std::abs(std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y));
    if (turn * 180 / kPi > kTurnDegrees) ++turns;
  }
  return turns + 1;
}

struct Search {
  using Work = RoomSearch::Work;

  RoomSearchBudget budget;
  // The room, its template and its strokes: the template and the strokes are made in the first
  // two slices, not in the frame Solve is pressed in.
  Room room;
  std::shared_ptr<eng::Template> roomTemplate;
  std::optional<Strokes> strokes;
  bool done = false;
  RoomSolverAnswer answer;
  Work work;
  int played = 0;
  int wins = 0;

  // The stroke in play and its copy of the room.
  std::vector<RoomPathPoint> stroke;
  std::vector<FingerFrame> finger;
  size_t fingerFrame = 0;
  int64_t framesLeft = 0;  // after the finger has lifted, before the stroke counts as lost
  int64_t verdictIn = -1;  // frames from the freeze to the hand's verdict
  std::unique_ptr<eng::Scene> copy;
  eng::Input::Saved copyInput;
  eng::Ref<eng::Camera> camera;
  eng::Ref<LevelContent> level;
  const eng::Component* hand = nullptr;
  eng::Ref<eng::GameObject> handObject;

  Search(Room r, RoomSearchBudget b) : budget(b), room(std::move(r)) {
    if (!TrueTarget(room)) Finish(false, "the room has no target to reach");
  }

  void Finish(bool won, std::string why) {
    done = true;
    answer.won = won;
    answer.why = std::move(why);
    answer.winShare = played > 0 ? static_cast<double>(wins) / played : 0;
  }

  // Builds the copy of the room the stroke is played on.
  bool Build() {
    copyInput = {};
    OutOfSight away(nullptr, copyInput);
    copy = std::make_unique<eng::Scene>();
    eng::Scene::Visit visit(copy.get());
    copy->Service<eng::AudioMixer>().Silence();
    eng::GameObject* eye = copy->CreateObject("Main Camera");
    eye->SetTag("MainCamera");
    eye->transform()->SetPosition({0, 0, -10});
    camera = eye->AddComponent<eng::Camera>();
    camera->orthographicSize = 8;
    eng::GameObject* parent = copy->CreateObject("LevelParent");
    eng::GameObject* live = eng::Instantiate(*roomTemplate, *copy, parent);
    level = live ? live->GetComponent<LevelContent>() : nullptr;
    hand = live ? FindHand(*live) : nullptr;
    handObject = hand ? hand->gameObject() : nullptr;
    return level && hand;
  }

  void TearDown() {
    if (!copy) return;
    OutOfSight away(copy.get(), copyInput);
    copy.reset();
  }

  // Plays up to frames of the stroke's copy; true once the stroke has its outcome (won set).
  bool Play(int frames, bool& wonIt) {
    OutOfSight away(copy.get(), copyInput);
    for (int k = 0; k < frames; ++k) {
      eng::Input::BeginFrame();
      if (fingerFrame < finger.size() && camera) {
        const FingerFrame& f = finger[fingerFrame++];
        const eng::Vec3 pixels =
            camera->WorldToScreenPoint({static_cast<float>(f.at.x), static_cast<float>(f.at.y), 0});
        eng::Input::SetPointerPosition(pixels.xy());
        eng::Input::SetButton(0, f.down);
      } else {
        eng::Input::SetButton(0, false);
        --framesLeft;
      }
      copy->Frame(eng::kFrameStep);
      ++work.frames;
      if (!level || !handObject) return (wonIt = false), true;
      if (verdictIn < 0 && level->BlockLv) {
        // A loss is the hand's at once; a win is given a moment later, as the game gives it.
        if (HandLost(*hand)) return (wonIt = false), true;
        verdictIn = FramesFor(kVerdictDelay);
      }
      if (verdictIn >= 0 && verdictIn-- == 0) return (wonIt = !HandLost(*hand)), true;
      if (verdictIn < 0 && framesLeft <= 0) return (wonIt = false), true;
    }
    return false;
  }

  // A slice of the search; false once it has ended.
  bool Slice() {
    work = {};
    if (done) return false;
    if (!roomTemplate) {
      roomTemplate = RoomTemplate(room, "Room");
      if (!roomTemplate) Finish(false, "the room does not build");
      return !done;
    }
    if (!strokes) {
      strokes.emplace(room);
      return true;
    }
    if (!copy) {
      // The next stroke: its copy of the room is built in a slice of its own.
      int checks = budget.legChecksPerSlice;
      bool more = true;
      const bool found = played < budget.strokes && strokes->Next(stroke, checks, more);
      work.legChecks = budget.legChecksPerSlice - checks;
      if (!found) {
        if (more && played < budget.strokes) return true;  // legs still to check
        char why[96];
        std::snprintf(why, sizeof why, "no winning path found in %d strokes", played);
        Finish(false, why);
        return false;
      }
      finger = FingerFrames(stroke);
      fingerFrame = 0;
      verdictIn = -1;
      framesLeft = FramesFor(kGrabTime + PathLength(stroke) / kPullBackSpeed + kHomeToWin + kSlack);
      work.built = 1;
      if (!Build()) {
        TearDown();
        Finish(false, "the room's copy has no hand or level");
        return false;
      }
      return true;
    }
    bool won = false;
    if (!Play(budget.framesPerSlice, won)) return true;
    TearDown();
    ++played;
    if (won) {
      ++wins;
      answer.path = stroke;
      answer.legs = RoomPathLegs(stroke);
      answer.timed = false;
      Finish(true, "");
      return false;
    }
    return true;
  }
};

}  // namespace in_game_search

struct RoomSearch::State : in_game_search::Search {
  using Search::Search;
};

std::vector<std::vector<RoomPathPoint>> RoomSearchStrokes(const Room& room, int count) {
  return in_game_search::StrokesOf(room, count);
}

int RoomPathLegs(const std::vector<RoomPathPoint>& path) {
  return in_game_search::LegsOf(path);
}

bool RoomSearch::Slice() {
  return state_->Slice();
}

RoomSearch::RoomSearch(const Room& room, RoomSearchBudget budget)
    : state_(std::make_unique<State>(room, budget)) {}

RoomSearch::~RoomSearch() {
  state_->TearDown();
}

bool RoomSearch::done() const {
  return state_->done;
}

const RoomSolverAnswer& RoomSearch::answer() const {
  return state_->answer;
}

const RoomSearch::Work& RoomSearch::lastSlice() const {
  return state_->work;
}

int RoomSearch::played() const {
  return state_->played;
}

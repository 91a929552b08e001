/*
 * Bends a rope around colliders by sweeping its last stretch from where the end was to where it is
 * now. Each Refresh first brings pieces_ into line with the live child objects, then drops bends
 * that have straightened, adds bends for corners the sweep crossed, and redraws the band.
 * Neighbouring pieces share a bend: the hand point of one must equal the shoulder point of the
 * next. The geometry is worked out in x and y only.
 */
#include "engine/rope/wrapping_rope.h"

#include <cmath>

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"
#include "engine/rope/band_mesh.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

namespace eng {

namespace {

// Bounds the loop in Wrap, so a sweep that keeps finding corners cannot hold up the frame.
constexpr int kMaxWrapsPerRefresh = 32;

bool IsInside(const GameObject* o, const GameObject* ancestor) {
  for (; o; o = o->parent()) {
    if (o == ancestor) return true;
  }
  return false;
}

}  // namespace

// The piece list is not a field, so a cloned rope picks its copied pieces up again from its
// children, through Resync in Awake.
void WrappingRope::Reflect(Fields<WrappingRope>& f) {
  f.Add("root", &WrappingRope::root_);
  f.Add("backEnd", &WrappingRope::end_);
  f.Add("width", &WrappingRope::width_);
  f.Add("wrapLayers", &WrappingRope::wrapLayers_);
  f.Add("wrapMargin", &WrappingRope::wrapMargin_);
  f.Add("unwrapHysteresis", &WrappingRope::unwrapHysteresis_);
}

void WrappingRope::SetRoot(GameObject* root) {
  root_ = root;
  Rebuild();
}

void WrappingRope::SetBackEnd(GameObject* end) {
  end_ = end;
  Rebuild();
}

void WrappingRope::Awake() {
  Resync();
}

void WrappingRope::OnEnable() {
  // Shown again after its pieces were destroyed: start afresh from the root.
  if (pieces().empty()) Rebuild();
}

void WrappingRope::LateUpdate() {
  Refresh();
}

// Child order is rope order here. Destroyed children can still be in the list, so they are
// skipped.
std::vector<RopePiece*> WrappingRope::pieces() const {
  std::vector<RopePiece*> out;
  for (auto& child : gameObject()->children()) {
    if (child->destroyed()) continue;
    if (RopePiece* p = child->GetComponent<RopePiece>()) out.push_back(p);
  }
  return out;
}

// Reads shoulder points only, plus the last hand point: three pieces give four points, and no
// pieces give none.
std::vector<Vec3> WrappingRope::points() const {
  std::vector<Vec3> out;
  std::vector<RopePiece*> list = pieces();
  for (RopePiece* p : list) out.push_back(p->shoulderPoint().position());
  if (!list.empty()) out.push_back(list.back()->handPoint().position());
  return out;
}

float WrappingRope::totalLength() const {
  std::vector<Vec3> p = points();
  float total = 0;
  for (size_t i = 1; i < p.size(); ++i) total += Distance(p[i - 1].xy(), p[i].xy());
  return total;
}

// Adds the piece that reaches the end. The caller must already have set the previous piece's hand
// point to the same shoulder, or the rope has a gap.
RopePiece* WrappingRope::AddPiece(const RopeWrapPoint& shoulder, int turn) {
  GameObject* o = scene().CreateObject("Piece", gameObject());
  o->SetLayer(gameObject()->layer());
  auto* piece = o->AddComponent<RopePiece>();
  piece->shoulderPoint() = shoulder;
  piece->handPoint().Attach(end_.get());
  piece->SetTurn(turn);
  pieces_.push_back(piece);
  return piece;
}

void WrappingRope::Rebuild() {
  // The setters call this too, possibly before the component is on an object.
  if (!gameObject()) return;
  for (auto& child : gameObject()->children()) {
    if (child->GetComponent<RopePiece>()) scene().Destroy(child.get());
  }
  pieces_.clear();
  hasLastEnd_ = false;
  if (!root_ || !end_) return;
  RopeWrapPoint start;
  start.Attach(root_.get());
  AddPiece(start, 0);
  if (GameObject* end = end_.get()) {
    // The next sweep starts from here, not from an end position that belonged to the old pieces.
    lastEnd_ = end->transform()->position().xy();
    hasLastEnd_ = true;
  }
}

// If the middle one of pieces A, B, C was destroyed, A and C remain, and A's hand point is moved
// to C's shoulder point. With none left the rope is rebuilt.
void WrappingRope::Resync() {
  std::vector<RopePiece*> live = pieces();
  bool same = live.size() == pieces_.size();
  for (size_t i = 0; same && i < live.size(); ++i) same = pieces_[i].get() == live[i];
  if (same && !live.empty()) return;
  if (live.empty()) {
    Rebuild();
    return;
  }
  // A piece whose hand side already ends at the back end closes the rope; later ones go.
  size_t keep = live.size();
  for (size_t i = 0; i < live.size(); ++i) {
    if (live[i]->handPoint().attachedObject() == end_.get()) {
      keep = i + 1;
      break;
    }
  }
  for (size_t i = keep; i < live.size(); ++i) scene().Destroy(live[i]->gameObject());
  live.resize(keep);
  live[0]->shoulderPoint().Attach(root_.get());
  live[0]->SetTurn(0);
  for (size_t i = 0; i + 1 < live.size(); ++i) {
    live[i]->handPoint() = live[i + 1]->shoulderPoint();
  }
  live.back()->handPoint().Attach(end_.get());
  pieces_.assign(live.begin(), live.end());
}

bool WrappingRope::Ignores(const Collider& c) const {
  if (!c.hasFixture() || c.isTrigger()) return true;
  if (!MaskHasLayer(wrapLayers_, c.gameObject()->layer())) return true;
  // The rope never bends on its own ends (the hand's colliders, the shoulder's).
  for (const Ref<GameObject>& own : {root_, end_}) {
    if (!own) continue;
    if (IsInside(c.gameObject(), own.get())) return true;
    // Colliders sharing a rigid body with an end are skipped too, even when they sit elsewhere in
    // the hierarchy.
    RigidBody* ownBody = own->GetComponentInParent<RigidBody>();
    if (ownBody && c.attachedRigidbody() == ownBody) return true;
  }
  return false;
}

void WrappingRope::Refresh() {
  GameObject* endObject = end_.get();
  if (!root_ || !endObject) return;
  Resync();
  if (pieces_.empty()) return;
  Vec2 end = endObject->transform()->position().xy();
  // With no remembered end the sweep starts at the end itself, covers no area and finds no corner.
  Vec2 from = hasLastEnd_ ? lastEnd_ : end;
  // Unwrapping comes first because it may move the start of the sweep that Wrap then uses.
  Unwrap(end, from);
  Wrap(from, end);
  lastEnd_ = end;
  hasLastEnd_ = true;
  Draw();
}

void WrappingRope::Unwrap(Vec2 end, Vec2& sweepFrom) {
  while (pieces_.size() >= 2) {
    RopePiece* last = pieces_.back().get();
    RopePiece* previous = pieces_[pieces_.size() - 2].get();
    Vec2 bend = last->shoulderPoint().position().xy();
    Vec2 before = previous->shoulderPoint().position().xy();
    Vec2 in = bend - before;
    Vec2 out = end - bend;
    float bendSine = Cross(in, out) * static_cast<float>(last->turn());
    // The sine must pass straight by the hysteresis, which stops a nearly straight bend
    // flickering. With turn +1, in (1, 0) and the default 0.02, out (1, -0.01) keeps the bend and
    // (1, -0.05) removes it.
    if (bendSine >= -unwrapHysteresis_ * in.Length() * out.Length()) break;
    scene().Destroy(last->gameObject());
    pieces_.pop_back();
    previous->handPoint().Attach(end_.get());
    // Sweep on from the straightened line, not from the old end: the stretch that went round
    // the corner never crossed it.
    sweepFrom = before + in.Normalized() * Distance(before, end);
  }
}

void WrappingRope::Wrap(Vec2 from, Vec2 to) {
  for (int i = 0; i < kMaxWrapsPerRefresh; ++i) {
    RopePiece* last = pieces_.back().get();
    Vec2 pivot = last->shoulderPoint().position().xy();
    Corner corner{};
    if (!FindCorner(pivot, from, to, corner)) return;
    int turn = Cross(from - pivot, to - pivot) > 0 ? 1 : -1;
    RopeWrapPoint bend;
    bend.Attach(corner.collider->gameObject(), Vec3(corner.point));
    last->handPoint() = bend;
    AddPiece(bend, turn);
    // The rest of the end's motion, swept about the new bend.
    Vec2 w = corner.point - pivot;
    Vec2 e = to - from;
    float denominator = Cross(e, w);
    if (std::fabs(denominator) < 1e-12f) return;
    // Finds where the line from pivot through the bend meets the end's path. With pivot (0, 0),
    // bend (1, 0.5) and a path from (2, 0) to (2, 2), t is 0.5 and the next sweep starts at (2,
    // 1).
    float t = Cross(pivot - from, w) / denominator;
    if (t < 0 || t >= 1) return;
    from = from + e * t;
  }
}

// Finds the corner the stretch meets first as it turns about pivot: the smallest swept angle wins,
// and at equal angles the nearest. Only corners within the triangle of pivot, from and to count.
bool WrappingRope::FindCorner(Vec2 pivot, Vec2 from, Vec2 to, Corner& best) {
  Vec2 d0 = from - pivot;
  float sweep = Cross(d0, to - pivot);
  if (std::fabs(sweep) < 1e-9f) return false;
  float s = sweep > 0 ? 1.0f : -1.0f;
  auto inside = [&](Vec2 x) {
    // Multiplying by s lets the same tests serve both sweep directions. The first is strict, so a
    // corner lying on the old stretch is not hit.
    return s * Cross(d0, x - pivot) > 1e-7f && s * Cross(to - from, x - from) >= 0 &&
           s * Cross(pivot - to, x - to) >= 0;
  };
  bool found = false;
  auto consider = [&](Vec2 vertex, Vec2 pushed, Collider* c) {
    if (!inside(vertex)) return;
    Vec2 r = vertex - pivot;
    float distance = r.Length();
    // A bend stands 0.02 off its corner by default, so that corner is under the 0.04 limit.
    if (distance < 2 * wrapMargin_) return;  // the corner the rope already bends on
    float angle = std::atan2(s * Cross(d0, r), Dot(d0, r));
    if (found &&
        (angle > best.angle + 1e-6f || (angle > best.angle - 1e-6f && distance >= best.distance))) {
      return;
    }
    // The true vertex decides the hit, but the pushed point is what the rope bends at.
    best = {pushed, c, angle, distance};
    found = true;
  };

  Vec2 lo{std::fmin(pivot.x, std::fmin(from.x, to.x)), std::fmin(pivot.y, std::fmin(from.y, to.y))};
  Vec2 hi{std::fmax(pivot.x, std::fmax(from.x, to.x)), std::fmax(pivot.y, std::fmax(from.y, to.y))};
  PhysicsWorld& world = PhysicsWorld::Of(scene());
  world.SyncTransforms();
  ColliderOutline& outline = outline_;
  for (Collider* c : world.CollidersInBox(lo, hi)) {
    if (Ignores(*c)) continue;
    // The outline is overwritten for each collider, so best holds copies and no reference into it.
    world.ReadOutline(*c, outline);
    switch (outline.kind) {
      case ColliderOutline::Kind::Polygon: {
        for (Vec2 v : outline.points) {
          consider(v, v + (v - outline.centre).Normalized() * wrapMargin_, c);
        }
        break;
      }
      case ColliderOutline::Kind::Circle: {
        Vec2 centre = outline.centre;
        float r = outline.radius;
        Vec2 toCentre = centre - pivot;
        float dist = toCentre.Length();
        // From inside or on the circle there is no tangent, and the root below would go negative.
        if (dist <= r + 1e-6f) break;
        // The rope can touch a circle only at its two tangent points: at distance 5 and radius 3
        // they lie 4 from the pivot, about 36.9 degrees either side of the centre line.
        float tangentLength = std::sqrt(dist * dist - r * r);
        float half = std::asin(r / dist);
        float base = std::atan2(toCentre.y, toCentre.x);
        for (float sign : {-1.0f, 1.0f}) {
          float a = base + sign * half;
          Vec2 t = pivot + Vec2{std::cos(a), std::sin(a)} * tangentLength;
          consider(t, centre + (t - centre).Normalized() * (r + wrapMargin_), c);
        }
        break;
      }
      case ColliderOutline::Kind::Segments: {
        for (Vec2 v : outline.points) {
          // A chain has no inside: stand off toward where the rope comes from.
          Vec2 r = (v - pivot).Normalized();
          // For a counter-clockwise sweep s is 1, so r (1, 0) gives (0, -1), the side already
          // swept from.
          Vec2 away = Vec2{-r.y, r.x} * -s;
          consider(v, v + away * wrapMargin_, c);
        }
        break;
      }
      case ColliderOutline::Kind::None:
        break;
    }
  }
  return found;
}

void WrappingRope::Draw() {
  // Fewer than two points clear the mesh, so a rope without pieces draws nothing.
  BuildBandMesh(points(), width_, mesh_);
  // A mesh renderer beside the rope shows the band; its own colour stays the arm's material
  // colour, which the game sets and tints.
  if (auto* renderer = GetComponent<MeshRenderer>()) renderer->mesh = mesh_;
}

}  // namespace eng

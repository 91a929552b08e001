/*
 * Keeps the rope as a chain of static hooks in joints, where only the last hook's distance joint
 * is active and holds the free body. Start makes the first hook; after that each physics step
 * tests the last segment and either adds a hook where an obstacle blocks it or removes the last
 * hook once the rope can run straight again. Update only draws the chain and does not change it.
 */
#include "hand/rope_dj/rope_dj.h"

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

using eng::Vec2;
using eng::Vec3;

void RopeDJ::Reflect(eng::Fields<RopeDJ>& f) {
  f.Add("connectedObject", &RopeDJ::connectedObject);
  f.Add("collisionMask", &RopeDJ::collisionMask);
  f.Add("collisionTolerance", &RopeDJ::collisionTolerance);
  f.Add("thickness", &RopeDJ::thickness);
}

void RopeDJ::Awake() {
  // Hooks saved with a template must not survive: the rope makes its own.
  for (auto& child : gameObject()->children()) scene().Destroy(child.get());
}

void RopeDJ::Start() {
  joints.clear();
  Vec3 p = transform()->position();
  CreateHook({p.x, p.y});
  lineRenderer = GetComponent<eng::LineRenderer>();
}

void RopeDJ::OnEnable() {
  // The callback captures this, so OnDisable has to remove it with the same id; while disabled the
  // rope neither wraps nor unwraps.
  stepCallback_ = eng::PhysicsWorld::Of(scene()).AddStepCallback([this] { FixedUpdate(); });
}

void RopeDJ::OnDisable() {
  eng::PhysicsWorld::Of(scene()).RemoveStepCallback(stepCallback_);
}

// Appends a hook tied to the free body, so it becomes the new joints.back(). A caller that wraps
// must then tie the older hook to the returned body.
eng::RigidBody* RopeDJ::CreateHook(Vec2 at) {
  eng::GameObject* hook = scene().CreateObject("RopeElem", gameObject());
  hook->transform()->SetPosition({at.x, at.y, 0});
  auto* dj = hook->AddComponent<eng::DistanceJoint>();
  dj->SetConnectedBody(connectedObject.get());
  auto* body = hook->GetComponent<eng::RigidBody>();
  if (!body) body = hook->AddComponent<eng::RigidBody>();
  // A static hook stays where it is placed, so the hanging body's pull cannot drag the bend along.
  body->SetBodyType(eng::BodyType::Static);
  joints.push_back({dj, nullptr});
  return body;
}

bool RopeDJ::IsOnConnectedObject(const eng::RaycastHit& hit) const {
  eng::RigidBody* body = connectedObject.get();
  return body && hit.gameObject() == body->gameObject();
}

std::vector<eng::RaycastHit> RopeDJ::HitTest(Vec2 start, Vec2 end) {
  Vec2 d = end - start;
  float length = d.Length();
  Vec2 n = d.Normalized();
  eng::PhysicsWorld& world = eng::PhysicsWorld::Of(scene());
  eng::QueryFilter filter{collisionMask, true};
  std::vector<eng::RaycastHit> hits;
  if (thickness <= 0) {
    // Both ends are trimmed so that the surfaces a hook rests on do not count as obstacles. With
    // length 10 and tolerance 1 the ray starts 1 unit in and covers 8; a segment of 2 units or
    // less is not tested at all.
    float span = length - 2 * collisionTolerance;
    if (span > 0) hits = world.RaycastAll(start + n * collisionTolerance, d, span, filter);
  } else {
    // The circle's centre starts a radius further in: tolerance 1 and thickness 0.5 give a
    // clearance of 1.5, and length 10 leaves a span of 7.
    float clear = collisionTolerance + thickness;
    float span = length - 2 * clear;
    if (span > 0) hits = world.CircleCastAll(start + n * clear, thickness, d, span, filter);
  }
  std::vector<eng::RaycastHit> out;
  for (const eng::RaycastHit& h : hits) {
    if (!IsOnConnectedObject(h)) out.push_back(h);
  }
  return out;
}

// Casts from the free body back toward the last hook, the reverse of HitTest, to place the bend on
// the body's side of the obstacle.
Vec2 RopeDJ::HookPosition(Vec2 start, eng::RigidBody& free, bool& found) {
  Vec2 body = free.transform()->position().xy();
  Vec2 d = start - body;
  float length = d.Length();
  Vec2 n = d.Normalized();
  eng::PhysicsWorld& world = eng::PhysicsWorld::Of(scene());
  eng::QueryFilter filter{collisionMask, true};
  Vec2 origin = body;
  std::vector<eng::RaycastHit> hits;
  if (thickness <= 0) {
    hits = world.RaycastAll(origin, d, length, filter);
  } else {
    origin = body + n * thickness;
    hits = world.CircleCastAll(origin, thickness, d, length - 2 * thickness, filter);
  }
  for (const eng::RaycastHit& h : hits) {
    if (IsOnConnectedObject(h)) continue;
    found = true;
    // For a body at (0, 0), a hook at (0, 10) and thickness 0.5, the cast starts at (0, 0.5); a
    // hit at distance 3.5 puts the new hook at (0, 4).
    return origin + n * h.distance;
  }
  found = false;
  return start;
}

void RopeDJ::FixedUpdate() {
  eng::RigidBody* free = connectedObject.get();
  if (joints.empty() || !free) return;
  eng::DistanceJoint* dj = joints.back().dj.get();
  if (!dj) return;
  Vec2 start = dj->transform()->position().xy();
  eng::RigidBody* tied = dj->connectedBody();
  Vec2 end = (tied ? tied : free)->transform()->position().xy();

  if (!HitTest(start, end).empty()) {
    bool found = false;
    Vec2 hook = HookPosition(start, *free, found);
    // Without a touching point the new hook would sit on the old one and the same test would
    // place another every step; wait for the next step instead.
    if (!found) return;
    dj->SetEnabled(false);
    auto* fj = dj->gameObject()->AddComponent<eng::FixedJoint>();
    // Must be stored before CreateHook, which pushes a new entry and so changes what joints.back()
    // refers to.
    joints.back().fj = fj;
    eng::RigidBody* next = CreateHook(hook);
    dj->SetConnectedBody(next);
    fj->SetConnectedBody(next);
    return;
  }

  // The first hook is the rope's anchor and is not removed.
  if (joints.size() < 2) return;
  eng::DistanceJoint* previous = joints[joints.size() - 2].dj.get();
  if (!previous) return;
  Vec2 lastPos = start;
  Vec2 previousPos = previous->transform()->position().xy();
  Vec2 bodyPos = free->transform()->position().xy();
  if (!HitTest(previousPos, bodyPos).empty()) return;
  Vec2 in = (lastPos - previousPos).Normalized();
  Vec2 out = (bodyPos - lastPos).Normalized();
  // Both directions have unit length, so the dot product is the cosine of the bend: 0.9 is about
  // 26 degrees. A rope coming in along (0, -1) and leaving along (0.6, -0.8) gives 0.8 and keeps
  // its hook.
  if (eng::Dot(in, out) < 0.9f) return;  // still bends at the last hook

  scene().Destroy(dj->gameObject());
  joints.pop_back();
  // After the pop, back() is the previous hook. Its fixed joint goes and its distance joint,
  // disabled when the rope wrapped, takes the body over again.
  if (eng::FixedJoint* fj = joints.back().fj.get()) scene().Destroy(fj);
  joints.back().fj = nullptr;
  previous->SetEnabled(true);
  previous->SetConnectedBody(free);
}

void RopeDJ::Update() {
  Draw();
}

void RopeDJ::Draw() {
  if (!lineRenderer) lineRenderer = GetComponent<eng::LineRenderer>();
  eng::LineRenderer* line = lineRenderer.get();
  if (!line) return;
  Vec3 self = transform()->position();
  if (!joints.empty()) {
    // Each hook contributes the body it is tied to, not itself: two hooks give three points,
    // namely this object, the second hook and the free body.
    line->SetPositionCount(static_cast<int>(joints.size()) + 1);
    line->SetPosition(0, self);
    for (size_t i = 0; i < joints.size(); ++i) {
      eng::RigidBody* to = joints[i].dj ? joints[i].dj->connectedBody() : nullptr;
      Vec3 p = to ? to->transform()->position() : Vec3{};
      line->SetPosition(static_cast<int>(i) + 1, {p.x, p.y, 0});
    }
  } else if (eng::RigidBody* free = connectedObject.get()) {
    line->SetPositions({self, free->transform()->position()});
  }
}

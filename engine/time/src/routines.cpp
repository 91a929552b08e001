/*
 * Runs components' coroutines and delayed callbacks from two frame systems. Starting a coroutine
 * adds an entry and drives it to its first wait; Park records that wait in the chain's shared
 * state, and a later pass checks it and drives the chain on. Stopping or finishing only marks an
 * entry, and Sweep removes marked ones after the routine pass. Entries stay in id order, which
 * sets the run order and lets Find use a binary search.
 */
#include "engine/time/routines.h"

#include <algorithm>

#include "engine/core/log.h"

namespace eng {
namespace {

// Clock sums of float frame times round; a wait that is due within a microsecond is due.
constexpr double kTimeSlack = 1e-6;

// Unique across scenes, so that a handle never names another scene's routine.
uint64_t gNextRoutineId = 1;

}  // namespace

namespace detail {

// Called while the coroutine is already suspended. Making it the leaf lets Drive resume the
// innermost routine, not the root.
void Park(RoutineState& state, coro::coroutine_handle<> handle, WaitKind kind, float seconds,
          std::function<bool()> condition) {
  const FrameClock& clock = state.runner->scene_.clock();
  state.leaf = handle;
  PendingWait& w = state.wait;
  w.kind = kind;
  w.frame = clock.frameCount;
  // With clock.time at 10, a Seconds wait of 0.5 is due at 10.5. Kinds without a duration pass 0
  // and their due is not read.
  w.due = (kind == WaitKind::UnscaledSeconds ? clock.unscaledTime : clock.time) + seconds;
  w.condition = std::move(condition);
  if (kind == WaitKind::EndOfFrame) {
    w.endOfFrameEpoch = state.runner->endOfFrameEpoch_;
    state.runner->endOfFrameWaiting_ = true;
  }
}

}  // namespace detail

Routines::Routines(Scene& scene) : scene_(scene) {
  routinesSystem_ = scene.AddSystem(FramePhase::Routines, [this] { RunRoutinePass(); });
  endOfFrameSystem_ = scene.AddSystem(FramePhase::EndOfFrame, [this] { RunEndOfFramePass(); });
}

// Both systems capture this, so they must leave the scene before the runner is gone.
Routines::~Routines() {
  scene_.RemoveSystem(routinesSystem_);
  scene_.RemoveSystem(endOfFrameSystem_);
}

Routines::Entry* Routines::Add(Component* owner, const char* what) {
  if (!owner || owner->destroyed()) {
    Log::Error(LogLine("a ", what, " needs a live owner component"));
    return nullptr;
  }
  if (!owner->gameObject()->activeInHierarchy()) {
    Log::Error(LogLine(owner->gameObject()->path(), ": a ", what,
                       " cannot start while the object is inactive"));
    return nullptr;
  }
  auto e = std::make_unique<Entry>();
  e->id = gNextRoutineId++;
  e->owner = owner;
  e->object = owner->gameObject();
  e->deactivations = e->object->deactivationCount();
  e->startFrame = scene_.clock().frameCount;
  entries_.push_back(std::move(e));
  return entries_.back().get();
}

RoutineHandle Routines::Start(Component* owner, Routine routine) {
  if (!routine || routine.done()) return {};
  Entry* e = Add(owner, "timed routine");
  if (!e) return {};
  RoutineHandle handle{e->id};
  e->root = std::move(routine);
  // The state lives in the root's coroutine frame. Moving a Routine moves only its handle, so this
  // pointer stays valid while the entry keeps root.
  e->state = e->root.handle_.promise().state;
  e->state->runner = this;
  e->state->leaf = e->root.handle_;
  Drive(*e->state);
  if (e->root.done() || e->state->failed) e->finished = true;
  return handle;
}

// Resumes the chain from its leaf. If A awaits B and B awaits C, the end of C makes B the leaf and
// resumes it; if B ends too, A follows. The loop stops at a wait, a failure or the end of the
// root.
void Routines::Drive(detail::RoutineState& state) {
  ++depth_;
  state.wait.kind = detail::WaitKind::None;
  state.leaf.resume();
  // A finished inner routine hands over to the one awaiting it, until some routine waits.
  while (!state.failed && state.leaf.done()) {
    Routine::Handle finished = Routine::Handle::from_address(state.leaf.address());
    Routine::Handle outer = finished.promise().continuation;
    if (!outer) break;
    // The leaf must move before the resume: the outer routine then destroys the awaiter that owns
    // the finished child, and the child's frame with it.
    state.leaf = outer;
    outer.resume();
  }
  --depth_;
}

// Comparing counts catches a deactivation even when the object is active again: an entry started
// at count 3 no longer holds once the count reads 4.
bool Routines::OwnerHolds(const Entry& e) const {
  const Component* owner = e.owner.get();
  return owner && !owner->destroyed() && !e.object->destroyed() &&
         e.object->deactivationCount() == e.deactivations;
}

Routines::Entry* Routines::Find(RoutineHandle handle) const {
  // Entries stay in start order, and ids grow with it.
  auto it =
      std::lower_bound(entries_.begin(), entries_.end(), handle.id,
                       [](const std::unique_ptr<Entry>& e, uint64_t id) { return e->id < id; });
  return it != entries_.end() && (*it)->id == handle.id ? it->get() : nullptr;
}

void Routines::Stop(RoutineHandle handle) {
  // Only marks the entry, so a routine can stop itself while its own frame is executing.
  if (Entry* e = Find(handle)) e->finished = true;
}

void Routines::StopAll(const Component* owner) {
  for (auto& e : entries_) {
    if (e->root && e->owner == owner) e->finished = true;
  }
}

bool Routines::IsRunning(RoutineHandle handle) const {
  const Entry* e = Find(handle);
  return e && !e->finished && OwnerHolds(*e);
}

RoutineHandle Routines::Invoke(Component* owner, std::function<void()> fn, float delay) {
  return Schedule(owner, std::move(fn), delay, -1);
}

RoutineHandle Routines::InvokeRepeating(Component* owner, std::function<void()> fn, float delay,
                                        float period) {
  // Written as a negation so that NaN is refused too. A period of 0 or less would otherwise be
  // treated as a single call.
  if (!(period > 0)) {
    Log::Error("a repeating invocation needs a period above 0 seconds");
    return {};
  }
  return Schedule(owner, std::move(fn), delay, period);
}

RoutineHandle Routines::Schedule(Component* owner, std::function<void()> fn, float delay,
                                 float period) {
  if (!fn) return {};
  Entry* e = Add(owner, "repeating invocation");
  if (!e) return {};
  e->invoke = std::move(fn);
  // A delay of 0 still waits for the next frame, because the pass also requires a frameCount above
  // startFrame.
  e->due = scene_.clock().time + delay;
  e->period = period;
  return {e->id};
}

void Routines::CancelInvoke(const Component* owner) {
  for (auto& e : entries_) {
    if (!e->root && e->owner == owner) e->finished = true;
  }
}

bool Routines::IsInvoking(const Component* owner) const {
  for (auto& e : entries_) {
    if (!e->root && !e->finished && e->owner == owner && OwnerHolds(*e)) return true;
  }
  return false;
}

size_t Routines::pendingCount() const {
  size_t n = 0;
  for (auto& e : entries_) {
    if (!e->finished && OwnerHolds(*e)) ++n;
  }
  return n;
}

void Routines::RunRoutinePass() {
  using detail::WaitKind;
  const FrameClock& clock = scene_.clock();
  ++depth_;
  // By index: what runs here may start more, which waits at least for the next frame.
  for (size_t i = 0; i < entries_.size(); ++i) {
    // Stays valid if work started below makes entries_ reallocate, because the vector holds only
    // pointers to the entries.
    Entry* e = entries_[i].get();
    if (e->finished) continue;
    if (!OwnerHolds(*e)) {
      e->finished = true;
      continue;
    }
    if (!e->root) {
      if (clock.frameCount <= e->startFrame || clock.time + kTimeSlack < e->due) continue;
      // The next call counts from the old due, not from now: due 10 with period 0.5, called at
      // 10.2, is next due at 10.5. A single call is marked finished first, so IsInvoking no longer
      // counts it inside fn.
      if (e->period > 0) {
        e->due += e->period;
      } else {
        e->finished = true;
      }
      e->invoke();
      continue;
    }
    const detail::PendingWait& w = e->state->wait;
    // Also holds back a routine started earlier in this pass, which the growing loop reaches in
    // the same frame.
    if (clock.frameCount <= w.frame) continue;
    bool due = false;
    switch (w.kind) {
      case WaitKind::Seconds:
        due = clock.time + kTimeSlack >= w.due;
        break;
      case WaitKind::UnscaledSeconds:
        due = clock.unscaledTime + kTimeSlack >= w.due;
        break;
      case WaitKind::NextFrame:
        due = true;
        break;
      case WaitKind::Until:
        due = w.condition();
        break;
      case WaitKind::EndOfFrame:
      case WaitKind::None:
        break;
    }
    if (!due) continue;
    Drive(*e->state);
    if (e->root.done() || e->state->failed) e->finished = true;
  }
  --depth_;
  Sweep();
}

void Routines::RunEndOfFramePass() {
  if (!endOfFrameWaiting_) return;
  endOfFrameWaiting_ = false;
  // Waits begun from here on belong to the next frame's pass.
  const uint64_t epoch = endOfFrameEpoch_++;
  ++depth_;
  for (size_t i = 0; i < entries_.size(); ++i) {
    Entry* e = entries_[i].get();
    if (e->finished || !e->root) continue;
    const detail::PendingWait& w = e->state->wait;
    if (w.kind != detail::WaitKind::EndOfFrame) continue;
    if (!OwnerHolds(*e)) {
      e->finished = true;
      continue;
    }
    // Met when a routine was started during this pass: if the pass took epoch 7, Park stamped it
    // 8, so it is left for the next pass.
    if (w.endOfFrameEpoch > epoch) {
      endOfFrameWaiting_ = true;
      continue;
    }
    Drive(*e->state);
    if (e->root.done() || e->state->failed) e->finished = true;
  }
  // No sweep follows here; entries marked in this pass stay until the next routine pass.
  --depth_;
}

void Routines::Sweep() {
  // Destroying the frame of a routine that is still on the stack would be undefined behaviour, so
  // a nested call leaves the work to a later sweep.
  if (depth_ > 0) return;
  // Frames of finished and dropped routines are freed here, outside any routine's code.
  auto keep = std::remove_if(entries_.begin(), entries_.end(),
                             [](const std::unique_ptr<Entry>& e) { return e->finished; });
  if (keep == entries_.end()) return;
  std::vector<std::unique_ptr<Entry>> dead(std::make_move_iterator(keep),
                                           std::make_move_iterator(entries_.end()));
  // The entries kept are still in start order, which Find's binary search depends on.
  entries_.erase(keep, entries_.end());
  dead.clear();  // may run destructors that start or stop routines: entries_ is whole again
}

RoutineHandle StartRoutine(Component* owner, Routine routine) {
  if (!owner) {
    Log::Error("a timed routine needs a live owner component");
    return {};
  }
  return Routines::Of(owner->scene()).Start(owner, std::move(routine));
}

void StopRoutine(RoutineHandle handle) {
  if (!handle) return;
  // A handle from another scene matches nothing here, since ids are unique across scenes. Without
  // a current scene or a runner the call does nothing.
  if (Routines* r = Scene::Current() ? Scene::Current()->FindService<Routines>() : nullptr) {
    r->Stop(handle);
  }
}

void StopAllRoutines(const Component* owner) {
  if (!owner) return;
  if (auto* r = owner->scene().FindService<Routines>()) r->StopAll(owner);
}

RoutineHandle Invoke(Component* owner, std::function<void()> fn, float delay) {
  if (!owner) {
    Log::Error("a repeating invocation needs a live owner component");
    return {};
  }
  return Routines::Of(owner->scene()).Invoke(owner, std::move(fn), delay);
}

RoutineHandle InvokeRepeating(Component* owner, std::function<void()> fn, float delay,
                              float period) {
  if (!owner) {
    Log::Error("a repeating invocation needs a live owner component");
    return {};
  }
  return Routines::Of(owner->scene()).InvokeRepeating(owner, std::move(fn), delay, period);
}

void CancelInvoke(const Component* owner) {
  if (!owner) return;
  if (auto* r = owner->scene().FindService<Routines>()) r->CancelInvoke(owner);
}

}  // namespace eng

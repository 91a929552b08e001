#pragma once
// Routines: the scene's runner of timed routines and repeating invocations.
//
// Everything it runs belongs to a component, its owner. Work is dropped silently, never to run
// again, when the owner is destroyed or the owner's object stops being active in hierarchy
// (even if it is activated again before the next frame); disabling the component alone keeps it.
// Routines go on in the Routines phase of the frame, or in EndOfFrame for an EndOfFrame wait;
// several that are due in the same frame go on in the order they were started.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/scene.h"
#include "engine/time/routine.h"

namespace eng {

/// Names one started routine or invocation. Empty when nothing was started.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

class Routines : public SceneService {
 public:
  explicit Routines(Scene& scene);
  ~Routines() override;

  static Routines& Of(Scene& scene) { return scene.Service<Routines>(); }

  /// Runs routine on behalf of owner at once, up to its first wait. An inactive or missing
  /// owner is an error: nothing starts and the handle is empty.
  RoutineHandle Start(Component* owner, Routine routine);
  /// Stops a routine or invocation; a finished or unknown one is ignored.
  void Stop(RoutineHandle handle);
  /// Stops every routine of owner (its invocations stay, see CancelInvoke).
  void StopAll(const Component* owner);
  /// Still waiting to go on (not finished, stopped or dropped with its owner).
  bool IsRunning(RoutineHandle handle) const;

  /// Calls fn once after delay seconds of game time.
  RoutineHandle Invoke(Component* owner, std::function<void()> fn, float delay);
  /// Calls fn after delay seconds and then every period seconds (on a fixed schedule, so late
  /// frames do not make it drift; at most one call a frame).
  RoutineHandle InvokeRepeating(Component* owner, std::function<void()> fn, float delay,
                                float period);
  /// Cancels every pending invocation of owner.
  void CancelInvoke(const Component* owner);
  bool IsInvoking(const Component* owner) const;

  /// Routines and invocations waiting (for diagnostics and benchmarks).
  size_t pendingCount() const;

 private:
  friend void detail::Park(detail::RoutineState&, coro::coroutine_handle<>, detail::WaitKind, float,
                           std::function<bool()>);

  struct Entry {
    uint64_t id = 0;
    Ref<Component> owner;
    GameObject* object = nullptr;  // owner's object, read only while the owner lives
    uint64_t deactivations = 0;    // the object's deactivationCount at start
    Routine root;                  // empty for an invocation
    detail::RoutineState* state = nullptr;
    std::function<void()> invoke;
    double due = 0;          // invocations: the next call, in scaled clock seconds
    float period = -1;       // invocations: negative for a single call
    int64_t startFrame = 0;  // invocations: frameCount when scheduled
    bool finished = false;
  };

  bool OwnerHolds(const Entry& e) const;
  Entry* Find(RoutineHandle handle) const;
  Entry* Add(Component* owner, const char* what);
  RoutineHandle Schedule(Component* owner, std::function<void()> fn, float delay, float period);
  void Drive(detail::RoutineState& state);
  void RunRoutinePass();
  void RunEndOfFramePass();
  void Sweep();

  Scene& scene_;
  std::vector<std::unique_ptr<Entry>> entries_;  // start order; stable addresses
  int depth_ = 0;                                // routine code on the stack: no sweeping
  uint64_t endOfFrameEpoch_ = 0;
  bool endOfFrameWaiting_ = false;
  int routinesSystem_ = 0;
  int endOfFrameSystem_ = 0;
};

/// Shorthands on the owner's scene.
RoutineHandle StartRoutine(Component* owner, Routine routine);
/// Handles name their routine across scenes; this stops it in the current scene.
void StopRoutine(RoutineHandle handle);
void StopAllRoutines(const Component* owner);
RoutineHandle Invoke(Component* owner, std::function<void()> fn, float delay);
RoutineHandle InvokeRepeating(Component* owner, std::function<void()> fn, float delay,
                              float period);
void CancelInvoke(const Component* owner);

}  // namespace eng

#pragma once
// Routine: a timed routine written as a coroutine. It does nothing until a component starts it
// (StartRoutine in engine/time/routines.h); from then on it runs up to each co_await and the
// scene's routine runner resumes it when the wait is over:
//
//   eng::Routine Blink(GameObject* light, float period) {
//     for (;;) {
//       light->SetActive(!light->activeSelf());
//       co_await eng::WaitSeconds(period);
//     }
//   }
//
// A routine may co_await only the waits of engine/time/waits.h and other routines (which then
// run inside it, as one routine, owned by the same component).

#include <cstdint>
#include <functional>
#include <utility>

#include "engine/core/coro.h"
#include "engine/time/waits.h"

namespace eng {

class Routines;

namespace detail {

enum class WaitKind : uint8_t { None, Seconds, UnscaledSeconds, NextFrame, EndOfFrame, Until };

/// What a suspended routine waits for, filled in by the wait it suspended on.
struct PendingWait {
  WaitKind kind = WaitKind::None;
  double due = 0;                   ///< clock seconds (scaled or unscaled by kind)
  int64_t frame = 0;                ///< frameCount when the wait began
  uint64_t endOfFrameEpoch = 0;     ///< EndOfFrame waits: the end-of-frame pass they belong to
  std::function<bool()> condition;  ///< Until waits
};

/// Shared by a started routine and every routine it awaits (they run as one).
struct RoutineState {
  Routines* runner = nullptr;
  coro::coroutine_handle<> leaf;  ///< the innermost routine, the one to resume
  PendingWait wait;
  bool failed = false;  ///< a routine of the chain threw; the whole chain is dropped
};

/// Records the wait of a suspending routine with the runner's clock.
void Park(RoutineState& state, coro::coroutine_handle<> handle, WaitKind kind, float seconds,
          std::function<bool()> condition);

}  // namespace detail

class [[nodiscard]] Routine {
 public:
  struct promise_type;
  using Handle = coro::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  explicit operator bool() const { return static_cast<bool>(handle_); }
  /// True once the routine has run to its end.
  bool done() const { return !handle_ || handle_.done(); }
  /// A routine cannot be rewound: logs the error "not supported" and returns false.
  bool Reset();

 private:
  friend class Routines;
  struct WaitAwaiter;
  struct NestedAwaiter;
  explicit Routine(Handle handle) : handle_(handle) {}

  Handle handle_;
};

struct Routine::WaitAwaiter {
  detail::WaitKind kind;
  float seconds = 0;
  std::function<bool()> condition;

  bool await_ready() const {
    // An Until whose condition already holds goes on at once; a missing condition holds.
    return kind == detail::WaitKind::Until && (!condition || condition());
  }
  void await_suspend(Handle handle);
  void await_resume() const {}
};

struct Routine::NestedAwaiter {
  Routine child;

  bool await_ready() const { return child.done(); }
  bool await_suspend(Handle parent);
  void await_resume() const {}
};

struct Routine::promise_type {
  detail::RoutineState own;
  detail::RoutineState* state = &own;  ///< the chain's state (the outermost routine's own)
  Handle continuation;                 ///< the routine awaiting this one, if any

  Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
  coro::suspend_always initial_suspend() noexcept { return {}; }
  // Ends suspended: the runner (or the awaiting routine) frees the frame and picks the
  // continuation up, so nothing here needs symmetric transfer.
  coro::suspend_always final_suspend() noexcept { return {}; }
  void return_void() {}
  void unhandled_exception();

  WaitAwaiter await_transform(WaitSeconds w) { return {detail::WaitKind::Seconds, w.seconds, {}}; }
  WaitAwaiter await_transform(WaitSecondsUnscaled w) {
    return {detail::WaitKind::UnscaledSeconds, w.seconds, {}};
  }
  WaitAwaiter await_transform(NextFrame) { return {detail::WaitKind::NextFrame, 0, {}}; }
  WaitAwaiter await_transform(EndOfFrame) { return {detail::WaitKind::EndOfFrame, 0, {}}; }
  WaitAwaiter await_transform(WaitUntil w) {
    return {detail::WaitKind::Until, 0, std::move(w.condition)};
  }
  NestedAwaiter await_transform(Routine&& child) { return {std::move(child)}; }
};

}  // namespace eng

/*
 * Ties suspending routines to the state their chain shares: waits are parked there, and an awaited
 * routine runs inside its parent's chain as the new leaf.
 */
#include "engine/time/routine.h"

#include "engine/core/log.h"

namespace eng {

bool Routine::Reset() {
  Log::Error("not supported");
  return false;
}

void Routine::WaitAwaiter::await_suspend(Handle handle) {
  detail::Park(*handle.promise().state, handle, kind, seconds, std::move(condition));
}

bool Routine::NestedAwaiter::await_suspend(Handle parent) {
  promise_type& inner = child.handle_.promise();
  inner.state = parent.promise().state;
  inner.continuation = parent;
  inner.state->leaf = child.handle_;
  child.handle_.resume();
  // True keeps the parent suspended: until Drive finds the child done, or for good after a
  // failure.
  if (!child.handle_.done() || inner.state->failed) return true;
  // The inner routine ended without waiting: the outer one goes straight on.
  inner.state->leaf = parent;
  return false;
}

void Routine::promise_type::unhandled_exception() {
  Log::Error("a timed routine threw an exception and was stopped");
  state->failed = true;
}

}  // namespace eng

#pragma once
// A first-in-first-out queue of parameterless actions that any thread may add to and one owner
// thread drains. Service clients report on threads of their own; whatever they hand to the game
// goes through such a queue, so that the game's code only ever runs on the main thread.

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace eng {

class MainThreadQueue {
 public:
  using Action = std::function<void()>;

  /// Adds an action at the back; safe from any thread. Empty actions are dropped.
  void Enqueue(Action action);
  /// Runs actions from the front until the queue is empty, on the calling (owner) thread, in
  /// the order they were added. An action that adds another makes it run in this same drain.
  /// No action runs while the queue's lock is held, so actions may enqueue freely.
  void Drain();
  /// How many actions wait; only a hint when other threads are adding.
  size_t pending() const;

 private:
  mutable std::mutex mutex_;
  std::deque<Action> actions_;
};

}  // namespace eng

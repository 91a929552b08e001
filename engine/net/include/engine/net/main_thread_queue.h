#pragma once
// A first-in-first-out queue of parameterless actions that any thread may add to and one owner
// thread drains. Service clients report on threads of their own; whatever they hand to the game
// goes through such a queue, so that the game's code only ever runs on the main thread.
//
// An answer that a worker thread will give is asked for first, on the owner thread, when its
// request is made (Expect); the worker hands it in through the Answer it was given. Under
// replay timing (engine/core/replay_timing.h) the answer is due at the first drain after it was
// asked for: it never runs earlier, and that drain waits until it has come. So the game hears
// it on the same frame however long the worker took. Otherwise it runs at the first drain after
// it arrives, as an action added with Enqueue does.

#include <cstddef>
#include <functional>
#include <memory>

namespace eng {

class MainThreadQueue {
 public:
  using Action = std::function<void()>;
  /// How long a drain waits for an answer that is due. One that has not come by then is given
  /// up with one error line (the run is no longer a replay) and runs at a drain after it comes.
  static constexpr int kLongestWaitSeconds = 60;

  /// The place kept for one answer, handed to the thread that will give it. Copies share it.
  class Answer {
   public:
    /// Answers nothing.
    Answer() = default;
    /// Hands the answer in; safe from any thread. Only the first call counts; empty actions are
    /// dropped. When the last copy goes without an answer, no drain waits for it any more.
    void Deliver(Action action) const;

   private:
    friend class MainThreadQueue;
    struct Place;
    std::shared_ptr<Place> place_;
  };

  MainThreadQueue();
  ~MainThreadQueue();
  MainThreadQueue(const MainThreadQueue&) = delete;
  MainThreadQueue& operator=(const MainThreadQueue&) = delete;

  /// Adds an action at the back; safe from any thread. Empty actions are dropped.
  void Enqueue(Action action);
  /// Keeps the place of an answer asked for now. Call it on the owner thread, where the request
  /// is made: under replay timing the answers run in the order they were asked for.
  Answer Expect();
  /// Runs, on the calling (owner) thread, the answers that are due and then the actions from
  /// the front until the queue is empty, in the order they were added. An action that adds
  /// another makes it run in this same drain. No action runs while the queue's lock is held, so
  /// actions may enqueue freely.
  void Drain();
  /// How many actions and handed-in answers wait; only a hint while other threads add.
  size_t pending() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace eng

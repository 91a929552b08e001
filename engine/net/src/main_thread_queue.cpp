/*
 * Hands actions from any thread to the one that calls Drain. Enqueued actions, and answers asked
 * for outside replay timing, join one first-in, first-out list as they arrive. Under replay timing
 * Expect instead reserves a numbered entry due at the next drain, and that drain waits for it, so
 * a worker's speed does not change when its answer runs. One mutex guards both lists and is
 * released while actions run.
 */
#include "engine/net/main_thread_queue.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/replay_timing.h"

namespace eng {

// Shared with the answers' places, which may outlive the queue (a worker still holding one):
// they hold it weakly, and an answer for a queue that is gone is dropped.
struct MainThreadQueue::State {
  // An answer asked for under replay timing, by the order it was asked in.
  struct Kept {
    int64_t dueDrain = 0;
    Action action;
    bool handedIn = false;
    bool givenUp = false;  // waited for too long: no drain waits for it any more
  };

  std::mutex mutex;
  std::condition_variable handedIn;
  std::deque<Action> actions;
  std::map<uint64_t, Kept> kept;
  uint64_t nextAnswer = 0;
  int64_t drains = 0;

  void Add(Action action) {
    std::lock_guard<std::mutex> lock(mutex);
    actions.push_back(std::move(action));
  }

  // Call with the mutex held. An entry given up on counts as settled, so one lost answer costs a
  // single long wait, not one per drain.
  bool DueAnswersIn(int64_t drain) const {
    for (const auto& entry : kept) {
      const Kept& answer = entry.second;
      if (answer.dueDrain <= drain && !answer.handedIn && !answer.givenUp) return false;
    }
    return true;
  }
};

struct MainThreadQueue::Answer::Place {
  std::weak_ptr<State> queue;
  bool kept = false;  // asked for under replay timing: due at a drain
  uint64_t id = 0;
  std::once_flag given;

  ~Place() {
    // Never handed in: nothing is due any more. (After Deliver the entry is the drain's.)
    if (!kept) return;
    std::shared_ptr<State> state = queue.lock();
    if (!state) return;
    {
      std::lock_guard<std::mutex> lock(state->mutex);
      auto it = state->kept.find(id);
      // An entry already handed in must stay, or its action would be lost before its drain.
      if (it == state->kept.end() || it->second.handedIn) return;
      state->kept.erase(it);
    }
    // Wakes a drain that may be waiting for just this answer.
    state->handedIn.notify_all();
  }
};

void MainThreadQueue::Answer::Deliver(Action action) const {
  if (!place_ || !action) return;
  // The first non-empty action wins and later ones are dropped; an empty one returned above
  // without using up the place.
  std::call_once(place_->given, [&] {
    std::shared_ptr<State> state = place_->queue.lock();
    if (!state) return;
    if (!place_->kept) {
      state->Add(std::move(action));
      return;
    }
    {
      std::lock_guard<std::mutex> lock(state->mutex);
      auto it = state->kept.find(place_->id);
      if (it == state->kept.end()) return;
      it->second.action = std::move(action);
      it->second.handedIn = true;
    }
    state->handedIn.notify_all();
  });
}

MainThreadQueue::MainThreadQueue() : state_(std::make_shared<State>()) {}

MainThreadQueue::~MainThreadQueue() = default;

void MainThreadQueue::Enqueue(Action action) {
  if (!action) return;
  state_->Add(std::move(action));
}

MainThreadQueue::Answer MainThreadQueue::Expect() {
  Answer answer;
  answer.place_ = std::make_shared<Answer::Place>();
  answer.place_->queue = state_;
  if (!ReplayTiming()) return answer;
  std::lock_guard<std::mutex> lock(state_->mutex);
  answer.place_->kept = true;
  answer.place_->id = state_->nextAnswer++;
  // Creates the entry: asked for after 4 drains, it is due at the 5th; asked for by an action
  // running in the 5th, at the 6th.
  state_->kept[answer.place_->id].dueDrain = state_->drains + 1;
  return answer;
}

void MainThreadQueue::Drain() {
  State& state = *state_;
  std::vector<Action> due;
  bool gaveUp = false;
  {
    std::unique_lock<std::mutex> lock(state.mutex);
    const int64_t drain = ++state.drains;
    if (!state.handedIn.wait_for(lock, std::chrono::seconds(kLongestWaitSeconds),
                                 [&] { return state.DueAnswersIn(drain); })) {
      for (auto& entry : state.kept) {
        State::Kept& answer = entry.second;
        if (answer.dueDrain > drain || answer.handedIn || answer.givenUp) continue;
        answer.givenUp = true;
        gaveUp = true;
      }
    }
    // The map is ordered by id, so answers run in the order they were asked for. One that comes
    // after being given up on is still picked up by the next drain.
    for (auto it = state.kept.begin(); it != state.kept.end();) {
      if (it->second.dueDrain <= drain && it->second.handedIn) {
        due.push_back(std::move(it->second.action));
        it = state.kept.erase(it);
      } else {
        ++it;
      }
    }
  }
  if (gaveUp) {
    Log::Error(LogLine("an answer of a worker thread did not come within ", kLongestWaitSeconds,
                       " s; the game goes on without waiting for it"));
  }
  for (Action& action : due) action();
  for (;;) {
    Action next;
    {
      // Locked only to take one action, so a running action can call Enqueue without deadlock;
      // what it adds runs in this same drain.
      std::lock_guard<std::mutex> lock(state.mutex);
      if (state.actions.empty()) return;
      next = std::move(state.actions.front());
      state.actions.pop_front();
    }
    next();
  }
}

size_t MainThreadQueue::pending() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  size_t count = state_->actions.size();
  // Answers still awaited are not counted.
  for (const auto& entry : state_->kept) count += entry.second.handedIn ? 1 : 0;
  return count;
}

}  // namespace eng

/*
 * Locks just long enough to add, take or count, and anew for each action drained: std::mutex is
 * not recursive, so an action that enqueues would deadlock if run under the lock.
 */
#include "engine/net/main_thread_queue.h"

#include <utility>

namespace eng {

void MainThreadQueue::Enqueue(Action action) {
  if (!action) return;
  std::lock_guard<std::mutex> lock(mutex_);
  actions_.push_back(std::move(action));
}

void MainThreadQueue::Drain() {
  for (;;) {
    Action next;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (actions_.empty()) return;
      next = std::move(actions_.front());
      actions_.pop_front();
    }
    next();
  }
}

size_t MainThreadQueue::pending() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return actions_.size();
}

}  // namespace eng

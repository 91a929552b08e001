#include "engine/net/main_thread_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace eng {
namespace {

TEST(MainThreadQueue, RunsActionsInArrivalOrderIncludingThoseAddedDuringTheDrain) {
  MainThreadQueue queue;
  std::vector<std::string> ran;
  queue.Enqueue([&] {
    ran.push_back("a");
    // Enqueueing from inside an action must not deadlock (no action runs under the lock) and
    // the new action runs in this same drain, after what was already waiting.
    queue.Enqueue([&] { ran.push_back("c"); });
  });
  queue.Enqueue([&] { ran.push_back("b"); });
  queue.Drain();
  EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(queue.pending(), 0u);
}

TEST(MainThreadQueue, EmptyActionsAreDropped) {
  MainThreadQueue queue;
  queue.Enqueue(nullptr);
  EXPECT_EQ(queue.pending(), 0u);
  queue.Drain();
}

// Eight service threads add while the owner drains every "frame": every action arrives once,
// each writer's actions in the order it added them, and all of them on the owner's thread.
TEST(MainThreadQueue, EightWritersWhileTheOwnerDrains) {
  constexpr int kWriters = 8;
  constexpr int kPerWriter = 2000;
  MainThreadQueue queue;
  const std::thread::id owner = std::this_thread::get_id();
  std::vector<int> lastSeen(kWriters, -1);
  int ranCount = 0;
  bool outOfOrder = false;
  bool offThread = false;
  std::atomic<int> writersDone{0};

  std::vector<std::thread> writers;
  for (int w = 0; w < kWriters; ++w) {
    writers.emplace_back([&, w] {
      for (int i = 0; i < kPerWriter; ++i) {
        queue.Enqueue([&, w, i] {
          if (std::this_thread::get_id() != owner) offThread = true;
          if (lastSeen[w] != i - 1) outOfOrder = true;
          lastSeen[w] = i;
          ++ranCount;
        });
      }
      ++writersDone;
    });
  }
  while (writersDone.load() < kWriters) queue.Drain();
  for (auto& writer : writers) writer.join();
  queue.Drain();

  EXPECT_EQ(ranCount, kWriters * kPerWriter);
  EXPECT_FALSE(outOfOrder);
  EXPECT_FALSE(offThread);
  for (int w = 0; w < kWriters; ++w) EXPECT_EQ(lastSeen[w], kPerWriter - 1) << "writer " << w;
}

}  // namespace
}  // namespace eng

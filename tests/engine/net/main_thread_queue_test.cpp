#include "engine/net/main_thread_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/replay_timing.h"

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

// Replay timing for one test; the switch is off again afterwards, as the rest of the suite has it.
class MainThreadQueueReplay : public ::testing::Test {
 protected:
  void SetUp() override {
    SetReplayTiming(true);
    sink_ = Log::AddSink([this](LogLevel level, const std::string& line) {
      if (level == LogLevel::Error) errors_.push_back(line);
    });
  }
  void TearDown() override {
    Log::RemoveSink(sink_);
    SetReplayTiming(false);
  }
  std::vector<std::string> errors_;

 private:
  int sink_ = 0;
};

// An answer asked for and handed in inside a drain: the window hears it at once, in that same
// drain; a replay only at the next one, never earlier, as though the worker had taken a frame.
TEST(MainThreadQueueAnswers, AnAnswerGivenAtOnceRunsInTheSameDrainOnlyWithoutReplayTiming) {
  struct Case {
    bool replay;
    std::vector<std::string> afterFirstDrain;
  };
  const Case cases[] = {
      {false, {"ask", "answer"}},
      {true, {"ask"}},
  };
  for (const Case& c : cases) {
    SetReplayTiming(c.replay);
    MainThreadQueue queue;
    std::vector<std::string> ran;
    queue.Enqueue([&] {
      ran.push_back("ask");
      queue.Expect().Deliver([&] { ran.push_back("answer"); });
    });
    queue.Drain();
    EXPECT_EQ(ran, c.afterFirstDrain) << "replay " << c.replay;
    queue.Drain();
    EXPECT_EQ(ran, (std::vector<std::string>{"ask", "answer"})) << "replay " << c.replay;
  }
  SetReplayTiming(false);
}

// The drain an answer is due in waits for the worker, however slow, and the answers run in the
// order they were asked for, not in the order the workers finished.
TEST_F(MainThreadQueueReplay, TheDrainWaitsForDueAnswersAndRunsThemInTheOrderAsked) {
  MainThreadQueue queue;
  std::vector<std::string> ran;
  MainThreadQueue::Answer first = queue.Expect();
  MainThreadQueue::Answer second = queue.Expect();
  std::thread slow([first, &ran] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    first.Deliver([&ran] { ran.push_back("first"); });
  });
  std::thread quick([second, &ran] { second.Deliver([&ran] { ran.push_back("second"); }); });
  queue.Enqueue([&ran] { ran.push_back("action"); });
  queue.Drain();
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "action"}));
  slow.join();
  quick.join();
  EXPECT_TRUE(errors_.empty());
}

// A worker that gives up on a request drops its answer: no drain waits for it, and nothing of
// it runs. An answer handed in after its queue is gone is dropped too.
TEST_F(MainThreadQueueReplay, AnAnswerDroppedUnansweredOrLateForItsQueueRunsNothing) {
  {
    MainThreadQueue queue;
    std::thread worker([dropped = queue.Expect()] { (void)dropped; });
    worker.join();
    queue.Drain();  // would wait its longest and write an error line for an answer still due
    EXPECT_EQ(queue.pending(), 0u);
  }
  MainThreadQueue::Answer outlivesItsQueue;
  {
    MainThreadQueue queue;
    outlivesItsQueue = queue.Expect();
  }
  bool ran = false;
  outlivesItsQueue.Deliver([&] { ran = true; });
  EXPECT_FALSE(ran);
  EXPECT_TRUE(errors_.empty());
}

}  // namespace
}  // namespace eng

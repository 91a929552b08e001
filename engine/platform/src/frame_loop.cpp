#include "engine/platform/frame_loop.h"

#include <chrono>
#include <thread>

#include "engine/platform/input.h"

namespace eng {

FrameLoop::FrameLoop(Scene& scene) : scene_(&scene) {
  Input::BeginFrame();
}

void FrameLoop::Step() {
  scene_->Frame(kFrameStep);
  ++frames_;
  Input::BeginFrame();
}

void FrameLoop::Run(const std::function<bool()>& nextFrame, bool paced) {
  using Clock = std::chrono::steady_clock;
  const auto step = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(static_cast<double>(kFrameStep)));
  auto deadline = Clock::now();
  while (nextFrame()) {
    Step();
    if (!paced) continue;
    // Vsync usually holds the pace already; where it does not (no compositor), sleep off the
    // rest of the slot. After a long stall the schedule starts again from now.
    deadline += step;
    auto now = Clock::now();
    if (now < deadline) {
      std::this_thread::sleep_until(deadline);
    } else if (now - deadline > 4 * step) {
      deadline = now;
    }
  }
}

}  // namespace eng

/*
 * The action is moved into the coroutine, which keeps it alive through the wait.
 */
#include "core/delay/task_util.h"

eng::RoutineHandle TaskUtil::Delay(eng::Component* mon, std::function<void()> action, float time) {
  return eng::StartRoutine(mon, IEDelay(time, std::move(action)));
}

eng::Routine TaskUtil::IEDelay(float time, std::function<void()> action) {
  co_await eng::WaitSeconds{time};
  if (action) action();
}

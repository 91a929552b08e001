#pragma once
// TaskUtil: actions delayed on a component. The wait belongs to that component: it vanishes,
// and the action never runs, when the component is destroyed or its object is deactivated
// first. Disabling the component alone keeps it.

#include <functional>

#include "engine/time/routines.h"

class TaskUtil {
 public:
  TaskUtil() = delete;

  /// Runs action after time seconds of game time, owned by mon. A null action only waits.
  static eng::RoutineHandle Delay(eng::Component* mon, std::function<void()> action, float time);
  /// The routine Delay starts, not yet started: waits time seconds, then runs action if any.
  static eng::Routine IEDelay(float time, std::function<void()> action);
};

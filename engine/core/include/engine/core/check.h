#pragma once
// Checks that say where an invariant broke. Both macros name what must hold:
//
//   ENG_GUARD(levelParent);              // returns from a void function unless it holds
//   ENG_GUARD_V(camera, Vec2{});         // returns the value unless it holds
//   ENG_ASSERT(pieces.size() >= 2);      // stops the program unless it holds
//
// A failed check writes one error line with the function, the file (as the repository names
// it), the line and the condition:
//
//   check failed: levelParent, in void GameController::LoadLevel(int) at
//   core/level/game_controller.cpp:87
//
// ENG_GUARD is for an invariant the frame can survive breaking: the function gives up and the
// game goes on. ENG_ASSERT is for one it cannot: it calls the assert handler, which by default
// writes the line and aborts where NDEBUG is not defined (debug builds, which run the tests) and
// only writes it in release builds, where the game goes on. A test sets its own handler to see
// the failure instead of dying.
//
// Neither is for "nothing to do here": a state in which returning early is the ordinary outcome
// (no level in play, a sound manager a tool scene leaves out) stays a plain `if`.

#include <functional>
#include <string>

namespace eng {

/// Where and why a check failed.
struct CheckFailure {
  const char* function = "";
  /// The source file as the repository names it ("engine/scene/scene.cpp").
  const char* file = "";
  int line = 0;
  /// The condition as written.
  const char* condition = "";
};

/// The error line of a failed check.
std::string CheckLine(const CheckFailure& failure);

using AssertHandler = std::function<void(const CheckFailure&)>;
/// Replaces the handler ENG_ASSERT calls; an empty handler brings back the default. Returns the
/// handler it replaced (empty for the default).
AssertHandler SetAssertHandler(AssertHandler handler);

namespace check_detail {
/// file as the repository names it: without the build's path to the repository.
const char* ShownFile(const char* file);
void GuardFailed(const char* function, const char* file, int line, const char* condition);
void AssertFailed(const char* function, const char* file, int line, const char* condition);
}  // namespace check_detail

}  // namespace eng

#define ENG_CHECK_FUNCTION __PRETTY_FUNCTION__

#define ENG_GUARD(condition)                                                                \
  do {                                                                                      \
    if (!(condition)) [[unlikely]] {                                                        \
      ::eng::check_detail::GuardFailed(ENG_CHECK_FUNCTION, __FILE__, __LINE__, #condition); \
      return;                                                                               \
    }                                                                                       \
  } while (false)

#define ENG_GUARD_V(condition, value)                                                       \
  do {                                                                                      \
    if (!(condition)) [[unlikely]] {                                                        \
      ::eng::check_detail::GuardFailed(ENG_CHECK_FUNCTION, __FILE__, __LINE__, #condition); \
      return value;                                                                         \
    }                                                                                       \
  } while (false)

#define ENG_ASSERT(condition)                                                                \
  do {                                                                                       \
    if (!(condition)) [[unlikely]] {                                                         \
      ::eng::check_detail::AssertFailed(ENG_CHECK_FUNCTION, __FILE__, __LINE__, #condition); \
    }                                                                                        \
  } while (false)

#pragma once
// The game's own way to end the run, as the phone's back button does on the title screen. The
// desktop window closes after the frame in which it is asked; runs without a window (headless,
// scripts, the browser page) only log it and go on.

namespace eng {

class QuitRequest {
 public:
  /// Asks for the run to end; logs one line the first time.
  static void Ask();
  static bool asked();
  /// Forgets the request (a new run in the same process).
  static void Clear();
};

}  // namespace eng

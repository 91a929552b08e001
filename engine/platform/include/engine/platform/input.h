#pragma once
// The player's pointer as the game reads it: button 0 is the first finger (on the desktop, the
// left mouse button). Backends write a snapshot at the start of each frame; the interface layer
// may consume a press it handled so that the world does not also see it.

#include <memory>

#include "engine/core/math.h"

namespace eng {

class Input {
 public:
  /// Pressed during this frame.
  static bool GetMouseButtonDown(int button);
  /// Released during this frame.
  static bool GetMouseButtonUp(int button);
  /// Held now.
  static bool GetMouseButton(int button);
  /// Pixels from the bottom-left of the screen.
  static Vec2 mousePosition();
  /// Fingers touching; a held left mouse button counts as one.
  static int touchCount();
  /// Wheel notches turned this frame: x to the right, y away from the player (up the page).
  static Vec2 scrollDelta();
  /// The phone's back button (Escape on the desktop) was pressed this frame and nothing has
  /// taken the press yet.
  static bool GetBackButtonDown();
  /// Takes this frame's back press: whatever reads it later sees none. Overlays drawn over
  /// the game take it in Update, before the game's screens read it.
  static void ConsumeBack();

  /// The interface took this frame's press or release of button 0; the world reads neither.
  static void ConsumePointer();
  static bool pointerConsumed();

  // Written by the platform backend (or a script) once per frame, before anything reads it.
  static void BeginFrame();
  static void SetPointerPosition(Vec2 pixels);
  static void SetButton(int button, bool down);
  /// Adds wheel notches to this frame's scrollDelta.
  static void AddScroll(Vec2 notches);
  /// The back button was pressed (during this frame's input).
  static void PressBack();
  /// Fingers on a touch screen now; the first one also drives button 0 and the position.
  static void SetTouchCount(int fingers);
  /// Back to nothing pressed (tests, a new run).
  static void Reset();

  /// The whole input state of this frame, set aside while input is written for something run
  /// out of sight (a level a search plays) and put back after, so the player's frame reads it
  /// as the backend wrote it.
  struct Saved {
    std::shared_ptr<const void> state;
  };
  static Saved Save();
  static void Restore(const Saved& saved);
};

}  // namespace eng

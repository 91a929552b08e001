#pragma once
// The player's pointer as the game reads it: button 0 is the first finger (on the desktop, the
// left mouse button). Backends write a snapshot at the start of each frame; the interface layer
// may consume a press it handled so that the world does not also see it.
//
// The keyboard reaches the game only as text entry: while a text field has focus it asks for
// text entry, the platform turns it on (on a phone that raises the on-screen keyboard), and the
// frame's typed text and editing keys arrive in the order they were typed. Without a field that
// asks, typed text is dropped and Escape is the back button.

#include <cstdint>
#include <string>
#include <vector>

#include <memory>

#include "engine/core/math.h"

namespace eng {

/// The keys that edit a line of typed text.
enum class EditKey : uint8_t { Backspace, Delete, Left, Right, Home, End, Enter, Escape };

/// One step of the frame's text entry: typed text (UTF-8, as the platform gave it) or a key.
struct TypedInput {
  enum class Kind : uint8_t { Text, Key };
  Kind kind = Kind::Text;
  std::string text;               ///< Text: what was typed
  EditKey key = EditKey::Escape;  ///< Key: which one
  bool operator==(const TypedInput&) const = default;
};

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
  /// A text field asks for the keyboard (focus) or gives it back (focus lost). While asked for,
  /// Escape is an editing key and not the back button.
  static void StartTextEntry();
  static void StopTextEntry();
  static bool textEntryActive();
  /// This frame's typed text and editing keys, in order; empty without text entry.
  static const std::vector<TypedInput>& typedInput();
  /// What the input method is composing and has not committed yet (an accent, a syllable of a
  /// word being spelled); "" when nothing is. It lasts from frame to frame until committed.
  static const std::string& composition();

  // Written by the platform backend (or a test) while text entry is on; dropped when it is off.
  static void AddTypedText(const std::string& utf8);
  static void PressEditKey(EditKey key);
  static void SetComposition(const std::string& utf8);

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

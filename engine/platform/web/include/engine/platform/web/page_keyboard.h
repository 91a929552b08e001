#pragma once
// The page's keyboard: while a text field takes typing (Input::StartTextEntry), a hidden text
// box on the page has the focus, which raises a phone's on-screen keyboard; what that keyboard
// writes into the box goes to the game as SDL's own text and key events would, in order with
// them (page_keyboard_library.js).

namespace eng {

/// Once a frame, after the window's events: shows or hides the box as text entry asks.
void FollowPageKeyboard();

}  // namespace eng

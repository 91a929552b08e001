/*
 * Keeps one process-wide input snapshot that the platform or a script fills between frames and the
 * game reads during a frame. BeginFrame then clears what lasts a single frame: button edges,
 * consumption, back, scroll and typed input. Held buttons, pointer position, finger count and
 * composition carry over until a setter changes them.
 */
#include "engine/platform/input.h"

namespace eng {
namespace {

constexpr int kButtons = 3;

struct InputState {
  bool down[kButtons] = {};
  bool wasDown[kButtons] = {};
  bool pressed[kButtons] = {};
  bool released[kButtons] = {};
  bool consumed = false;
  bool back = false;
  int fingers = 0;
  Vec2 position{};
  Vec2 scroll{};
  bool textEntry = false;
  std::vector<TypedInput> typed;
  std::string composition;
};

InputState& State() {
  static InputState state;
  return state;
}

bool Valid(int button) {
  return button >= 0 && button < kButtons;
}

}  // namespace

bool Input::GetMouseButtonDown(int button) {
  if (!Valid(button)) return false;
  // Consuming the pointer hides only the edges of button 0; GetMouseButton still reports it as
  // held.
  if (button == 0 && State().consumed) return false;
  return State().pressed[button];
}

bool Input::GetMouseButtonUp(int button) {
  if (!Valid(button)) return false;
  if (button == 0 && State().consumed) return false;
  return State().released[button];
}

bool Input::GetMouseButton(int button) {
  return Valid(button) && State().down[button];
}

Vec2 Input::mousePosition() {
  return State().position;
}

Vec2 Input::scrollDelta() {
  return State().scroll;
}

bool Input::GetBackButtonDown() {
  return State().back;
}

void Input::ConsumeBack() {
  State().back = false;
}

void Input::PressBack() {
  State().back = true;
}

void Input::AddScroll(Vec2 notches) {
  State().scroll += notches;
}

int Input::touchCount() {
  // The larger count wins instead of the sum, because the first finger also arrives as button 0:
  // one finger with the button down gives 1, a mouse alone gives 1, two fingers give 2.
  int pointer = State().down[0] ? 1 : 0;
  return State().fingers > pointer ? State().fingers : pointer;
}

void Input::SetTouchCount(int fingers) {
  State().fingers = fingers < 0 ? 0 : fingers;
}

void Input::ConsumePointer() {
  State().consumed = true;
}

bool Input::pointerConsumed() {
  return State().consumed;
}

void Input::BeginFrame() {
  InputState& s = State();
  for (int b = 0; b < kButtons; ++b) {
    s.pressed[b] = false;
    s.released[b] = false;
    s.wasDown[b] = s.down[b];
  }
  s.consumed = false;
  s.back = false;
  s.scroll = {};
  s.typed.clear();
}

void Input::SetPointerPosition(Vec2 pixels) {
  State().position = pixels;
}

void Input::SetButton(int button, bool down) {
  if (!Valid(button)) return;
  InputState& s = State();
  // Only a change of state makes an edge, so a repeated down adds no second press. A press and
  // release between two frames leaves both edges set with the button up, so a quick tap is still
  // seen.
  if (down && !s.down[button]) s.pressed[button] = true;
  if (!down && s.down[button]) s.released[button] = true;
  s.down[button] = down;
}

void Input::StartTextEntry() {
  State().textEntry = true;
}

void Input::StopTextEntry() {
  InputState& s = State();
  s.textEntry = false;
  s.typed.clear();
  s.composition.clear();
}

bool Input::textEntryActive() {
  return State().textEntry;
}

const std::vector<TypedInput>& Input::typedInput() {
  return State().typed;
}

const std::string& Input::composition() {
  return State().composition;
}

void Input::AddTypedText(const std::string& utf8) {
  InputState& s = State();
  if (!s.textEntry || utf8.empty()) return;
  // Committed text ends the composition it came from.
  s.composition.clear();
  // Adjacent text joins one entry, while a key starts a new one to keep the order: "a", "b",
  // Backspace, "c" gives "ab", Backspace, "c".
  if (!s.typed.empty() && s.typed.back().kind == TypedInput::Kind::Text) {
    s.typed.back().text += utf8;
  } else {
    s.typed.push_back({TypedInput::Kind::Text, utf8, EditKey::Escape});
  }
}

void Input::PressEditKey(EditKey key) {
  InputState& s = State();
  if (s.textEntry) s.typed.push_back({TypedInput::Kind::Key, "", key});
}

void Input::SetComposition(const std::string& utf8) {
  InputState& s = State();
  if (s.textEntry) s.composition = utf8;
}

void Input::Reset() {
  State() = InputState{};
}

Input::Saved Input::Save() {
  return Saved{std::make_shared<const InputState>(State())};
}

void Input::Restore(const Saved& saved) {
  // The saved pointer doesn't carry the type, which is private to this file, hence the cast. An
  // empty Saved leaves the current input as it is.
  if (saved.state) State() = *static_cast<const InputState*>(saved.state.get());
}

}  // namespace eng

#pragma once
// UiSystem: the scene's interface service. It keeps the enabled canvases, lays them out, and
// routes the pointer to them in FramePhase::Input:
//   - a press over a raycast-target graphic belongs to the interface: the press (and later its
//     release) is consumed, so the world does not see it;
//   - the topmost graphic under the pointer takes it: canvases by sorting layer, order and
//     creation, graphics inside a canvas by drawing order; canvas groups that do not block
//     raycasts let the pointer through, RectMask2D clips the hit area;
//   - a Button above the graphic is pressed, and clicks on a release over the same button;
//   - moving a press farther than kDragThresholdPixels drags the ScrollView above the
//     graphic, and the pressed button no longer clicks;
//   - a tap (press and release) on a TextField focuses it; a press anywhere else commits the
//     focused field's typing. The frame's typed text and keys go to the focused field.
// The system must run after the platform backend has written the frame's input snapshot; it
// is added when the first canvas is enabled, so a backend that adds its input system later
// has to add it ahead (the backend's snapshot is taken at the very start of the frame).

#include <vector>

#include "engine/core/math.h"
#include "engine/scene/scene.h"

namespace eng {

class Button;
class Canvas;
class Graphic;
class ScrollView;
class TextField;

/// Screen pixels a held pointer must move before it drags instead of pressing.
constexpr float kDragThresholdPixels = 10;

class UiSystem : public SceneService {
 public:
  explicit UiSystem(Scene& scene);
  ~UiSystem() override;

  void AddCanvas(Canvas* canvas);
  void RemoveCanvas(Canvas* canvas);
  /// Enabled canvases that sort on their own, back to front.
  std::vector<Canvas*> SortedCanvases() const;

  /// Places every canvas for the current screen and applies layout below it, now.
  void UpdateCanvases();
  /// The same for the scene being run: what code calls when it needs positions at once.
  static void ForceUpdateCanvases(Scene& scene);

  /// The topmost raycast-target graphic at these screen pixels, or null.
  Graphic* Raycast(Vec2 pixels) const;

  /// Reads this frame's pointer from eng::Input and routes it (the Input phase does it).
  void RoutePointer();
  /// Hands this frame's typed text and keys to the focused field (the Input phase does it,
  /// after the pointer).
  void RouteTyped();

  /// The field that has the focus, or null.
  TextField* focusedField() const { return focused_.get(); }
  /// A field takes the focus; the one that had it commits its typing first.
  void SetFocus(TextField* field);
  /// A field lets the focus go (it committed or cancelled).
  void ReleaseFocus(TextField* field);

 private:
  Button* ButtonAt(Vec2 pixels) const;
  void Release(bool overSameButton);

  Scene& scene_;
  std::vector<Canvas*> canvases_;
  int systemId_ = 0;

  // The press the interface owns, from its frame to its release.
  bool ownsPointer_ = false;
  Ref<Button> pressed_;
  Ref<ScrollView> dragTarget_;
  Ref<TextField> pressedField_;
  bool dragging_ = false;
  Vec2 pressPixels_{};

  Ref<TextField> focused_;
  bool hadFocus_ = false;  // a field had the focus: its going away ends text entry
};

}  // namespace eng

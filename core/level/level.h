#pragma once
// Level: a simpler level component with a before/after presentation (two canvas groups) and a
// hint object. No game flow calls it; its parameterless operations are bound to controls or
// animation events.

#include "core/delay/callback.h"
#include "engine/prefab/component_registry.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas_group.h"

class LevelSound;

class Level : public eng::Component {
 public:
  /// Shown by UseHint, hidden by HideHint.
  eng::Ref<eng::GameObject> hint;
  /// The tick mark shown at the start of a win.
  eng::Ref<eng::GameObject> tick;
  /// The level as it stands before the win.
  eng::Ref<eng::CanvasGroup> canvasGroupBefore;
  /// The level as it stands after the win.
  eng::Ref<eng::CanvasGroup> canvasGroupAfter;
  /// Faded in over 0.1 s at a win; optional.
  eng::Ref<eng::CanvasGroup> canvasGroupWinObj;
  /// Found among the children at creation; may be absent.
  eng::Ref<LevelSound> levelSound;

  /// Tick, true sound, then after 1 s the after-view; callback (may be empty) 1 s later still.
  void Win(Callback callback);
  void ShowPose2();
  void UseHint();
  void HideHint();

  static void Reflect(eng::Fields<Level>& f) {
    f.Add("hint", &Level::hint);
    f.Add("tick", &Level::tick);
    f.Add("canvasGroupBefore", &Level::canvasGroupBefore);
    f.Add("canvasGroupAfter", &Level::canvasGroupAfter);
    f.Add("canvasGroupWinObj", &Level::canvasGroupWinObj);
    f.Method("ShowPose2", &Level::ShowPose2);
    f.Method("UseHint", &Level::UseHint);
    f.Method("HideHint", &Level::HideHint);
  }

 protected:
  void Awake() override;

 private:
  void ShowAfter();
};

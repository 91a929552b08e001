#pragma once
// LevelContent: the root component of every level template. It holds the level's lists of
// objects removed, shown or hidden when the level is won, lost or skipped, its hint and
// tutorial objects, and BlockLv, which freezes the level once its outcome is decided.
//
// ObjHint is held as a reference to the hint path's object (the object carrying handHint,
// hand/hint/hand_hint.h), not to the component: this library sits below hand/ and only ever
// shows, hides or places that object. Code of hand/ reaches the component with
// ObjHint->GetComponent<handHint>().

#include <vector>

#include "core/delay/callback.h"
#include "engine/prefab/component_registry.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

class LevelSound;

class LevelContent : public eng::Component {
 public:
  using ObjectList = std::vector<eng::Ref<eng::GameObject>>;

  /// The outcome is decided: the hand takes no more input and ignores further losses. The
  /// game sets it only through BlockLevel (and Win); others read it.
  bool BlockLv = false;
  /// Destroyed at any outcome (win, lose, capture pose).
  ObjectList ObjectDelete;
  /// Destroyed at a win.
  ObjectList offWin;
  /// Activated at a win.
  ObjectList ObjectShowWin;
  /// Destroyed at an ordinary loss.
  ObjectList offClose;
  /// Activated at an ordinary loss.
  ObjectList ObjectShowClose;
  /// Activated at a loss of the second kind (modelClose).
  ObjectList ShowPosClose2;
  /// Deactivated at a loss of the second kind.
  ObjectList OffPosClose2;
  /// Activated when the level is skipped; every entry must be set.
  ObjectList objectShowSkip;
  /// Deactivated when the level is skipped; every entry must be set.
  ObjectList objectOffSkip;
  /// The object of the level's hint path (it carries a handHint); must be set.
  eng::Ref<eng::GameObject> ObjHint;
  /// The tutorial pointer; optional.
  eng::Ref<eng::GameObject> Tutorial;
  /// A status object hidden at a win.
  eng::Ref<eng::GameObject> stt;
  /// The hand met a trap tagged "Player2": the loss is of the second kind. The game sets it
  /// only through CaughtBy.
  bool modelClose = false;
  /// True only on the hidden capture copy (set by GameController, not by content).
  bool isCaptureLevel = false;
  /// Faded in 1.8 s after a win; optional.
  eng::Ref<eng::SpriteRenderer> endingWin;
  /// The level's own sounds, found among the children at creation; may be absent.
  eng::Ref<LevelSound> levelSound;

  /// Seconds from a win to the start of the ending sprite's fade.
  static constexpr float kEndingWinDelay = 1.8f;
  /// Seconds the ending sprite takes to fade in.
  static constexpr float kEndingWinFade = 0.3f;
  /// Seconds from Win or Lose to its callback.
  static constexpr float kOutcomeCallbackDelay = 1.0f;
  /// Seconds after the capture copy starts before it takes its winning pose.
  static constexpr float kCapturePoseDelay = 0.05f;

  /// The hand has decided the outcome (a loss, or home with the target): the level freezes.
  void BlockLevel() { BlockLv = true; }
  /// The hand or the arm met trap: one tagged "Player2" makes the loss one of the second
  /// kind, even after the outcome was decided (the loss is staged later).
  void CaughtBy(const eng::GameObject& trap);
  /// Stages a win; callback (may be empty) runs 1 s later, unless the level is gone by then.
  void Win(Callback callback);
  /// Stages a loss; callback (may be empty) runs 1 s later, unless the level is gone by then.
  void Lose(Callback callback);
  /// Stages the outcome: model true is a win.
  void Chay(bool model);
  /// The winning pose without the ending sprite (the capture copy's picture).
  void ShowPose2();
  /// Shows and hides the skip lists.
  void OnSkipLevel();
  /// Shows the tutorial (if any) and shows or hides the hint path.
  void Hint(bool data);

  template <class C>
  static void Reflect(eng::Fields<C>& f) {
    f.Add("BlockLv", &C::BlockLv);
    f.Add("ObjectDelete", &C::ObjectDelete);
    f.Add("offWin", &C::offWin);
    f.Add("ObjectShowWin", &C::ObjectShowWin);
    f.Add("offClose", &C::offClose);
    f.Add("ObjectShowClose", &C::ObjectShowClose);
    f.Add("ShowPosClose2", &C::ShowPosClose2);
    f.Add("OffPosClose2", &C::OffPosClose2);
    f.Add("objectShowSkip", &C::objectShowSkip);
    f.Add("objectOffSkip", &C::objectOffSkip);
    f.Add("ObjHint", &C::ObjHint).Required();
    f.Add("Tutorial", &C::Tutorial);
    f.Add("stt", &C::stt).Required();
    f.Add("modelClose", &C::modelClose);
    f.Add("endingWin", &C::endingWin);
    f.Method("ShowPose2", &C::ShowPose2);
    f.Method("OnSkipLevel", &C::OnSkipLevel);
  }

 protected:
  void Awake() override;
  void Start() override;

 private:
  void DestroyAll(const ObjectList& list);
  void StartEndingWinFade();
};

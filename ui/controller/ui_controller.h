#pragma once
// UIController: ties the screens and popups together. Other code reaches a screen through
// UIController::instance; no screen holds a reference to another screen.
//
// The screens are only declared here: their libraries read instance and currentState through
// this header alone, so they do not link this library (it links them, to reflect their fields).

#include "engine/prefab/component_registry.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "ui/controller/ui_state.h"

class GamePlay;
class WinPopup;
class LosePopup;
class LevelProgress;

class UIController : public eng::Component {
 public:
  /// The first controller created; a later one is not registered (and not removed).
  static inline UIController* instance = nullptr;

  /// Anchored position of the progress strip on screens narrower than 9:16.
  static constexpr float kNarrowProgressX = 0;
  static constexpr float kNarrowProgressY = -163;

  /// Whether a level is being played.
  State currentState = State::None;
  /// The play screen.
  eng::Ref<GamePlay> gamePlay;
  /// The win popup.
  eng::Ref<WinPopup> winPopup;
  /// The lose popup.
  eng::Ref<LosePopup> losePopup;
  /// The play screen's hint button.
  eng::Ref<eng::GameObject> hintObj;
  /// The five-level progress strip.
  eng::Ref<LevelProgress> levelProgress;
  /// The layer shown while the finished level's screenshot is taken.
  eng::Ref<eng::GameObject> captureCanvas;
  /// The hit effect placed at a fatal contact of the hand or the arm.
  eng::Ref<eng::GameObject> impact;

  /// Moves the progress strip to its place on screens narrower than 9:16.
  void HandleLevelProgressForMultiScene();

  static void Reflect(eng::Fields<UIController>& f);

 protected:
  void Awake() override;
  void OnDestroy() override;
};

#pragma once
// ProgressItem: one node of the level progress strip: a frame whose picture shows the level's
// status, a done mark, and the level's number in two styles (the frontier's and a locked one).

#include "core/settings/level_status.h"
#include "engine/prefab/component_registry.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"

class LevelProgress;

class ProgressItem : public eng::Component {
 public:
  /// Numbers of special levels are drawn this much larger.
  static constexpr float kSpecialTextScale = 1.1f;
  /// The scene sizes the numbers for two digits; three (levels 100 to 270) are set this much
  /// smaller so that they stay on the node's light centre.
  static constexpr float kThreeDigitTextShare = 0.66f;

  /// The done mark.
  eng::Ref<eng::GameObject> doneObj;
  /// The level number in the locked style.
  eng::Ref<eng::Text> levelTextLock;
  /// The level number in the playing style.
  eng::Ref<eng::Text> levelTextPlay;
  /// The node's frame; its sprite shows the status.
  eng::Ref<eng::UiImage> borderImage;
  /// The strip that opened the node, which holds the frame sprites.
  eng::Ref<LevelProgress> levelProgress;
  /// The node's level is a special level.
  bool isSpecialLevel = false;
  /// The node's level number.
  int levelID = 0;

  /// Lays the node out for a level of the given status. The level in play (inPlay) keeps its
  /// number in the playing style even when it is already done (a replay).
  void OnOpen(LevelStatus levelstatus, bool isSpecialLevel, LevelProgress* levelProgress,
              int levelId, bool inPlay);
  /// Writes the number into both texts; a special level's number is drawn larger, a
  /// three-digit one smaller.
  void ProcessLevelText(int id, bool isSpecialLevel);
  /// The frontier was won: done frame and mark, no number.
  void ChangeToDone();
  /// The node became the frontier: play frame, the number in the playing style.
  void ChangeToPlaying();

  static void Reflect(eng::Fields<ProgressItem>& f);

 private:
  void SetFrame(LevelStatus status);
  /// Shows the done mark, the playing number and the locked number as told.
  void ShowParts(bool done, bool playText, bool lockText);

  /// The texts' sizes as the scene set them (playing, locked), taken at the first number.
  int sceneFontSizes_[2] = {0, 0};
};

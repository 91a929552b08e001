#pragma once
// LevelProgress: the five-node strip that shows the level's place in its group of five (1 to 5,
// 6 to 10, ..., 266 to 270): which levels are done, which is the frontier, which are locked.
// Winning the frontier lets the win popup advance the strip by one node. The strip's object
// carries its own canvas, which draws over the play screen during play and with the win popup
// once the level is won.

#include <vector>

#include "core/settings/level_status.h"
#include "engine/prefab/asset.h"
#include "engine/prefab/component_registry.h"
#include "engine/render/sprite.h"
#include "engine/scene/component.h"

class ProgressItem;

class LevelProgress : public eng::Component {
 public:
  /// Levels in one group of the strip.
  static constexpr int kGroupSize = 5;
  /// Sorting of the strip's canvas while a level is played.
  static constexpr const char* kPlaySortingLayer = "default";
  static constexpr int kPlaySortingOrder = 500;
  /// Sorting of the strip's canvas while the win popup shows.
  static constexpr const char* kWinSortingLayer = "Popup";
  static constexpr int kWinSortingOrder = 2;

  /// The nodes in strip order; five are expected.
  std::vector<eng::Ref<ProgressItem>> progressItems;
  /// Node frames of a special level, by status.
  eng::Asset<eng::Sprite> specialLevelDoneSprite;
  eng::Asset<eng::Sprite> specialLevelLockSprite;
  eng::Asset<eng::Sprite> specialLevelPlaySprite;
  /// Node frames of an ordinary level, by status.
  eng::Asset<eng::Sprite> levelDoneSprite;
  eng::Asset<eng::Sprite> levelLockSprite;
  eng::Asset<eng::Sprite> levelPlaySprite;
  /// The node whose level is the frontier; null when the group has none.
  eng::Ref<ProgressItem> itemPlaying;
  /// The level in play is below the highest unlocked level.
  bool replayLevel = false;

  /// Shows the strip over the play screen and lays out the group of levelInPlay.
  void OpenAtGame(int levelInPlay);
  /// Draws the strip with the win popup.
  void SetOrderAtWin();
  /// After the frontier was won: its node turns done and the next node of the group becomes
  /// the frontier. A replay, or a group without a frontier, stays as it is.
  void OpenAtWinPopup();
  /// Hides the strip.
  void OnClose();

  /// The frame of a node: by status, the special variant for a special level.
  std::shared_ptr<eng::Sprite> FrameSprite(LevelStatus status, bool isSpecialLevel) const;
  /// The first level of the group of five that holds level.
  static int FirstLevelOfGroup(int level);

  static void Reflect(eng::Fields<LevelProgress>& f);

 protected:
  void Awake() override;
};

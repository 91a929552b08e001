/*
 * Works out which five levels the strip shows, gives each node its number and status, and moves
 * the frontier one node on after a win. OpenAtGame does the layout from the stored progress and
 * leaves itemPlaying and replayLevel behind. OpenAtWinPopup decides from those two whether to
 * advance, so it needs an earlier OpenAtGame for the level that was won. The nodes call back into
 * FrameSprite for their pictures, so the six sprites are held once, here.
 */
#include "ui/progress/level_progress.h"

#include <algorithm>

#include "core/settings/level_status.h"
#include "core/settings/section_settings.h"
#include "core/special/special_game_controller.h"
#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "ui/progress/progress_item.h"

void LevelProgress::Reflect(eng::Fields<LevelProgress>& f) {
  f.Add("progressItems", &LevelProgress::progressItems);
  f.Add("specialLevelDoneSprite", &LevelProgress::specialLevelDoneSprite);
  f.Add("specialLevelLockSprite", &LevelProgress::specialLevelLockSprite);
  f.Add("specialLevelPlaySprite", &LevelProgress::specialLevelPlaySprite);
  f.Add("levelDoneSprite", &LevelProgress::levelDoneSprite);
  f.Add("levelLockSprite", &LevelProgress::levelLockSprite);
  f.Add("levelPlaySprite", &LevelProgress::levelPlaySprite);
  f.Add("itemPlaying", &LevelProgress::itemPlaying);
  f.Add("replayLevel", &LevelProgress::replayLevel);
  f.Method("SetOrderAtWin", &LevelProgress::SetOrderAtWin);
  f.Method("OpenAtWinPopup", &LevelProgress::OpenAtWinPopup);
  f.Method("OnClose", &LevelProgress::OnClose);
}

void LevelProgress::Awake() {
  // A group has five numbers: a sixth node would have none to show.
  if (progressItems.size() > static_cast<size_t>(kGroupSize)) {
    eng::Log::Error(eng::LogLine(gameObject()->path(), ": LevelProgress: ", progressItems.size(),
                                 " nodes, but a group has ", kGroupSize,
                                 "; the nodes after the fifth are left out"));
  }
}

// Levels count from 1, so a multiple of five closes its group: level 7 gives p = 2, k = 1 and
// first level 6; level 10 gives p = 0, k = 4 and also 6.
int LevelProgress::FirstLevelOfGroup(int level) {
  int p = level % kGroupSize;
  int k = p != 0 ? p - 1 : kGroupSize - 1;
  return level - k;
}

std::shared_ptr<eng::Sprite> LevelProgress::FrameSprite(LevelStatus status,
                                                        bool isSpecialLevel) const {
  switch (status) {
    case LevelStatus::Done:
      return (isSpecialLevel ? specialLevelDoneSprite : levelDoneSprite).value;
    case LevelStatus::Playing:
      return (isSpecialLevel ? specialLevelPlaySprite : levelPlaySprite).value;
    case LevelStatus::Lock:
      break;
  }
  return (isSpecialLevel ? specialLevelLockSprite : levelLockSprite).value;
}

void LevelProgress::OpenAtGame(int levelInPlay) {
  gameObject()->SetActive(true);
  if (auto* canvas = GetComponent<eng::Canvas>()) {
    canvas->sortingLayerName = kPlaySortingLayer;
    canvas->sortingOrder = kPlaySortingOrder;
  }
  // The group may hold no frontier, and a node kept from an earlier opening would then pass for
  // it.
  itemPlaying = nullptr;
  int first = FirstLevelOfGroup(levelInPlay);
  size_t nodes = std::min(progressItems.size(), static_cast<size_t>(kGroupSize));
  // Read from the store once for all the nodes: every level load opens the strip.
  const int lastLevel = SectionSettings::LastLevel();
  const bool winAllLevel = SectionSettings::WinAllLevel();
  for (size_t i = 0; i < nodes; ++i) {
    ProgressItem* item = progressItems[i].get();
    if (!item) continue;
    int level = first + static_cast<int>(i);
    LevelStatus status = LevelStatusFor(level, lastLevel, winAllLevel);
    if (status == LevelStatus::Playing) itemPlaying = item;
    bool special =
        SpecialGameController::instance && SpecialGameController::instance->IsSpecialLevel(level);
    item->OnOpen(status, special, this, level, level == levelInPlay);
  }
  // Fixed here, before a win moves the stored progress on. With level 7 in play and lastLevel 7
  // this is false; compared again after the win, the level just won would look like a replay.
  replayLevel = levelInPlay < lastLevel;
}

void LevelProgress::SetOrderAtWin() {
  if (auto* canvas = GetComponent<eng::Canvas>()) {
    canvas->sortingLayerName = kWinSortingLayer;
    canvas->sortingOrder = kWinSortingOrder;
  }
}

void LevelProgress::OpenAtWinPopup() {
  if (!itemPlaying || replayLevel) return;
  itemPlaying->ChangeToDone();
  // With level 7 won in the group 6 to 10, the second node turns done and the third (level 8)
  // becomes the frontier. Winning level 10 on a five-node strip ends here, as no node follows.
  auto at = std::find(progressItems.begin(), progressItems.end(), itemPlaying);
  if (at == progressItems.end() || at + 1 == progressItems.end()) return;
  ProgressItem* next = (at + 1)->get();
  if (!next || next->levelID > SectionSettings::TotalLevel) return;
  next->ChangeToPlaying();
}

void LevelProgress::OnClose() {
  gameObject()->SetActive(false);
}

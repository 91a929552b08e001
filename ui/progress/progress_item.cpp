/*
 * Turns a level's status into what one node shows: a frame picture fetched from the strip, and at
 * most one of the done mark and the two number texts. OnOpen sets up everything, including the
 * number in both texts, so ChangeToDone and ChangeToPlaying only swap the frame and the visible
 * part afterwards.
 */
#include "ui/progress/progress_item.h"

#include <cmath>
#include <string>

#include "ui/progress/level_progress.h"

void ProgressItem::Reflect(eng::Fields<ProgressItem>& f) {
  f.Add("doneObj", &ProgressItem::doneObj).Required();
  f.Add("levelTextLock", &ProgressItem::levelTextLock).Required();
  f.Add("levelTextPlay", &ProgressItem::levelTextPlay).Required();
  f.Add("borderImage", &ProgressItem::borderImage).Required();
  f.Add("levelProgress", &ProgressItem::levelProgress);
  f.Add("isSpecialLevel", &ProgressItem::isSpecialLevel);
  f.Add("levelID", &ProgressItem::levelID);
}

void ProgressItem::OnOpen(LevelStatus levelstatus, bool special, LevelProgress* strip, int levelId,
                          bool inPlay) {
  levelID = levelId;
  isSpecialLevel = special;
  levelProgress = strip;
  // Needs levelProgress and isSpecialLevel from the lines above: they supply the sprite and choose
  // its variant.
  SetFrame(levelstatus);
  switch (levelstatus) {
    case LevelStatus::Done: {
      ShowParts(!inPlay, inPlay, false);
      break;
    }
    case LevelStatus::Playing:
      ShowParts(false, true, false);
      break;
    case LevelStatus::Lock:
      ShowParts(false, false, true);
      break;
  }
  if (borderImage) borderImage->SetNativeSize();
  ProcessLevelText(levelId, special);
}

void ProgressItem::ProcessLevelText(int id, bool special) {
  std::string digits = std::to_string(id);
  float scale = special ? kSpecialTextScale : 1.0f;
  // Same order as sceneFontSizes_: playing first, then locked.
  eng::Text* texts[] = {levelTextPlay.get(), levelTextLock.get()};
  for (int i = 0; i < 2; ++i) {
    eng::Text* text = texts[i];
    if (!text) continue;
    // Kept from the first call only, because nodes are reused for other levels. A scene size of 50
    // gives 33 for level 100; measuring again at the next three-digit level would shrink that to
    // 22.
    if (sceneFontSizes_[i] == 0) sceneFontSizes_[i] = text->fontSize;
    text->fontSize = digits.size() > 2
                         ? static_cast<int>(std::lround(sceneFontSizes_[i] * kThreeDigitTextShare))
                         : sceneFontSizes_[i];
    text->text = digits;
    text->transform()->SetLocalScale({scale, scale, text->transform()->localScale().z});
  }
}

void ProgressItem::ChangeToDone() {
  SetFrame(LevelStatus::Done);
  ShowParts(true, false, false);
}

void ProgressItem::ChangeToPlaying() {
  SetFrame(LevelStatus::Playing);
  ShowParts(false, true, false);
}

void ProgressItem::SetFrame(LevelStatus status) {
  if (borderImage && levelProgress) {
    borderImage->SetSprite(levelProgress->FrameSprite(status, isSpecialLevel));
  }
}

void ProgressItem::ShowParts(bool done, bool playText, bool lockText) {
  if (doneObj) doneObj->SetActive(done);
  if (levelTextPlay) levelTextPlay->gameObject()->SetActive(playText);
  if (levelTextLock) levelTextLock->gameObject()->SetActive(lockText);
}

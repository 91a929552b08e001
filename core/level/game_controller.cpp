#include "core/level/game_controller.h"

#include <algorithm>

#include <cmath>
#include <memory>

#include "audio/sound_manager/sound_manager.h"
#include "core/capture/image_capturing.h"
#include "core/delay/task_util.h"
#include "core/level/level_content.h"
#include "core/level/level_screens.h"
#include "core/settings/section_settings.h"
#include "core/special/special_game_controller.h"
#include "engine/core/log.h"
#include "engine/platform/screen.h"
#include "engine/prefab/clone.h"
#include "engine/prefab/instantiate.h"
#include "engine/prefab/template_cache.h"
#include "engine/render/camera.h"
#include "engine/render/pictures_ahead.h"
#include "engine/scene/scene.h"
#include "services/bridge/bridge.h"

void GameController::Reflect(eng::Fields<GameController>& f) {
  f.Add("levelParent", &GameController::levelParent).Required();
  f.Add("captureParent", &GameController::captureParent).Required();
  f.Add("canvasScaler", &GameController::canvasScaler).Required();
  f.Add("imageCapturing", &GameController::imageCapturing);
  f.Add("unlockAllLevel", &GameController::unlockAllLevel);
  f.Method("NextLevel", &GameController::NextLevel);
  f.Method("RePlayOnWin", &GameController::RePlayOnWin);
  f.Method("RePlayOnLose", &GameController::RePlayOnLose);
  f.Method("DestroyLevel", &GameController::DestroyLevel);
  f.Method("CapturePose2WhenWin", &GameController::CapturePose2WhenWin);
  f.Method("PlaySoundHint", &GameController::PlaySoundHint);
}

// Progress is settled here so that Start reads the current level only afterwards.
void GameController::Awake() {
  instance = this;
  SettleProgressAtStartup(unlockAllLevel);
}

void GameController::Start() {
  ApplyScreenAspect();
  currentLevelID = SectionSettings::CurrentLevel();
}

void GameController::OnDestroy() {
  // Another controller may have registered itself since; only the one still registered clears the
  // pointer.
  if (instance == this) instance = nullptr;
}

float GameController::Round(float value, int digits) {
  // nearbyint rounds ties to even in the default rounding mode.
  double scale = std::pow(10.0, digits);
  return static_cast<float>(std::nearbyint(static_cast<double>(value) * scale) / scale);
}

void GameController::ApplyScreenAspect() {
  eng::Camera* camera = eng::Camera::main();
  float aspect =
      camera ? camera->aspect() : static_cast<float>(eng::Screen::width()) / eng::Screen::height();
  aspect = Round(aspect, 2);
  if (aspect < kReferenceAspect) {
    if (canvasScaler) canvasScaler->matchWidthOrHeight = 0;
    if (LevelScreens* screens = LevelScreens::Installed()) screens->ScreenNarrowerThanReference();
  } else if (aspect > kReferenceAspect) {
    if (canvasScaler) canvasScaler->matchWidthOrHeight = 1;
  }
  // Exactly the 9:16 reference: the scaler keeps what the scene gave it.
}

// A special level's path comes from its own controller; otherwise level 12 becomes "Level/lv12".
std::string GameController::TemplatePathFor(int id) const {
  SpecialGameController* special = SpecialGameController::instance;
  if (special && special->IsSpecialLevel(id)) return special->GetSpecialLevelPath(id);
  return LevelPath + std::to_string(id);
}

void GameController::LoadLevel(int id) {
  // A stored level from a damaged or foreign store can be any number; the player still gets a
  // level instead of an empty screen.
  if (id < 1 || id > SectionSettings::TotalLevel) {
    int nearest = std::clamp(id, 1, SectionSettings::TotalLevel);
    eng::Log::Info(eng::LogLine("there is no level ", id, "; loading level ", nearest));
    id = nearest;
  }
  LevelScreens* screens = LevelScreens::Installed();
  if (screens) screens->LevelLoading(id);

  // Taken before the old level goes, so that a retry keeps its template instead of reading the
  // file again. A level that cannot be loaded has logged its one error line; play goes on
  // without a level.
  const std::string path = TemplatePathFor(id);
  // A read that PrepareLevel started finishes first: the template is in the cache then.
  if (preparedLevel_.valid()) preparedLevel_.wait();
  std::shared_ptr<eng::Template> level = eng::LoadTemplate(path);
  preparedLevel_ = {};
  DestroyLevel();

  eng::GameObject* live = level ? eng::Instantiate(*level, scene(), levelParent.get()) : nullptr;
  LevelContent* content = live ? live->GetComponent<LevelContent>() : nullptr;
  if (live && !content) {
    eng::Log::Error(eng::LogLine(eng::ShownFileFor(path, ".json"),
                                 ": .: the level's root has no LevelContent"));
    scene().Destroy(live);
    live = nullptr;
  }
  liveLevel_ = live;
  currentLevel = content;
  if (content) {
    eng::GameObject* copy = eng::Clone(live, captureParent.get());
    captureLevel_ = copy;
    if (LevelContent* copyContent = copy ? copy->GetComponent<LevelContent>() : nullptr) {
      copyContent->isCaptureLevel = true;
    }
  }

  currentLevelID = id;
  playBeforeLastLevel = id + 1 == SectionSettings::TotalLevel;

  const bool freeHint = currentLevelID <= kLastLevelWithFreeHint;
  if (screens) screens->LevelLoaded(currentLevelID, freeHint);
  if (freeHint && currentLevel) currentLevel->Hint(true);

  if (Bridge* bridge = Bridge::instance()) bridge->SendEventLoadLevel(currentLevelID);
}

void GameController::PrepareLevel(int id) {
  if (id < 1 || id > SectionSettings::TotalLevel) return;
  if (LevelScreens* screens = LevelScreens::Installed()) screens->LevelPreparing(id);
  // The template cache and the picture loaders take callers from any thread. A template that
  // does not load is said once, by the LoadLevel that follows.
  auto read = [path = TemplatePathFor(id)] {
    std::string unsaid;
    std::shared_ptr<eng::Template> level = eng::LoadTemplate(path, unsaid);
    if (level) eng::LoadPicturesAhead(*level);
    return level;
  };
#ifdef __EMSCRIPTEN__
  // The page has no threads: read now.
  std::promise<std::shared_ptr<eng::Template>> done;
  done.set_value(read());
  preparedLevel_ = done.get_future().share();
#else
  preparedLevel_ = std::async(std::launch::async, std::move(read)).share();
#endif
}

void GameController::PlayRoom(std::shared_ptr<eng::Template> room,
                              std::function<void(bool)> onOutcome) {
  if (LevelScreens* screens = LevelScreens::Installed()) screens->RoomStarting();
  // A level read ahead is not wanted now; its read finishes before the room replaces the level.
  if (preparedLevel_.valid()) preparedLevel_.wait();
  preparedLevel_ = {};
  DestroyLevel();
  eng::GameObject* live = room ? eng::Instantiate(*room, scene(), levelParent.get()) : nullptr;
  liveLevel_ = live;
  currentLevel = live ? live->GetComponent<LevelContent>() : nullptr;
  roomOutcome_ = std::move(onOutcome);
}

void GameController::DestroyLevel() {
  roomOutcome_ = nullptr;
  lossPictured_ = false;
  if (liveLevel_) scene().Destroy(liveLevel_.get());
  if (captureLevel_) scene().Destroy(captureLevel_.get());
  liveLevel_.reset();
  captureLevel_.reset();
  eng::UnloadUnusedTemplates();
}

// Adds nothing to the number, because the win popup has already moved it on.
void GameController::NextLevel() {
  LoadLevel(currentLevelID);
}

void GameController::RePlayOnWin() {
  // The win popup has already moved currentLevelID on, except past the last level.
  if (currentLevelID != SectionSettings::TotalLevel || playBeforeLastLevel) {
    // After winning 12 the number is 13, so 12 loads. With 270 levels, winning 269 moves it to 270
    // with the flag set, so 269 loads; winning 270 leaves it at 270 with the flag clear, so 270
    // loads again.
    LoadLevel(currentLevelID - 1);
  } else {
    LoadLevel(currentLevelID);
  }
}

void GameController::RePlayOnLose() {
  LoadLevel(currentLevelID);
}

ProgressAfterWin GameController::AdvanceAfterWin() {
  ProgressAfterWin after = AdvanceProgressAfterWin(currentLevelID);
  currentLevelID = after.currentLevel;
  return after;
}

void GameController::RestartFromFirstLevel() {
  currentLevelID = 1;
  DestroyLevel();
  SectionSettings::SetCurrentLevel(1);
}

void GameController::DoWin() {
  if (SoundManager::instance) SoundManager::instance->PauseMusicSound();
  if (LevelScreens* screens = LevelScreens::Installed()) screens->LevelDecided(true);
  if (currentLevel) currentLevel->Win([this] { OpenPopupLater(true); });
  Bridge* bridge = playingRoom() ? nullptr : Bridge::instance();
  if (bridge) bridge->SendEventCompleteLevel(currentLevelID);
}

void GameController::DoLose() {
  if (SoundManager::instance) SoundManager::instance->PauseMusicSound();
  if (LevelScreens* screens = LevelScreens::Installed()) screens->LevelDecided(false);
  if (currentLevel) currentLevel->Lose([this] { OpenPopupLater(false); });
  Bridge* bridge = playingRoom() ? nullptr : Bridge::instance();
  if (bridge) bridge->SendEventFailLevel(currentLevelID);
}

void GameController::OpenPopupLater(bool win) {
  // A room's outcome is its maker's to show: no popup, no interstitial, no progress.
  if (roomOutcome_) {
    TaskUtil::Delay(
        this, [done = roomOutcome_, win] { done(win); }, kPopupDelay);
    return;
  }
  // Scheduled on the controller, so the popup opens even if the level is left meanwhile.
  TaskUtil::Delay(
      this,
      [win] {
        if (LevelScreens* screens = LevelScreens::Installed()) screens->ShowResult(win);
      },
      kPopupDelay);
  if (currentLevelID > kLastLevelWithoutAds) {
    if (Bridge* bridge = Bridge::instance()) {
      bridge->ShowInterstitial(win ? InterstitialPosition::ShowWinPopup
                                   : InterstitialPosition::ShowLosePopup);
    }
  }
}

void GameController::CapturePose2WhenWin() {
  if (!imageCapturing) return;
  imageCapturing->TakeLevelScreenshot(
      {0, 0, static_cast<float>(eng::Screen::width()), static_cast<float>(eng::Screen::height())});
}

void GameController::CaptureLossPicture() {
  if (!imageCapturing) return;
  imageCapturing->TakeLevelPicture();
  lossPictured_ = true;
}

std::shared_ptr<eng::Texture> GameController::lossPicture() const {
  if (!lossPictured_ || !imageCapturing) return nullptr;
  return imageCapturing->levelPicture;
}

void GameController::PlaySoundHint() {
  if (SoundManager::instance)
    SoundManager::instance->PlayAudioClip(SoundManager::instance->hintButton);
}

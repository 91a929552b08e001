#pragma once
// GameController: the one owner of the level in play. It loads a level template by number,
// keeps a hidden second copy of it for the share picture, destroys both when the player leaves,
// and turns the hand's verdict into the win or lose sequence that ends in a popup. It tells the
// screens through LevelScreens (core/level/level_screens.h): the screens sit above core.

#include <functional>
#include <future>
#include <memory>
#include <string>

#include "core/settings/level_progress.h"
#include "engine/prefab/component_registry.h"
#include "engine/prefab/template.h"
#include "engine/render/texture.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas_scaler.h"

class LevelContent;
class ImageCapturing;

class GameController : public eng::Component {
 public:
  /// The controller of the running scene; null when there is none.
  static inline GameController* instance = nullptr;

  /// Prefix of an ordinary level template's resource path.
  static constexpr const char* LevelPath = "Level/lv";
  /// Seconds from the level's outcome callback to the popup.
  static constexpr float kPopupDelay = 0.5f;
  /// Levels up to this number never ask for an interstitial.
  static constexpr int kLastLevelWithoutAds = 3;
  /// Levels up to this number show their hint path from the start and offer no hint button.
  static constexpr int kLastLevelWithFreeHint = 2;
  /// Screens narrower than this width / height match the canvas to their width.
  static constexpr float kReferenceAspect = 0.56f;

  /// Root component of the live level (kept after DestroyLevel until the next load).
  eng::Ref<LevelContent> currentLevel;
  /// Parent of the live level.
  eng::Ref<eng::GameObject> levelParent;
  /// Parent of the hidden capture copy, seen only by the capture camera.
  eng::Ref<eng::GameObject> captureParent;
  /// Its matchWidthOrHeight is set at start from the screen's aspect.
  eng::Ref<eng::CanvasScaler> canvasScaler;
  /// Screenshot and share.
  eng::Ref<ImageCapturing> imageCapturing;
  /// Number of the level in play (1 to 270). Changed only by the controller's own operations
  /// (a load, a win's advance, a restart from the first level); the screens read it.
  int currentLevelID = 1;
  /// Development switch: unlock every level at creation.
  bool unlockAllLevel = false;
  /// The level loaded last is the one before the last level.
  bool playBeforeLastLevel = false;

  /// Loads level id (destroying the one in play first) and its capture copy.
  void LoadLevel(int id);
  /// Starts reading level id's template and the pictures it shows on another thread while the
  /// screen covers (a fade's start), so that LoadLevel finds them ready and no frame of the
  /// fade reads or parses anything; the template is held until then. LoadLevel waits for a
  /// read still under way. The screens make the level's name in the next frame.
  void PrepareLevel(int id);
  /// Plays a template made in the game (the editor's room) in place of a numbered level: the
  /// same components and rules, but no capture copy, nothing stored and no popup; onOutcome(won)
  /// runs once the level has shown its outcome, as a popup would open.
  void PlayRoom(std::shared_ptr<eng::Template> room, std::function<void(bool won)> onOutcome);
  /// A room, not a numbered level, is in play (or was, until the next load).
  bool playingRoom() const { return static_cast<bool>(roomOutcome_); }
  /// Destroys the live level and its capture copy, then unloads unused templates.
  void DestroyLevel();
  void NextLevel();
  void RePlayOnWin();
  void RePlayOnLose();
  /// The level in play was won (or skipped for a video): the stored progress moves on and so
  /// does the level in play. The screens refresh what the result names.
  ProgressAfterWin AdvanceAfterWin();
  /// Every level has been won and the player goes back to the list: the level in play goes,
  /// and play starts over from level 1, stored.
  void RestartFromFirstLevel();
  void DoWin();
  void DoLose();
  void CapturePose2WhenWin();
  void PlaySoundHint();
  /// The hand has just lost: the level is pictured as it stands at the end of this frame (the
  /// hazard, the impact, the cut arm), for the lose popup.
  void CaptureLossPicture();
  /// That picture of the level in play, or null when it was not lost so (or not yet).
  std::shared_ptr<eng::Texture> lossPicture() const;

  /// The live level instance and its capture copy (null when none).
  eng::GameObject* liveLevel() const { return liveLevel_.get(); }
  eng::GameObject* captureLevel() const { return captureLevel_.get(); }

  /// value rounded to digits decimals, ties to even.
  static float Round(float value, int digits);

  static void Reflect(eng::Fields<GameController>& f);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  std::string TemplatePathFor(int id) const;
  void ApplyScreenAspect();
  void OpenPopupLater(bool win);

  eng::Ref<eng::GameObject> liveLevel_;
  /// The loss picture shows the level in play.
  bool lossPictured_ = false;
  eng::Ref<eng::GameObject> captureLevel_;
  /// The template PrepareLevel is reading, or has read (null when it does not load).
  std::shared_future<std::shared_ptr<eng::Template>> preparedLevel_;
  /// Where the outcome of a room in play goes; empty for a numbered level.
  std::function<void(bool won)> roomOutcome_;
};

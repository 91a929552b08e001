#pragma once
// The game as it ships, headless: every module registered, content/Main.json loaded on a
// 1080 by 1920 screen, a settings store in a scratch folder, a shipped level loaded by the game
// controller. Frames run without rendering; the finger is scripted through eng::Input. Every
// benchmark of the game scene (the level, the traps, the level list, the editor) starts here.

#include <initializer_list>
#include <memory>
#include <string>

#include "core/level/game_controller.h"
#include "engine/io/temp_folder.h"
#include "engine/rope/wrapping_rope.h"
#include "engine/scene/scene.h"
#include "hand/drag_hand/drag_hand.h"

namespace bench {

/// A key of the settings store and the number it holds.
struct StoredKey {
  const char* key;
  int value;
};

class GameScene {
 public:
  /// The settings store starts empty, a first run (the game opens straight into play), but for
  /// the stored keys, written before the scene loads as an earlier run would have left them.
  explicit GameScene(std::initializer_list<StoredKey> stored = {});
  ~GameScene();

  /// False (with the reason in error()) when the scene or its controller did not load.
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  /// Error lines logged since the scene was made.
  int errorLines() const { return errorLines_; }

  eng::Scene& scene() { return *scene_; }
  GameController& controller() { return *GameController::instance; }
  /// Loads level id through the controller and lets it settle for a third of a second; false
  /// when it left no live level with a hand.
  bool StartLevel(int id);
  /// Loads level id through the controller, as the game does for another attempt.
  void LoadLevel(int id);
  DragHand* hand() const { return hand_.get(); }
  eng::WrappingRope* arm() const { return hand_ ? hand_->hand.get() : nullptr; }

  /// One frame of the game with the finger at a world point, held or not.
  void Frame(bool down, eng::Vec2 world);
  /// One frame of the game with the finger at screen pixels, held or not.
  void FramePixels(bool down, eng::Vec2 pixels);
  /// The screen pixel of a world point through the main camera.
  eng::Vec2 Pixels(eng::Vec2 world) const;

 private:
  eng::TempFolder data_;
  std::unique_ptr<eng::Scene> scene_;
  eng::Ref<DragHand> hand_;
  std::string error_;
  int errorLines_ = 0;
  int sink_ = 0;
};

}  // namespace bench

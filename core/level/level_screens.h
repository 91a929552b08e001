#pragma once
// LevelScreens: what the screens show at the steps of a level's life. The screens sit above
// core, so the game controller tells them through this interface, which the screens' controller
// (UIController) installs while it is the registered one. Without screens (tools, tests of the
// level alone) a level loads, plays and ends unseen.

#include "engine/core/check.h"

class LevelScreens {
 public:
  virtual ~LevelScreens() = default;

  /// Level id is read ahead while the screen covers: what its screens will show that is costly
  /// to make (its name's pixels) is made in the next frame, not in the level's first. Nothing on
  /// the screen changes.
  virtual void LevelPreparing(int id) = 0;
  /// Level id is about to replace the one in play: its name, the play buttons, the hint button
  /// and the screen state Play, before the old level goes.
  virtual void LevelLoading(int id) = 0;
  /// A room of the editor's is about to be played: the screen state Play; the level's name,
  /// strip and hint button are not a room's, so they stay as they are.
  virtual void RoomStarting() = 0;
  /// Level id is in play: the progress strip lays out its group; with freeHint the level shows
  /// its hint path from the start and the hint button goes.
  virtual void LevelLoaded(int id, bool freeHint) = 0;
  /// The outcome is decided (won when won, otherwise lost): play stops, before the level
  /// stages it.
  virtual void LevelDecided(bool won) = 0;
  /// The outcome's popup, the game controller's popup delay after the level staged it.
  virtual void ShowResult(bool won) = 0;
  /// The screen is narrower than the 9:16 reference.
  virtual void ScreenNarrowerThanReference() = 0;

  /// The installed screens; null while there are none.
  static LevelScreens* Installed() { return installed_; }
  /// Sets the screens (null takes them away).
  static void Install(LevelScreens* screens) {
    // One controller at a time: a second one is never registered.
    ENG_ASSERT(!screens || !installed_);
    installed_ = screens;
  }

 private:
  static inline LevelScreens* installed_ = nullptr;
};

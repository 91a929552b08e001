#pragma once
// WinPopup: the popup after a won (or skipped) level. Opening it moves the stored progress on,
// so the progress holds whichever way the player leaves. It leads through the screen fade to
// the next level, a replay of the level just won or the level list, and shares a picture of
// the solved level without leaving.

#include <array>
#include <vector>

#include "engine/render/particle_system.h"
#include "ui/popups/result_popup.h"

class WinPopup : public ResultPopup {
 public:
  /// Seconds from the opening to the strip marking the level done.
  static constexpr float kStripDelay = 1.0f;
  /// Seconds from the share press to the capture (the capture layer shows first).
  static constexpr float kCaptureDelay = 0.05f;

  /// The captions, drawn from the first five only.
  static constexpr std::array<const char*, kCaptionChoices + 1> tittleRandoms = {
      "Perfect!", "Whoo-hoo!", "Cheer up!", "Congratulation!", "Excellent!", "Goal!"};

  /// Celebration effects, shown once the level view has shrunk.
  std::vector<eng::Ref<eng::ParticleSystem>> fxWin;

  /// Shows the popup and moves the stored progress on (see the steps in the source).
  void OnOpen();
  /// Hides the popup, its effects and the capture layer; content back to its closed state.
  void OnClose();
  /// The next level, or after the last level the level list at its end.
  void OnClickNextLevel();
  /// Plays the level just won again.
  void OnClickReplayLevel();
  /// Leaves for the level list.
  void OnClickHome();
  /// Shows the capture layer and shares a picture of the solved level.
  void OnClickShareButton();

  static void Reflect(eng::Fields<WinPopup>& f);
};

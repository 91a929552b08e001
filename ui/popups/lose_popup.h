#pragma once
// LosePopup: the popup after the hand touched a trap. It leads through the screen fade to a
// replay of the level or the level list; its next button skips the level for a rewarded
// video, which moves the stored progress on as a win does. Opening it leaves the progress as
// it is.

#include <array>
#include <memory>

#include "engine/anim/skeleton_animation.h"
#include "ui/popups/result_popup.h"

class LosePopup : public ResultPopup {
 public:
  /// The lose character's animations: coming in once the content shows, going at the close.
  static constexpr const char* kOopsIn = "in";
  static constexpr const char* kOopsOut = "out";

  /// The captions, drawn from the first five only.
  static constexpr std::array<const char*, kCaptionChoices + 1> tittleRandoms = {
      "Try harder next time",  "Don't give up", "You're almost got it",
      "Go on, you can do it!", "Do it again!",  "Just a little harder"};

  /// The lose character.
  eng::Ref<eng::SkeletonGraphic> oopsSkeleton;
  /// Optional: in the board's window, over the shrinking level, the picture of the level taken
  /// when the hand lost (the level has moved on by the time the popup opens); hidden when
  /// there is none.
  eng::Ref<eng::UiImage> levelPicture;

  /// Shows the popup (see the steps in the source).
  void OnOpen();
  /// Hides the popup; the character goes out and the content is back to its closed state.
  void OnClose();
  /// Skips the level for a rewarded video; nothing happens unless a video has closed.
  void OnClickNextLevel();
  /// The skip's reward, run by the bridge once the video has closed: the progress moves on as
  /// for a win, then the screen fades into the next level (or the list after the last one).
  void OnSkipGranted();
  /// Plays the level again.
  void OnClickReplayLevel();
  /// Leaves for the level list.
  void OnClickHome();

  static void Reflect(eng::Fields<LosePopup>& f);

 private:
  void GoOnAfterSkip();
  void ShowLossPicture();

  std::shared_ptr<eng::Sprite> lossSprite_;
};

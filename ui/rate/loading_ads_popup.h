#pragma once
// LoadingAdsPopup: covers the wait for a rewarded video. It shows a loading view, checks once
// a second whether a video has become available and closes itself when one has; after five
// checks without one it switches to the no-video view and stays until the player closes it.
// It never opens while a video is ready.

#include <functional>

#include "engine/prefab/component_registry.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/time/routine.h"

/// Asks the bridge for a rewarded video that runs reward once it has closed. While no video is
/// ready the screen controller's video-check popup covers the wait and asks for the video as
/// soon as one has loaded, so a press that asks for a video always shows something, and says
/// so when none comes.
void AskForRewardedVideo(std::function<void()> reward);

class LoadingAdsPopup : public eng::Component {
 public:
  /// Seconds between two checks for a video.
  static constexpr float kCheckPeriod = 1.0f;
  /// Checks after which the popup gives up waiting (the fifth is the first beyond it).
  static constexpr int kMaxChecks = 4;
  /// Seconds from a video becoming available (or a close) to the popup going.
  static constexpr float kCloseDelay = 0.25f;

  /// The loading view.
  eng::Ref<eng::GameObject> Loadding;
  /// The no-video view.
  eng::Ref<eng::GameObject> Novideo;
  /// Checks made since the popup opened.
  int countCheck = 0;
  /// The popup is open and may close itself.
  bool isOpen = false;

  /// Opens the popup with the loading view, unless a video is ready already.
  void OnOpen();
  /// Closes the popup after kCloseDelay, if it is open.
  void OnClose();
  /// Switches to the no-video view.
  void OnNovideoAvailible();
  /// Starts the once-a-second check without opening the popup.
  void CheckVideoAds();
  /// Opens the popup for a player who asked for a video while none was ready: once one is,
  /// the popup closes and the video shows, paying reward when it closes. A popup that gives up
  /// or is closed by the player asks for nothing.
  void WaitForVideo(std::function<void()> reward);

  static void Reflect(eng::Fields<LoadingAdsPopup>& f);

 private:
  void StartChecks();
  void CheckAvailableVideoAds();
  eng::Routine CloseRoutine(bool videoArrived);

  std::function<void()> pendingReward_;
};

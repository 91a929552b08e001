#pragma once
// Home: the title screen. Its play button resumes the level in play, another opens the level
// list, the settings button pops a group of further buttons in and out, and the sound button
// switches all sound on or off. Screen changes run through UIController's screen fade.

#include <vector>

#include "engine/prefab/asset.h"
#include "engine/prefab/component_registry.h"
#include "engine/render/sprite.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/ui/ui_image.h"

class UIController;

class Home : public eng::Component {
 public:
  /// Seconds a settings animation keeps the settings button ignored; the authored "Out" and
  /// "In" tweens end within it.
  static constexpr float kSettingAnimTime = 0.5f;
  /// Id of the authored tweens that pop a settings button out.
  static constexpr const char* kTweenOut = "Out";
  /// Id of the authored tweens that take it back.
  static constexpr const char* kTweenIn = "In";
  /// Seconds from the screen's first showing to the cross-promotion card.
  static constexpr float kCrossAdsStartDelay = 0.1f;
  /// Seconds from a later opening (back from the level list) to the cross-promotion card.
  static constexpr float kCrossAdsOpenDelay = 0.25f;

  /// The buttons of the settings group, each with authored "Out" and "In" tweens.
  std::vector<eng::Ref<eng::GameObject>> listSettingButton;
  /// The picture of the sound button.
  eng::Ref<eng::UiImage> soundImage;
  /// The sound button's picture while sound is on.
  eng::Asset<eng::Sprite> soundEnableSprite;
  /// The sound button's picture while sound is off.
  eng::Asset<eng::Sprite> soundDisableSprite;
  /// The settings group is out.
  bool settingGroupShowing = false;
  /// A settings animation is running; the settings button is ignored meanwhile.
  bool isPlaySettingAnim = false;

  /// Shows the home screen (from the level list's back button).
  void OnOpen();
  /// Hides the home screen with its settings group closed.
  void OnClose();
  /// Starts the level in play through the screen fade.
  void OnClickBtnPlay();
  /// Opens the level list through the screen fade.
  void OnClickSelectLevel();
  /// Opens or closes the settings group, unless an animation of it is running.
  void OnSettingButtonClick();
  /// Switches the sound setting and the music with it.
  void OnSoundButtonClick();
  /// Closes the settings group at once: its buttons at scale zero, the settings button free.
  void ResetZoomSetting();
  /// The sound button's picture follows the setting; the music starts or stops with it.
  void UpdateSoundState();
  /// Takes the settings group back in.
  void ZoomInSetting();
  /// Pops the settings group out.
  void ZoomOutSetting();

  static void Reflect(eng::Fields<Home>& f);

 protected:
  void Start() override;

 private:
  void PlaySettingAnim(bool show, const char* tweenId);
  /// Shows the cross-promotion card in the home screen's place after delay seconds; dropped
  /// if the screen is hidden first.
  void ShowCrossAdsLater(float delay);
  /// Runs act once the screen fade has covered the screen, if this screen is still there.
  void AfterScreenFade(void (Home::*act)(UIController& screens));
  void StartPlaying(UIController& screens);
  void OpenLevelList(UIController& screens);
};

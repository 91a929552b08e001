#pragma once
// UIController: ties the screens and popups together. Other code reaches a screen through
// UIController::instance; no screen holds a reference to another screen. It also chooses the
// first screen at start and owns the shared transitions: the screen-change fade, the dimming
// panel behind small popups and the white strip under the banner.
//
// It is the screens' side of what lower folders announce: the level's steps (LevelScreens, from
// the game controller) and the banner's strip (BannerStrip, from the services), installed while
// it is the registered controller.
//
// The screens are only declared here: their libraries read instance and the screen state through
// this header alone (it links them, to reflect their fields). The screen state has one writer,
// SetState: whoever starts or ends play asks the controller instead of writing it.

#include "core/delay/callback.h"
#include "core/level/level_screens.h"
#include "engine/prefab/component_registry.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/time/routine.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "services/bridge/banner_strip.h"
#include "ui/controller/ui_state.h"

class Home;
class ListLevel;
class GamePlay;
class WinPopup;
class LosePopup;
class LevelProgress;
class LoadingAdsPopup;
class EndingCard;
class CrossAdsEvent;

class UIController : public eng::Component, public LevelScreens, public BannerStrip {
 public:
  /// The first controller created; a later one is not registered (and not removed).
  static inline UIController* instance = nullptr;

  /// Frames per second the game asks of the platform. The headless runner and the desktop
  /// window step at this rate already; the controller records the request in targetFrameRate.
  static constexpr int kTargetFrameRate = 60;
  /// The frame rate asked for by the registered controller (frames per second); 0 before one.
  static inline int targetFrameRate = 0;

  /// Anchored position of the progress strip on screens narrower than 9:16 (canvas units from
  /// the top): below the play header, whose buttons reach 185 units down. Such screens match
  /// the canvas by width, so the header keeps its 9:16 place and the strip keeps its own.
  static constexpr float kNarrowProgressX = 0;
  static constexpr float kNarrowProgressY = -260;

  /// Seconds of each half of the screen-change fade: covering, then uncovering.
  static constexpr float kFadeScreenTime = 0.5f;
  /// Seconds of the dimming panel's fade in and out behind a popup.
  static constexpr float kPanelFadeTime = 0.25f;
  /// Seconds of the dimming panel's fade in behind the loading popup.
  static constexpr float kPanelLoadingFadeTime = 0.1f;
  /// Alpha (0..1) the dimming panel fades in to: 190 of 255.
  static constexpr float kPanelAlpha = 0.74509805f;

  /// Whether a level is being played.
  State CurrentState() const { return currentState; }
  /// The one way the screen state changes.
  void SetState(State state) { currentState = state; }
  /// The home screen.
  eng::Ref<Home> home;
  /// The level list.
  eng::Ref<ListLevel> listLevel;
  /// The play screen.
  eng::Ref<GamePlay> gamePlay;
  /// The win popup.
  eng::Ref<WinPopup> winPopup;
  /// The lose popup.
  eng::Ref<LosePopup> losePopup;
  /// The play screen's hint button.
  eng::Ref<eng::GameObject> hintObj;
  /// The places of the cross-promotion card on the home screen and the two result popups.
  eng::Ref<CrossAdsEvent> crossAdsHome;
  eng::Ref<CrossAdsEvent> crossAdsWinPopup;
  eng::Ref<CrossAdsEvent> crossAdsLosePopup;
  /// The video-check popup, shown while a press waits for a rewarded video.
  eng::Ref<LoadingAdsPopup> loadingAdsPopup;
  /// The card over the level list after the last level was won.
  eng::Ref<EndingCard> endingCard;
  /// The five-level progress strip.
  eng::Ref<LevelProgress> levelProgress;
  /// The layer shown while the finished level's screenshot is taken.
  eng::Ref<eng::GameObject> captureCanvas;
  /// The hit effect placed at a fatal contact of the hand or the arm.
  eng::Ref<eng::GameObject> impact;
  /// The dimming panel behind the small popups; only its alpha is changed.
  eng::Ref<eng::UiImage> panelPopup;
  /// The white strip at the bottom of the screen that goes with the banner.
  eng::Ref<eng::RectTransform> whiteBottomImage;
  /// The full-screen image whose alpha carries the screen-change fade.
  eng::Ref<eng::UiImage> fadeScreen;

  /// Covers the screen in kFadeScreenTime, runs callback (may be empty) in the frame the
  /// screen is fully covered, and uncovers it again.
  void StartFadeScreen(Callback callback);
  /// Uncovers the screen in kFadeScreenTime, then hides the fade image.
  void EndFadeScreen();
  /// Shows the dimming panel and fades it in over kPanelFadeTime.
  void FadeInPanel();
  /// Shows the dimming panel and fades it in over kPanelLoadingFadeTime.
  void FadeInPanelForLoading();
  /// Fades the dimming panel out over kPanelFadeTime, then hides it.
  void FadeOutPanel();
  /// The fade-in routine, not started: image's alpha from 0 to kPanelAlpha over time seconds,
  /// one step a frame, then callback.
  eng::Routine FadeIn(eng::Ref<eng::UiImage> image, float time, Callback callback);
  /// The fade-out routine, not started: image's alpha from where it is towards 0 over time
  /// seconds, one step a frame; onComplete runs at the end instead of a last write.
  eng::Routine FadeOut(eng::Ref<eng::UiImage> image, float time, std::function<void()> onComplete);
  void ShowWhiteImage() override;
  void HideWhiteImage() override;
  /// Flashes the impact picture at a world point for seconds (a trap caught the hand, a hazard
  /// cut the arm).
  void ShowImpact(eng::Vec2 at, float seconds);
  /// The white strip's height to bottomSize (canvas units), keeping its anchors.
  void ChangeWhiteImageSizeForIphoneX(float bottomSize);
  /// Moves the progress strip to its place on screens narrower than 9:16.
  void HandleLevelProgressForMultiScene();
  /// What the level's steps show (ui/controller/level_screens.cpp).
  void LevelPreparing(int id) override;
  void LevelLoading(int id) override;
  void RoomStarting() override;
  void LevelLoaded(int id, bool freeHint) override;
  void LevelDecided(bool won) override;
  void ShowResult(bool won) override;
  void ScreenNarrowerThanReference() override;
  /// The phone's back button: closes the popup in front, leaves the play screen or the level
  /// list as their back buttons do, and asks to quit from the home screen.
  void OnBackButton();

  static void Reflect(eng::Fields<UIController>& f);

 protected:
  void Awake() override;
  void Start() override;
  /// Reads the back button after every Update, so that an overlay's taking of it holds.
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void ChooseFirstScreen();

  State currentState = State::None;
  /// Screen-change fades still covering the screen: their change has not happened yet.
  int screenChangesCovering_ = 0;
  void StartPanelFadeIn(float time);
};

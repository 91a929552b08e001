/*
 * Drives a settings button group on a Home screen assembled by hand in an empty scene, and checks
 * how it answers a repeated press and a close halfway through its pop. SetUp wires the sound
 * manager, the button and its two tweens. After that, time moves only through Run, so every press
 * lands on a known frame. The tests then read the button's scale, the flags on Home and the
 * mixer's log of started clips.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "audio/sound_manager/sound_manager.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/scene.h"
#include "engine/tween/tween_component.h"
#include "ui/home/home.h"

namespace {

constexpr float kFrame = 1.0f / 60;

// The home screen with one settings button that pops out to scale 1 in 0.3 s and back in 0.2 s,
// and a sound manager whose effects source records the settings sound.
class SettingsGroupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::GameObject* speaker = scene.CreateObject("SoundManager");
    eng::AudioSource* effects =
        scene.CreateObject("Effects", speaker)->AddComponent<eng::AudioSource>();
    effects->playOnAwake = false;
    SoundManager* sound = speaker->AddComponent<SoundManager>();
    sound->audioSource = effects;
    auto clip = std::make_shared<eng::AudioClip>();
    clip->path = "sound/setting_button";
    clip->usable = true;
    clip->format = {1000, 1, 300};
    sound->settingButton = {clip->path, clip};

    eng::GameObject* screen = scene.CreateObject("Home");
    home = screen->AddComponent<Home>();
    button = scene.CreateObject("Sound", screen);
    button->transform()->SetLocalScale({0, 0, 0});
    AddTween(Home::kTweenOut, 1, 0.3f);
    AddTween(Home::kTweenIn, 0, 0.2f);
    home->listSettingButton = {button};
    scene.Frame(kFrame);
  }
  void TearDown() override { scene.Clear(); }

  // Both tweens sit on the same button and differ by id, end scale and duration. Neither starts by
  // itself, so the button stays at scale zero until a press.
  void AddTween(const char* id, float to, float seconds) {
    auto* tween = button->AddComponent<eng::TweenComponent>();
    tween->kind = eng::TweenComponent::Kind::Scale;
    tween->endValue = {to, to, 1};
    tween->duration = seconds;
    tween->id = id;
    tween->playOnStart = false;
  }
  // Rounds to whole frames: 0.48 s is 28.8, so 29 frames run.
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) scene.Frame(kFrame);
  }
  int SettingSounds() {
    int count = 0;
    for (const eng::PlayEvent& e : scene.Service<eng::AudioMixer>().log()) {
      count += e.kind == eng::PlayEventKind::Started && e.clip == "sound/setting_button";
    }
    return count;
  }
  float Scale() const { return button->transform()->localScale().x; }

  eng::Scene scene;
  Home* home = nullptr;
  eng::GameObject* button = nullptr;
};

TEST_F(SettingsGroupTest, ASecondPressWithinHalfASecondIsIgnoredSilently) {
  home->OnSettingButtonClick();
  Run(0.3f);
  home->OnSettingButtonClick();
  Run(0.1f);
  EXPECT_EQ(SettingSounds(), 1);
  EXPECT_TRUE(home->settingGroupShowing);
  // An accepted second press would be 0.1 s into the 0.2 s closing tween here, leaving the scale
  // below 1.
  EXPECT_FLOAT_EQ(Scale(), 1) << "the group stays out";
}

TEST_F(SettingsGroupTest, ThePressIsFreeAgainAfterHalfASecondAndClosesTheGroup) {
  home->OnSettingButtonClick();
  Run(0.48f);
  EXPECT_TRUE(home->isPlaySettingAnim);
  // Three more frames make 32 since the press, just past the 30 that half a second takes.
  Run(0.05f);
  EXPECT_FALSE(home->isPlaySettingAnim);
  home->OnSettingButtonClick();
  Run(0.3f);
  EXPECT_EQ(SettingSounds(), 2);
  EXPECT_FALSE(home->settingGroupShowing);
  EXPECT_FLOAT_EQ(Scale(), 0);
}

TEST_F(SettingsGroupTest, ClosingTheScreenMidPopLeavesTheGroupClosedAndTheButtonFree) {
  home->OnSettingButtonClick();
  Run(0.1f);
  home->OnClose();
  // The pop had 0.2 s left, so a tween that outlived OnClose would leave a scale above zero.
  Run(0.5f);
  EXPECT_FLOAT_EQ(Scale(), 0) << "the pop under way does not go on";
  home->gameObject()->SetActive(true);
  EXPECT_FALSE(home->settingGroupShowing);
  EXPECT_FALSE(home->isPlaySettingAnim);
  home->OnSettingButtonClick();
  Run(0.35f);
  EXPECT_FLOAT_EQ(Scale(), 1) << "it pops out again from scale zero";
}

}  // namespace

/*
 * Follows a button press from the click to its effects. The click binding is read from JSON as
 * content would be, so Button.Click reaches BaseButton.ButtonClick, which bounces the scale, plays
 * the sound and at the end fires completedAnimCallback. The tests observe the scale on the
 * transform, the sound in the mixer's log and the callback in actionFrames. Time moves only when a
 * test runs a frame, so exact frame numbers can be expected.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "audio/sound_manager/sound_manager.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/prefab/component_registry.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/register_ui_components.h"
#include "ui/register_ui.h"
#include "ui/widgets/base_button.h"

namespace {

constexpr float kFrame = 1.0f / 60;

// A main scene with the sound manager and one button whose click is bound, as in content, to
// BaseButton.ButtonClick.
class BaseButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Registration has to come before BindClick, which looks up "Button" in this registry.
    RegisterUiComponents(eng::ComponentRegistry::Global());
    ::RegisterUi(eng::ComponentRegistry::Global());
    root = scene.CreateObject("Main");
    eng::GameObject* speaker = scene.CreateObject("SoundManager", root);
    eng::AudioSource* effects =
        scene.CreateObject("Effects", speaker)->AddComponent<eng::AudioSource>();
    // Keeps the source from starting by itself, so that the sounds in the log come from clicks.
    effects->playOnAwake = false;
    sound = speaker->AddComponent<SoundManager>();
    sound->audioSource = effects;
    auto clip = std::make_shared<eng::AudioClip>();
    clip->path = "sound/button";
    clip->usable = true;
    clip->format = {1000, 1, 300};
    sound->mainButton = {clip->path, clip};

    eng::GameObject* play = scene.CreateObject("Play", root);
    button = play->AddComponent<eng::Button>();
    bounce = play->AddComponent<BaseButton>();
    bounce->completedAnimCallback.AddListener([this] { actionFrames.push_back(Frame()); });
    BindClick();
  }

  void BindClick() {
    // The context tells the reader where the field sits, for error texts, and under which root to
    // look for the target "Play".
    eng::ReadContext ctx;
    ctx.file = "content/Main.json";
    ctx.objectPath = "Play";
    ctx.component = "Button";
    ctx.field = "onClick";
    ctx.root = root;
    const eng::FieldInfo* field =
        eng::ComponentRegistry::Global().Find("Button")->FindField("onClick");
    const auto calls = eng::Json::parse(
        R"([{"target": "Play", "component": "BaseButton", "method": "ButtonClick"}])");
    // Reading the field is not enough: the target is given by name, and RunFixups completes the
    // binding once the read has succeeded.
    ASSERT_TRUE(field->read(*button, calls, ctx) && ctx.RunFixups()) << ctx.error();
  }

  int64_t Frame() const { return scene.clock().frameCount; }
  float ScaleX() const { return bounce->transform()->localScale().x; }
  // Runs frames, counting how many times the button left its rest scale of x = 1.
  int RunCountingBounces(int frames) {
    int bounces = 0;
    for (int i = 0; i < frames; ++i) {
      // Counts only steps from exactly 1 to something else, so scales of 1, 1.03, 1.1, 1.05, 1
      // make one bounce. It needs a button whose rest scale is 1 and a bounce that returns to it
      // without rounding error.
      const bool atRest = ScaleX() == 1.0f;
      scene.Frame(kFrame);
      if (atRest && ScaleX() != 1.0f) ++bounces;
    }
    return bounces;
  }
  std::vector<double> SoundTimes() {
    std::vector<double> out;
    for (const eng::PlayEvent& e : scene.Service<eng::AudioMixer>().log()) {
      // The log can hold other kinds of events and other clips, so both are checked.
      if (e.kind == eng::PlayEventKind::Started && e.clip == "sound/button") out.push_back(e.time);
    }
    return out;
  }

  eng::Scene scene;
  eng::GameObject* root = nullptr;
  SoundManager* sound = nullptr;
  eng::Button* button = nullptr;
  BaseButton* bounce = nullptr;
  std::vector<int64_t> actionFrames;
};

TEST_F(BaseButtonTest, BouncesToThePeakAndBackThenRunsTheActions) {
  struct Case {
    float percentScale;
    eng::Vec3 rest, peak;
  };
  // The peak is percentScale hundredths of the rest scale in x and y: 120 percent of 2 and 0.5
  // gives 2.4 and 0.6. The peak's z is 0 whatever the rest z was, yet the end must bring back 3.
  const Case cases[] = {
      {110, {1, 1, 1}, {1.1f, 1.1f, 0}},
      {120, {2, 0.5f, 3}, {2.4f, 0.6f, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.percentScale);
    actionFrames.clear();
    bounce->percentScale = c.percentScale;
    // The same button serves both cases with a different rest scale, so the bounce must return to
    // the scale it had when pressed, not to one remembered from creation.
    bounce->transform()->SetLocalScale(c.rest);
    const int64_t pressed = Frame();
    button->Click();
    EXPECT_TRUE(bounce->isAnimRun);

    // The way out takes 0.05 s (3 frames) and ends exactly on the peak.
    for (int i = 0; i < 3; ++i) scene.Frame(kFrame);
    const eng::Vec3 top = bounce->transform()->localScale();
    EXPECT_FLOAT_EQ(top.x, c.peak.x);
    EXPECT_FLOAT_EQ(top.y, c.peak.y);
    EXPECT_FLOAT_EQ(top.z, c.peak.z);
    EXPECT_TRUE(actionFrames.empty());

    // Back at rest 0.05 s later, with the actions run in that same frame: 0.1 s after the press.
    for (int i = 0; i < 2; ++i) scene.Frame(kFrame);
    EXPECT_TRUE(actionFrames.empty());
    scene.Frame(kFrame);
    const eng::Vec3 end = bounce->transform()->localScale();
    EXPECT_FLOAT_EQ(end.x, c.rest.x);
    EXPECT_FLOAT_EQ(end.y, c.rest.y);
    EXPECT_FLOAT_EQ(end.z, c.rest.z);
    // 0.1 s at 60 frames a second is 6 frames.
    EXPECT_EQ(actionFrames, std::vector<int64_t>{pressed + 6});
    EXPECT_FALSE(bounce->isAnimRun);
  }
}

TEST_F(BaseButtonTest, PressesDuringTheBounceAreIgnored) {
  button->Click();
  int bounces = RunCountingBounces(3);  // 0.05 s later
  // This press falls on the peak, half-way through the bounce. It must add no bounce, no sound and
  // no second run of the actions, nor delay the first run, which still comes at frame 6.
  button->Click();
  bounces += RunCountingBounces(30);
  EXPECT_EQ(bounces, 1);
  EXPECT_EQ(SoundTimes(), std::vector<double>{0.0});
  EXPECT_EQ(actionFrames, std::vector<int64_t>{6});

  // Once the bounce is over the button answers again.
  const double later = scene.clock().unscaledTime;
  // The time is taken before the click, because the sound is logged at the moment of the press and
  // not when the bounce ends.
  button->Click();
  EXPECT_EQ(RunCountingBounces(30), 1);
  EXPECT_EQ(SoundTimes(), (std::vector<double>{0.0, later}));
  EXPECT_EQ(actionFrames.size(), 2u);
}

TEST_F(BaseButtonTest, SoundAndActionsAreEachOptional) {
  struct Case {
    const char* name;
    bool isSound;
    bool withActions;
    bool withManager;
    size_t sounds;
  };
  const Case cases[] = {
      {"sound and actions", true, true, true, 1},
      {"isSound off: silent", false, true, true, 0},
      {"no actions: bounce and sound only", true, false, true, 1},
      {"no sound manager in the scene", true, true, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One scene serves all the cases, so what the previous case left in the log and in
    // actionFrames is dropped first.
    scene.Service<eng::AudioMixer>().ClearLog();
    actionFrames.clear();
    bounce->isSound = c.isSound;
    // This removes the listener from SetUp too; without it a case with actions would record its
    // frame twice.
    bounce->completedAnimCallback.RemoveAllListeners();
    if (c.withActions) {
      bounce->completedAnimCallback.AddListener([this] { actionFrames.push_back(Frame()); });
    }
    // The manager is not made again, so this case has to stay last, and sound must not be used
    // afterwards.
    if (!c.withManager) scene.DestroyImmediate(sound->gameObject());
    button->Click();
    EXPECT_EQ(RunCountingBounces(10), 1);
    EXPECT_EQ(SoundTimes().size(), c.sounds);
    EXPECT_EQ(actionFrames.size(), c.withActions ? 1u : 0u);
    EXPECT_FALSE(bounce->isAnimRun);
    EXPECT_EQ(ScaleX(), 1.0f);
  }
}

}  // namespace

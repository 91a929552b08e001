/*
 * Shows and hides an effect twice and compares the clips started with the list each case expects.
 * Id 0 plays the shared touch sound, id 3 plays the component's own clip, and with sound off
 * nothing starts.
 */
#include "traps/gadgets/impact_play_audio.h"

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "tests/audio/sound_manager/sound_manager_fixture.h"

namespace {

struct ShowCase {
  const char* name;
  bool soundOn;
  int id;
  std::vector<std::string> played;  // by two showings
};

class ImpactPlayAudioTest : public sound_test::SoundManagerTest,
                            public ::testing::WithParamInterface<ShowCase> {};

TEST_P(ImpactPlayAudioTest, EachShowingPlaysItsSoundUnlessSoundIsOff) {
  const ShowCase& c = GetParam();
  // Stored before Build(), so the preference is already in place for whatever Build() sets up.
  eng::Prefs::SetInt("SoundKey", c.soundOn ? 1 : 0);
  Build();
  // Created hidden, so the id and clip are filled in before the first showing.
  eng::GameObject* effect = scene_.CreateObject("Effect", nullptr, false);
  auto* audio = effect->AddComponent<ImpactPlayAudio>();
  audio->id = c.id;
  audio->soundPlay = {"sound/bomb_blast", eng::LoadAudioClip("sound/bomb_blast")};
  for (int shown = 0; shown < 2; ++shown) {
    effect->SetActive(true);
    Frames(2);
    effect->SetActive(false);
    Frames(2);
  }
  EXPECT_EQ(Started(), c.played);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ImpactPlayAudioTest,
    ::testing::Values(
        ShowCase{"shared_touch_sound", true, 0, {"sound/touch_trap", "sound/touch_trap"}},
        ShowCase{"own_clip", true, 3, {"sound/bomb_blast", "sound/bomb_blast"}},
        ShowCase{"sound_off", false, 3, {}}),
    [](const ::testing::TestParamInfo<ShowCase>& param) { return std::string(param.param.name); });

}  // namespace

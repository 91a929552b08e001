/*
 * Checks that a hazard part plays its clip at each showing, provided its level is the live one and
 * sound is on. Each case builds a level with a hidden part below it, then shows and hides the part
 * twice and compares the clips started.
 */
#include "traps/hazard_sound/hazard_sound.h"

#include <string>
#include <vector>

#include "core/level/level_content.h"
#include "engine/prefab/asset.h"
#include "tests/audio/sound_manager/sound_manager_fixture.h"

namespace {

struct ShowCase {
  const char* name;
  bool captureCopy;
  bool soundOn;
  bool plays;
};

class HazardSoundTest : public sound_test::SoundManagerTest,
                        public ::testing::WithParamInterface<ShowCase> {};

TEST_P(HazardSoundTest, PlaysEachTimeThePartShowsInTheLiveLevelWithSoundOn) {
  const ShowCase& c = GetParam();
  Build();
  manager_->soundEnable = c.soundOn;
  eng::GameObject* level = scene_.CreateObject("lv16");
  // The flag sits on the parent, so the part has to take it from the level above it.
  level->AddComponent<LevelContent>()->isCaptureLevel = c.captureCopy;
  eng::GameObject* glow = scene_.CreateObject("Glow", level, false);
  std::string error;
  glow->AddComponent<HazardSound>()->clip.value =
      eng::AssetLoaders::Load<eng::AudioClip>("sound/touch_trap", error);
  // Stops here if the clip did not load; otherwise the silent cases would pass for the wrong
  // reason.
  ASSERT_TRUE(glow->GetComponent<HazardSound>()->clip) << error;
  Frames(2);
  EXPECT_TRUE(Started().empty());  // nothing while hidden
  for (int i = 0; i < 2; ++i) {
    glow->SetActive(true);
    Frames(2);
    glow->SetActive(false);
    Frames(2);
  }
  std::vector<std::string> expected;
  if (c.plays) expected = {"sound/touch_trap", "sound/touch_trap"};
  EXPECT_EQ(Started(), expected);
}

INSTANTIATE_TEST_SUITE_P(Shows, HazardSoundTest,
                         ::testing::Values(ShowCase{"LiveLevel", false, true, true},
                                           ShowCase{"CaptureCopy", true, true, false},
                                           ShowCase{"SoundSwitchedOff", false, false, false}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace

/*
 * Checks the sound effects of SoundManager and LevelSound by calling their play methods and
 * comparing the clips that the mixer logged as started. Delayed and fading behaviour is checked by
 * running a counted number of 1/60 s frames to just before and just after the expected moment. The
 * remaining tests cover the music dip at a level's end and the rule that one manager at a time is
 * the instance.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "audio/sound_manager/level_sound.h"
#include "tests/audio/sound_manager/sound_manager_fixture.h"

namespace {

using sound_test::SoundManagerTest;

TEST_F(SoundManagerTest, RollbackNeverPlaysTheLastEntryOfALongerList) {
  struct Case {
    std::vector<std::string> list;
    std::set<std::string> played;
  };
  const std::string r1 = "sound/rollback_1", r2 = "sound/rollback_2", r3 = "sound/rollback_3";
  // A single entry is played, while with two or three entries the last is left out. Sixty calls
  // give each playable entry ample chance to come up, so comparing sets checks both who plays and
  // who does not.
  for (const Case& c : {Case{{r3}, {r3}}, Case{{r1, r2}, {r1}}, Case{{r1, r2, r3}, {r1, r2}}}) {
    SCOPED_TRACE(c.list.size());
    // The scene is built once; the later cases replace the list and clear the log instead.
    if (!manager_) Build();
    manager_->listRollback.clear();
    for (const auto& path : c.list)
      manager_->listRollback.push_back({path, eng::LoadAudioClip(path)});
    scene_.Service<eng::AudioMixer>().ClearLog();
    for (int i = 0; i < 60; ++i) manager_->PlayRollBack();
    std::vector<std::string> started = Started();
    EXPECT_EQ(started.size(), 60u);
    EXPECT_EQ(std::set<std::string>(started.begin(), started.end()), c.played);
  }
}

TEST_F(SoundManagerTest, SlideWaitsForAQuietEffectsSource) {
  Build();
  manager_->PlayAudioClip(manager_->mainButton);  // 0.59 s long
  // At 0.1 s the first clip is still playing, so the slide is dropped. The 40 frames further down
  // bring the time to 46 frames, about 0.77 s, when the source is quiet again. The final log holds
  // one slide, which shows that the dropped one was not queued.
  Frames(6);
  manager_->PlaySlide();
  EXPECT_EQ(Started(), std::vector<std::string>{"sound/choice_level"});
  Frames(40);
  manager_->PlaySlide();
  EXPECT_EQ(Started(), (std::vector<std::string>{"sound/choice_level", "sound/slide"}));
}

TEST_F(SoundManagerTest, EffectsPlayOnceOnTheEffectsSource) {
  Build();
  manager_->PlayTrueSound();
  manager_->PlayTouchTrap();
  manager_->PlayWin();
  for (const auto& e : scene_.Service<eng::AudioMixer>().log()) {
    EXPECT_TRUE(e.oneShot);
    EXPECT_EQ(e.source, "SoundManager/Effects");
  }
  std::vector<std::string> started = Started();
  ASSERT_EQ(started.size(), 3u);
  EXPECT_EQ(started[0], "sound/true");
  EXPECT_EQ(started[1], "sound/touch_trap");
  // The win clip is picked from a list of two, so either one is right.
  EXPECT_TRUE(started[2] == "sound/win_yes" || started[2] == "sound/win_great") << started[2];
}

TEST_F(SoundManagerTest, EverythingIsSilentWhenSoundIsOff) {
  // Written before Build, because the manager must already come up with sound off.
  eng::Prefs::SetInt("SoundKey", 0);
  Build();
  EXPECT_FALSE(manager_->soundEnable);
  manager_->listRollback = {{"sound/rollback_1", eng::LoadAudioClip("sound/rollback_1")}};
  manager_->PlayAudioClip(manager_->hintButton);
  manager_->PlayRandomAudioClip(manager_->listDialogWin);
  manager_->PlayRollBack();
  manager_->PlaySlide();
  manager_->PlayTrueSound();
  manager_->PlayWin();
  LevelSound* level = scene_.Find("Level/Sound")->GetComponent<LevelSound>();
  level->PlayWinSound();
  level->PlayFailSound();
  level->PlayFailSound2();
  // Half a second of frames lets a delayed start show up in the log as well.
  Frames(30);
  EXPECT_TRUE(Started().empty());
}

// The volume falls during the first 2 s, stays at 0 until 4 s and is back at 1 by 5 s. The running
// totals here are 60, 121, 236, 271 and 306 frames, or about 1, 2.02, 3.93, 4.52 and 5.1 s.
TEST_F(SoundManagerTest, MusicDipsAroundALevelsEndEvenWithSoundOff) {
  eng::Prefs::SetInt("SoundKey", 0);
  Build();
  manager_->PauseMusicSound();
  Frames(60);
  EXPECT_GT(musicVolume(), 0.05f);
  EXPECT_LT(musicVolume(), 0.95f);
  Frames(61);  // past 2 s
  EXPECT_FLOAT_EQ(musicVolume(), 0);
  Frames(115);  // just before 4 s
  EXPECT_FLOAT_EQ(musicVolume(), 0);
  Frames(35);  // 4.5 s
  EXPECT_GT(musicVolume(), 0.05f);
  EXPECT_LT(musicVolume(), 0.95f);
  Frames(35);  // past 5 s
  EXPECT_FLOAT_EQ(musicVolume(), 1);
}

TEST_F(SoundManagerTest, LevelFailSoundsFollowTheCatch) {
  struct Case {
    const char* extra;
    int which;  // 1: PlayFailSound, 2: PlayFailSound2
    const char* clip;
  };
  // CheckSound3 makes PlayFailSound2 use sfxFail3 in place of sfxFail2.
  for (Case c : {Case{"", 1, "sound/level_fail"}, Case{"", 2, "sound/level_fail_caught"},
                 Case{"\"CheckSound3\": true", 2, "sound/level_fail_caught_alt"}}) {
    SCOPED_TRACE(c.clip);
    scene_.Clear();
    Build(c.extra);
    LevelSound* level = scene_.Find("Level/Sound")->GetComponent<LevelSound>();
    c.which == 1 ? level->PlayFailSound() : level->PlayFailSound2();
    EXPECT_EQ(Started(), std::vector<std::string>{c.clip});
  }
}

TEST_F(SoundManagerTest, SecondWinSoundPlaysAloneAfterADelayOnItsOwnSource) {
  Build("\"sfxWin2\": \"sound/level_win_alt\"");
  LevelSound* level = scene_.Find("Level/Sound")->GetComponent<LevelSound>();
  // The scene text names no second source, yet a level with sfxWin2 has one once it is built.
  ASSERT_TRUE(level->audioSource2);
  EXPECT_NE(level->audioSource2.get(), level->audioSource.get());
  level->PlayWinSound();
  // The delay is 0.3 s, or 18 frames: nothing has started after 17, and the next frame starts the
  // clip. sfxWin is set too but stays unplayed.
  Frames(17);
  EXPECT_TRUE(Started().empty());
  Frames(1);
  EXPECT_EQ(Started(), std::vector<std::string>{"sound/level_win_alt"});
  EXPECT_TRUE(level->audioSource2->isPlaying());
}

TEST_F(SoundManagerTest, LeavingTheLevelWithinTheDelayPlaysNothing) {
  Build("\"sfxWin2\": \"sound/level_win_alt\"");
  scene_.Find("Level/Sound")->GetComponent<LevelSound>()->PlayWinSound();
  // The level goes at frame 10 of the 18-frame delay, and the 30 frames after that run well past
  // its end.
  Frames(10);
  scene_.Destroy(scene_.Find("Level"));
  Frames(30);
  EXPECT_TRUE(Started().empty());
}

TEST_F(SoundManagerTest, ALaterManagerRemovesItselfAndTheFirstStays) {
  Build();
  eng::GameObject* second = scene_.CreateObject("Second");
  second->AddComponent<SoundManager>();
  EXPECT_EQ(SoundManager::instance, manager_);
  // The second object is still there until a frame has run, but it must not take over instance
  // even before that.
  Frames(1);
  EXPECT_EQ(scene_.Find("Second"), nullptr);
  EXPECT_EQ(SoundManager::instance, manager_);
  scene_.Clear();
  EXPECT_EQ(SoundManager::instance, nullptr);
}

}  // namespace

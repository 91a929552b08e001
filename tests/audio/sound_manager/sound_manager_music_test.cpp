#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/io/prefs.h"
#include "engine/time/routines.h"
#include "tests/audio/sound_manager/sound_manager_fixture.h"

namespace {

using sound_test::kFrame;
using sound_test::SoundManagerTest;

// Sixty steps of 1/60 s in float add up to just under one second, so each half of a switch
// fade takes one step more: the old track goes silent and switches 61 frames after the call.
constexpr int kFramesToSwitch = 61;

std::set<std::string> Paths(const SoundManager::ClipList& list) {
  std::set<std::string> out;
  for (const auto& clip : list) out.insert(clip.path);
  return out;
}

class MusicTest : public SoundManagerTest {
 protected:
  double now() { return scene_.Service<eng::AudioMixer>().now(); }
  const std::string& musicClip() const { return manager_->backgroundSound->clip().path; }
  // Starts a main-menu track at once on the empty music source and lets it play a while.
  void StartMenuTrack() {
    manager_->PlayBackgroundSound(manager_->listMusicMainMenu, false);
    ASSERT_EQ(Music(eng::PlayEventKind::Started).size(), 1u);
    Frames(10);
  }
};

TEST_F(MusicTest, SwitchFadeFollowsItsVolumeCurveFrameByFrame) {
  Build();
  StartMenuTrack();
  const std::string oldTrack = musicClip();
  manager_->PlayBackgroundSound(manager_->listMusicGamePlay, false);
  struct Row {
    int frame;  // frames after the call
    float volume;
    bool switched;
  };
  // Each step adds the frame's time before it writes, so the call itself already takes 1/60.
  const Row rows[] = {{0, 59.0f / 60, false},  {29, 0.5f, false},     {58, 1.0f / 60, false},
                      {60, 0, false},          {61, 1.0f / 60, true}, {90, 0.5f, true},
                      {119, 59.0f / 60, true}, {125, 1, true}};
  int frame = 0;
  for (const Row& row : rows) {
    Frames(row.frame - frame);
    frame = row.frame;
    SCOPED_TRACE(frame);
    EXPECT_NEAR(musicVolume(), row.volume, 1e-4f);
    EXPECT_EQ(musicClip() != oldTrack, row.switched) << musicClip();
  }
  EXPECT_TRUE(Paths(manager_->listMusicGamePlay).count(musicClip())) << musicClip();
}

TEST_F(MusicTest, SecondCallOnAnEmptySourceFadesTheFirstTrackIntoAFreshOne) {
  Build();
  const double callTime = now();
  manager_->PlayBackgroundSound(manager_->listMusicMainMenu, false);
  manager_->PlayBackgroundSound(manager_->listMusicMainMenu, false);
  std::vector<eng::PlayEvent> started = Music(eng::PlayEventKind::Started);
  ASSERT_EQ(started.size(), 1u);
  EXPECT_DOUBLE_EQ(started[0].time, callTime);
  EXPECT_NEAR(musicVolume(), 59.0f / 60, 1e-4f);  // the second call's fade is under way

  Frames(kFramesToSwitch - 1);
  EXPECT_EQ(Music(eng::PlayEventKind::Started).size(), 1u);
  Frames(1);
  started = Music(eng::PlayEventKind::Started);
  ASSERT_EQ(started.size(), 2u);
  EXPECT_NEAR(started[1].time, callTime + kFramesToSwitch * kFrame, 1e-6);
  EXPECT_TRUE(Paths(manager_->listMusicMainMenu).count(started[1].clip)) << started[1].clip;
  // Even a repeated pick starts over: the first voice ends at the switch.
  std::vector<eng::PlayEvent> stopped = Music(eng::PlayEventKind::Stopped);
  ASSERT_EQ(stopped.size(), 1u);
  EXPECT_EQ(stopped[0].clip, started[0].clip);
  EXPECT_DOUBLE_EQ(stopped[0].time, started[1].time);
}

TEST_F(MusicTest, ALaterCallDropsThePendingSwitchAndFadesAgainFromFullVolume) {
  Build();
  StartMenuTrack();
  manager_->PlayBackgroundSound(manager_->listMusicGamePlay, false);
  Frames(30);
  ASSERT_LT(musicVolume(), 0.5f);
  const double secondCall = now();
  manager_->PlayBackgroundSound(manager_->listMusicSelectLevel, false);
  EXPECT_NEAR(musicVolume(), 59.0f / 60, 1e-4f);

  Frames(4 * 60);
  // One switch only, to the second call's list, one full fade-out after that call.
  std::vector<eng::PlayEvent> started = Music(eng::PlayEventKind::Started);
  ASSERT_EQ(started.size(), 2u);
  EXPECT_NEAR(started[1].time, secondCall + kFramesToSwitch * kFrame, 1e-6);
  EXPECT_TRUE(Paths(manager_->listMusicSelectLevel).count(started[1].clip)) << started[1].clip;
  EXPECT_FLOAT_EQ(musicVolume(), 1);
}

TEST_F(MusicTest, TurningSoundOffDuringASwitchStopsTheMusicAndLeavesTheSourceEmpty) {
  Build();
  StartMenuTrack();
  manager_->PlayBackgroundSound(manager_->listMusicGamePlay, false);
  Frames(30);
  const double toggle = now();
  manager_->SetSoundEnable(false);
  manager_->UpdateMusicBG();

  Frames(kFramesToSwitch);
  std::vector<eng::PlayEvent> stopped = Music(eng::PlayEventKind::Stopped);
  ASSERT_EQ(stopped.size(), 1u);
  EXPECT_NEAR(stopped[0].time, toggle + kFramesToSwitch * kFrame, 1e-6);
  EXPECT_FALSE(manager_->backgroundSound->clip());
  EXPECT_LT(musicVolume(), 0.05f);

  Frames(2 * 60);
  EXPECT_EQ(Music(eng::PlayEventKind::Started).size(), 1u);  // the switch never came
  EXPECT_FALSE(manager_->backgroundSound->isPlaying());
  EXPECT_FALSE(manager_->backgroundSound->clip());
  EXPECT_FLOAT_EQ(musicVolume(), 1);
}

TEST_F(MusicTest, TurningSoundBackOnStartsAMenuTrackOnceTheStopHasEmptiedTheSource) {
  struct Case {
    const char* name;
    int framesIntoStop;
    int framesToStart;  // from turning sound on
  };
  // Half way through the stop the track is still on: a switch replaces the stop. Once the
  // source is empty, a track starts at once.
  for (Case c : {Case{"before the silent moment", 30, kFramesToSwitch},
                 Case{"after the silent moment", kFramesToSwitch + 10, 0}}) {
    SCOPED_TRACE(c.name);
    scene_.Clear();
    Build();
    StartMenuTrack();
    manager_->SetSoundEnable(false);
    manager_->UpdateMusicBG();
    Frames(c.framesIntoStop);
    const double on = now();
    manager_->SetSoundEnable(true);
    manager_->UpdateMusicBG();
    Frames(c.framesToStart);
    std::vector<eng::PlayEvent> started = Music(eng::PlayEventKind::Started);
    ASSERT_EQ(started.size(), 2u);
    EXPECT_NEAR(started[1].time, on + c.framesToStart * kFrame, 1e-6);
    EXPECT_TRUE(Paths(manager_->listMusicMainMenu).count(started[1].clip)) << started[1].clip;
    Frames(3 * 60);
    EXPECT_TRUE(manager_->backgroundSound->isPlaying());
    EXPECT_EQ(Music(eng::PlayEventKind::Started).size(), 2u);
    EXPECT_FLOAT_EQ(musicVolume(), 1);
  }
}

TEST_F(MusicTest, SoundSettingIsStoredAsOneOrZeroAndReadBackByTheNextManager) {
  struct Case {
    bool value;
    int stored;
  };
  for (Case c : {Case{false, 0}, Case{true, 1}}) {
    SCOPED_TRACE(c.stored);
    eng::Prefs::SetInt(SoundManager::SoundKey, c.value ? 0 : 1);
    scene_.Clear();
    Build();
    ASSERT_NE(manager_->SoundEnable(), c.value);
    manager_->SetSoundEnable(c.value);
    EXPECT_EQ(manager_->SoundEnable(), c.value);
    EXPECT_EQ(eng::Prefs::GetInt(SoundManager::SoundKey, -1), c.stored);
    scene_.Clear();
    Build();
    EXPECT_EQ(manager_->SoundEnable(), c.value);
  }
}

TEST_F(MusicTest, SoundSettingReadsOnOnlyFromAStoredOneOrNothing) {
  struct Case {
    const char* name;
    int stored;  // -1: absent
    bool on;
  };
  for (Case c : {Case{"absent", -1, true}, Case{"one", 1, true}, Case{"zero", 0, false},
                 Case{"two", 2, false}}) {
    SCOPED_TRACE(c.name);
    eng::Prefs::DeleteKey(SoundManager::SoundKey);
    if (c.stored >= 0) eng::Prefs::SetInt(SoundManager::SoundKey, c.stored);
    scene_.Clear();
    Build();
    EXPECT_EQ(manager_->SoundEnable(), c.on);
  }
}

TEST_F(MusicTest, WritingTheSettingLeavesThePlayingTrackAlone) {
  Build();
  StartMenuTrack();
  manager_->SetSoundEnable(false);
  Frames(3 * 60);
  EXPECT_TRUE(manager_->backgroundSound->isPlaying());
  EXPECT_FLOAT_EQ(musicVolume(), 1);
  EXPECT_TRUE(Music(eng::PlayEventKind::Stopped).empty());
}

TEST_F(MusicTest, NoMusicStartsOrSwitchesWhileSoundIsOff) {
  eng::Prefs::SetInt(SoundManager::SoundKey, 0);
  Build();
  manager_->PlayBackgroundSound(manager_->listMusicMainMenu, false);
  manager_->UpdateMusicBG();
  Frames(3 * 60);
  EXPECT_TRUE(Music(eng::PlayEventKind::Started).empty());
  EXPECT_FALSE(manager_->backgroundSound->clip());

  // A track left on from before sound went off is not switched either.
  manager_->SetSoundEnable(true);
  StartMenuTrack();
  manager_->SetSoundEnable(false);
  manager_->PlayBackgroundSound(manager_->listMusicGamePlay, false);
  EXPECT_FLOAT_EQ(musicVolume(), 1);
  Frames(3 * 60);
  EXPECT_EQ(Music(eng::PlayEventKind::Started).size(), 1u);
}

TEST_F(MusicTest, TwoDipsCloseTogetherBothRunAndTheirWritesInterleave) {
  Build();
  manager_->PauseMusicSound();
  Frames(180);  // 3 s: the first dip has been silent for a second
  ASSERT_FLOAT_EQ(musicVolume(), 0);
  manager_->PauseMusicSound();
  Frames(30);  // 3.5 s: only the second dip writes
  EXPECT_GT(musicVolume(), 0.05f);
  EXPECT_LT(musicVolume(), 0.95f);
  Frames(60);  // 4.5 s: the first return writes after the second dip in each frame
  EXPECT_GT(musicVolume(), 0.5f);
  EXPECT_LT(musicVolume(), 0.95f);
  Frames(90);  // 6 s: the first return ended last, at full volume
  EXPECT_FLOAT_EQ(musicVolume(), 1);
  Frames(62);  // just past 7 s: the second return starts again from silence
  EXPECT_LT(musicVolume(), 0.1f);
  Frames(60);  // past 8 s
  EXPECT_FLOAT_EQ(musicVolume(), 1);
}

TEST_F(MusicTest, RoutinesRunOnlyOnceStarted) {
  Build();
  StartMenuTrack();
  bool silentCalled = false;
  eng::Routine fade =
      manager_->IEFadeInSound(manager_->backgroundSound, 2, [&] { silentCalled = true; });
  eng::Routine delayed = manager_->PlaySoundDelay(0.5f, manager_->hintButton);
  Frames(3 * 60);
  EXPECT_FLOAT_EQ(musicVolume(), 1);
  EXPECT_FALSE(silentCalled);
  EXPECT_EQ(Started().size(), 1u);  // the menu track only

  eng::StartRoutine(manager_, std::move(fade));
  eng::StartRoutine(manager_, std::move(delayed));
  EXPECT_LT(musicVolume(), 1);
  Frames(29);
  EXPECT_EQ(Started().size(), 1u);
  Frames(1);
  EXPECT_EQ(Started().back(), "sound/hint");
  Frames(kFramesToSwitch - 30);
  EXPECT_TRUE(silentCalled);
}

}  // namespace

#include "engine/audio/sdl/sdl_audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/io/resources.h"

namespace eng {
namespace {

// The real output, on SDL's dummy driver so it runs without a sound card.
class SdlAudioTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The last argument 0 keeps a driver already chosen in the environment. It must be set before
    // SDL audio starts.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    UseSdlAudio();
  }
  static void TearDownTestSuite() { AudioMixer::SetDeviceFactory(nullptr); }
};

TEST_F(SdlAudioTest, EveryShippedClipDecodesToTheLengthWeRead) {
  int rate = 0, channels = 0;
  Uint16 format = 0;
  ASSERT_NE(Mix_QuerySpec(&rate, &format, &channels), 0) << Mix_GetError();
  // Mix_LoadWAV converts to the output format, so alen counts output bytes. With 16-bit stereo at
  // 44100 Hz a frame is 4 bytes, and 176400 bytes are one second.
  const int frameBytes = channels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8);
  int checked = 0;
  for (const char* folder : {"sound", "music"}) {
    for (auto& entry : std::filesystem::directory_iterator(Resources::Root() + "/" + folder)) {
      SCOPED_TRACE(entry.path().string());
      std::string error;
      AudioClip clip = ReadAudioClipFile(entry.path().string(), error);
      ASSERT_TRUE(clip.usable) << error;
      Mix_Chunk* chunk = Mix_LoadWAV(entry.path().c_str());
      ASSERT_NE(chunk, nullptr) << Mix_GetError();
      const double decoded = static_cast<double>(chunk->alen) / frameBytes / rate;
      // Resampling to the output rate rounds by a few frames at most.
      EXPECT_NEAR(decoded, clip.length(), 0.005);
      Mix_FreeChunk(chunk);
      ++checked;
    }
  }
  // Without this, two empty folders would pass.
  EXPECT_GT(checked, 0);
}

// A speaker playing clip over and over from now.
AudioSource* LoopingSpeaker(Scene& scene, const char* name, const char* clip) {
  auto* source = scene.CreateObject(name)->AddComponent<AudioSource>();
  source->playOnAwake = false;
  source->SetClip(LoadAudioClip(clip));
  source->SetLoop(true);
  source->Play();
  return source;
}

// A track of music plays on the mixer's stream, decoded as it plays; a short sound on a channel.
TEST_F(SdlAudioTest, SourcesDriveTheMixersStreamAndChannels) {
  Scene scene;
  AudioSource* source = LoopingSpeaker(scene, "Speaker", "music/menu_1");
  source->PlayOneShot(LoadAudioClip("sound/click"));
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  EXPECT_EQ(Mix_Playing(-1), 1);
  source->Pause();
  EXPECT_EQ(Mix_PausedMusic(), 1);
  EXPECT_EQ(Mix_Paused(-1), 1);
  source->UnPause();
  EXPECT_EQ(Mix_PausedMusic(), 0);
  source->Stop();
  EXPECT_EQ(Mix_PlayingMusic(), 0);
  EXPECT_EQ(Mix_Playing(-1), 0);
}

// The stream holds one track: a second one while the first plays is decoded whole on a channel,
// and stopping it leaves the first playing.
TEST_F(SdlAudioTest, ASecondTrackWhileTheFirstPlaysTakesAChannel) {
  Scene scene;
  AudioSource* first = LoopingSpeaker(scene, "First", "music/menu_1");
  AudioSource* second = LoopingSpeaker(scene, "Second", "music/gameplay_1");
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  EXPECT_EQ(Mix_Playing(-1), 1);
  second->Stop();
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  EXPECT_EQ(Mix_Playing(-1), 0);
  first->Stop();
  EXPECT_EQ(Mix_PlayingMusic(), 0);
}

}  // namespace
}  // namespace eng

#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/scene/scene.h"

namespace eng {
namespace {

// A clip of exactly `seconds`; the silent device never opens its file.
std::shared_ptr<AudioClip> Clip(const std::string& path, double seconds) {
  auto clip = std::make_shared<AudioClip>();
  clip->path = path;
  clip->usable = true;
  // The length follows from the count divided by the rate: 0.3 s at 1000 a second is 300.
  clip->format = {1000, 1, static_cast<int64_t>(seconds * 1000)};
  return clip;
}

// Records what the mixer tells its device, to check the device sees what the game asked for.
struct DeviceCalls {
  // Kept apart from the device, which the mixer owns, so the calls can still be read after the
  // scene and its mixer are gone.
  std::vector<std::string> calls;
};
class RecordingDevice final : public AudioDevice {
 public:
  explicit RecordingDevice(DeviceCalls* out) : out_(out) {}
  void Start(int voice, const AudioClip& clip, float volume, bool loop) override {
    Note("start " + std::to_string(voice) + " " + clip.path + " " + Volume(volume) +
         (loop ? " loop" : ""));
  }
  void Stop(int voice) override { Note("stop " + std::to_string(voice)); }
  void Pause(int voice) override { Note("pause " + std::to_string(voice)); }
  void Resume(int voice) override { Note("resume " + std::to_string(voice)); }
  void SetVolume(int voice, float volume) override {
    Note("volume " + std::to_string(voice) + " " + Volume(volume));
  }

 private:
  // Whole percent, so the expected text has no float digits. Adding 0.5 rounds to nearest, as the
  // cast alone would cut off: 0.25 gives 25.
  static std::string Volume(float v) { return std::to_string(static_cast<int>(v * 100 + 0.5f)); }
  void Note(std::string s) { out_->calls.push_back(std::move(s)); }
  DeviceCalls* out_;
};

// Frames of a quarter second: exact in binary, so times compare exactly.
constexpr float kFrame = 0.25f;

class AudioSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    object = scene.CreateObject("Speaker");
    source = object->AddComponent<AudioSource>();
    // Off by default here, so the log holds only what a test starts itself.
    source->playOnAwake = false;
  }
  void Run(double seconds) {
    // Makes whole frames only: 0.5 is two, and anything up to zero is none.
    for (double t = 0; t < seconds - 1e-9; t += kFrame) scene.Frame(kFrame);
  }
  // The mixer belongs to the scene, so each test begins with an empty log and a clock at zero.
  AudioMixer& mixer() { return scene.Service<AudioMixer>(); }
  std::vector<std::string> Log() {
    std::vector<std::string> out;
    // Indexed by the event's kind, so the order must match the enum's.
    const char* kinds[] = {"start", "stop", "finish"};
    for (auto& e : mixer().log()) {
      // The first four characters of the six-decimal text give two decimals, as in "0.30", for
      // times below 10 s.
      out.push_back(std::to_string(e.time).substr(0, 4) + " " + kinds[static_cast<int>(e.kind)] +
                    " " + e.clip + (e.oneShot ? " once" : ""));
    }
    return out;
  }

  Scene scene;
  GameObject* object = nullptr;
  AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, OwnClipPlaysForItsLengthOrLoops) {
  struct Sample {
    double at;  // seconds after Play
    bool playing;
    double time;
  };
  struct Case {
    bool loop;
    std::vector<Sample> samples;
  };
  const Case cases[] = {
      {false,
       {{0, true, 0}, {0.5, true, 0.5}, {0.75, true, 0.75}, {1.0, false, 0}, {2.0, false, 0}}},
      {true, {{0, true, 0}, {0.75, true, 0.75}, {1.0, true, 0}, {2.25, true, 0.25}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.loop ? "looping" : "once");
    source->SetClip(Clip("music/a", 1.0));
    source->SetLoop(c.loop);
    // The second case starts on a clock that has already run, so sample times are counted from
    // here.
    const double start = mixer().now();
    source->Play();
    for (const Sample& s : c.samples) {
      // The distance still to go: after the sample at 0.75, the one at 1.0 needs a single frame.
      Run(start + s.at - mixer().now());
      SCOPED_TRACE(s.at);
      EXPECT_EQ(source->isPlaying(), s.playing);
      // A clip that has ended reports time 0, not its length. A looping one wraps: 2.25 s into a
      // clip of 1 s reads 0.25.
      EXPECT_DOUBLE_EQ(source->time(), s.time);
    }
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
  }
}

TEST_F(AudioSourceTest, PlayLogHasExactTimesOfStartsAndEnds) {
  source->SetClip(Clip("sound/short", 0.3));
  source->Play();  // at 0
  Run(0.5);        // ends at 0.3, noticed at the frame of 0.5
  source->Play();  // at 0.5
  Run(0.25);
  source->Play();  // restart at 0.75: the running one is stopped
  Run(0.25);
  source->Stop();  // at 1.0
  // The finish carries the time the clip really ended, not that of the frame that noticed it. On a
  // restart, the stop is logged before the new start at the same time.
  EXPECT_EQ(Log(), (std::vector<std::string>{"0.00 start sound/short", "0.30 finish sound/short",
                                             "0.50 start sound/short", "0.75 stop sound/short",
                                             "0.75 start sound/short", "1.00 stop sound/short"}));
}

TEST_F(AudioSourceTest, OneShotsOverlapEachOtherAndTheOwnClip) {
  source->SetClip(Clip("music/loop", 4.0));
  source->SetLoop(true);
  source->Play();
  source->PlayOneShot(Clip("sound/a", 1.0));
  Run(0.5);
  source->PlayOneShot(Clip("sound/b", 1.0));
  // One voice for the own clip and one for each one-shot.
  EXPECT_EQ(mixer().voiceCount(), 3u);
  Run(1.0);  // a ended at 1.0, b at 1.5
  EXPECT_EQ(mixer().voiceCount(), 1u);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_DOUBLE_EQ(source->time(), 1.5);  // the own clip was never interrupted
  EXPECT_EQ(Log(), (std::vector<std::string>{"0.00 start music/loop", "0.00 start sound/a once",
                                             "0.50 start sound/b once", "1.00 finish sound/a once",
                                             "1.50 finish sound/b once"}));
}

TEST_F(AudioSourceTest, OneShotsAloneCountAsPlaying) {
  // An effects source only ever plays one-shots; "is it quiet?" must see them.
  source->PlayOneShot(Clip("sound/button", 0.5));
  EXPECT_TRUE(source->isPlaying());
  EXPECT_DOUBLE_EQ(source->time(), 0);  // no own clip
  Run(0.25);
  EXPECT_TRUE(source->isPlaying());
  Run(0.25);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, StopEndsOneShotsAndAChangedClipEndsTheOwnOne) {
  source->SetClip(Clip("music/a", 5.0));
  source->Play();
  source->PlayOneShot(Clip("sound/a", 5.0));
  Run(0.5);
  source->SetClip(Clip("music/b", 5.0));  // the own clip stops, the one-shot plays on
  EXPECT_TRUE(source->isPlaying());
  // SetClip does not start the new clip, so only the one-shot is heard and the own time is 0.
  // "music/b" therefore never appears in the log.
  EXPECT_DOUBLE_EQ(source->time(), 0);
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(mixer().voiceCount(), 0u);
  EXPECT_EQ(Log(), (std::vector<std::string>{"0.00 start music/a", "0.00 start sound/a once",
                                             "0.50 stop music/a", "0.50 stop sound/a once"}));
}

TEST_F(AudioSourceTest, PauseHoldsThePlaceAndPushesTheEndBack) {
  source->SetClip(Clip("sound/a", 1.0));
  source->Play();
  Run(0.5);
  source->Pause();
  EXPECT_FALSE(source->isPlaying());
  // The clock runs on while the clip is held at 0.5. Resumed at 2.5 with half a second left, it
  // finishes at 3.0 and not at 1.0.
  Run(2.0);
  EXPECT_DOUBLE_EQ(source->time(), 0.5);
  source->UnPause();
  EXPECT_TRUE(source->isPlaying());
  Run(0.25);
  EXPECT_DOUBLE_EQ(source->time(), 0.75);
  Run(0.25);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(Log().back(), "3.00 finish sound/a");
}

TEST_F(AudioSourceTest, DisablingStopsAndPlayOnAwakeStartsAgain) {
  source->SetClip(Clip("music/a", 10.0));
  source->SetLoop(true);
  // Set only now, after the object became active, so it takes effect when the object is switched
  // on again below.
  source->playOnAwake = true;
  source->Play();
  object->SetActive(false);
  EXPECT_FALSE(source->isPlaying());
  source->Play();  // not active: stays quiet
  source->PlayOneShot(Clip("sound/a", 1.0));
  EXPECT_FALSE(source->isPlaying());
  Run(0.5);
  // Only the own clip comes back. The Play and the one-shot asked for while inactive were dropped,
  // not saved up, and the log has no line for them.
  object->SetActive(true);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(Log(), (std::vector<std::string>{"0.00 start music/a", "0.00 stop music/a",
                                             "0.50 start music/a"}));
  // Destroying the speaker must also end its looping voice, which would otherwise go on in the
  // mixer with no owner.
  scene.Destroy(object);
  scene.Frame(kFrame);
  EXPECT_EQ(mixer().voiceCount(), 0u);
}

TEST_F(AudioSourceTest, UnusableOrMissingClipStaysSilent) {
  // No usable flag is set, so this is what a failed load looks like to the source.
  auto broken = std::make_shared<AudioClip>();
  broken->path = "sound/broken";
  source->SetClip(broken);
  source->Play();
  source->PlayOneShot(broken);
  // A null clip is accepted by both PlayOneShot and SetClip, and leaves no trace in the log.
  source->PlayOneShot(std::shared_ptr<AudioClip>());
  source->SetClip(std::shared_ptr<AudioClip>());
  source->Play();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(mixer().log().empty());
}

TEST(AudioMixerDevice, VolumeChangesReachEveryVoiceAtOnce) {
  DeviceCalls device;
  // Set before the scene exists, so that its mixer is made with this device. The factory refers to
  // a local, which has to outlive the scene.
  AudioMixer::SetDeviceFactory([&device] { return std::make_unique<RecordingDevice>(&device); });
  {
    Scene scene;
    auto* source = scene.CreateObject("Speaker")->AddComponent<AudioSource>();
    source->SetVolume(0.5f);
    source->SetClip(Clip("music/a", 10.0));
    source->SetLoop(true);
    source->Play();
    // The one-shot's volume is multiplied by the source's: 0.5 * 0.5 reaches the device as 25.
    // When the source goes to 1, the same voice is told 50, so its own factor is kept.
    source->PlayOneShot(Clip("sound/a", 10.0), 0.5f);
    source->SetVolume(2.0f);  // clamped to 1
    EXPECT_FLOAT_EQ(source->volume(), 1.0f);
    source->Pause();
    source->UnPause();
    source->Stop();
  }
  // Removed once the scene is gone, as the factory would otherwise be left with a reference to a
  // local of this test.
  AudioMixer::SetDeviceFactory(nullptr);
  // Each change goes to both voices in the order they started. The scene's end adds no calls,
  // because Stop had already ended both.
  EXPECT_EQ(device.calls,
            (std::vector<std::string>{"start 1 music/a 50 loop", "start 2 sound/a 25",
                                      "volume 1 100", "volume 2 50", "pause 1", "pause 2",
                                      "resume 1", "resume 2", "stop 1", "stop 2"}));
}

}  // namespace
TEST(AudioMixerDevice, ASilencedSceneReachesTheDeviceNoMoreButKeepsItsVoices) {
  DeviceCalls device;
  AudioMixer::SetDeviceFactory([&device] { return std::make_unique<RecordingDevice>(&device); });
  {
    Scene scene;
    auto* source = scene.CreateObject("Speaker")->AddComponent<AudioSource>();
    source->SetClip(Clip("music/a", 10.0));
    source->SetLoop(true);
    source->Play();
    scene.Service<AudioMixer>().Silence();  // what played is stopped on the device
    source->PlayOneShot(Clip("sound/a", 1.0));
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(scene.Service<AudioMixer>().voiceCount(), 2u);
  }
  AudioMixer::SetDeviceFactory(nullptr);
  EXPECT_EQ(device.calls, (std::vector<std::string>{"start 1 music/a 100 loop", "stop 1"}));
}

}  // namespace eng

#include "engine/audio/sdl/sdl_audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

#include "engine/audio/audio_mixer.h"
#include "engine/core/log.h"

namespace eng {
namespace {

constexpr int kChannels = 32;  // voices heard at once; more start silently
// A clip this long (a track of music) is decoded as it plays rather than whole when it starts:
// a minute of music decoded at once holds up the frame that starts it.
constexpr double kStreamedSeconds = 10;

int MixVolume(float volume) {
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// The output and the decoded chunks outlive every scene: a mixer per scene, one sound card.
class SdlOutput {
 public:
  static SdlOutput& Get() {
    static SdlOutput output;
    return output;
  }
  bool open() const { return open_; }

  /// Starts clip on SDL_mixer's one stream, decoded as it plays; false when the stream is
  /// taken by a voice still playing or the file cannot be streamed (the clip then plays whole).
  bool StartStream(const void* device, int voice, const AudioClip& clip, float volume, bool loop) {
    if (stream_.music && Mix_PlayingMusic()) return false;
    FreeStream();
    stream_.music = Mix_LoadMUS(clip.file.c_str());
    if (!stream_.music || Mix_PlayMusic(stream_.music, loop ? -1 : 1) != 0) {
      FreeStream();
      return false;
    }
    stream_.device = device;
    stream_.voice = voice;
    Mix_VolumeMusic(MixVolume(volume));
    return true;
  }
  /// Whether voice of device plays on the stream.
  bool Streams(const void* device, int voice) const {
    return stream_.music && stream_.device == device && stream_.voice == voice;
  }
  void FreeStream() {
    if (stream_.music) Mix_FreeMusic(stream_.music);  // halts it first when it plays
    stream_ = {};
  }

  Mix_Chunk* ChunkFor(const AudioClip& clip) {
    auto it = chunks_.find(clip.file);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(clip.file.c_str());
    if (!chunk) Log::Error(LogLine(clip.file, ": audio clip: ", Mix_GetError()));
    chunks_.emplace(clip.file, chunk);
    return chunk;
  }

 private:
  SdlOutput() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
        Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
      Log::Error(LogLine("audio: cannot open the sound output: ", SDL_GetError()));
      return;
    }
    Mix_Init(MIX_INIT_OGG);
    Mix_AllocateChannels(kChannels);
    open_ = true;
  }
  ~SdlOutput() {
    if (!open_) return;
    FreeStream();
    Mix_HaltChannel(-1);
    for (auto& [file, chunk] : chunks_) {
      if (chunk) Mix_FreeChunk(chunk);
    }
    Mix_CloseAudio();
    Mix_Quit();
  }
  struct Stream {
    Mix_Music* music = nullptr;
    const void* device = nullptr;
    int voice = 0;
  };
  bool open_ = false;
  Stream stream_;
  std::unordered_map<std::string, Mix_Chunk*> chunks_;
};

class SdlAudioDevice final : public AudioDevice {
 public:
  void Start(int voice, const AudioClip& clip, float volume, bool loop) override {
    SdlOutput& output = SdlOutput::Get();
    if (clip.length() >= kStreamedSeconds && output.StartStream(this, voice, clip, volume, loop))
      return;
    Mix_Chunk* chunk = output.ChunkFor(clip);
    if (!chunk) return;
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) return;  // every channel busy: this voice is not heard
    // A channel that finished on its own may be handed out again; its old voice must not stop
    // the new one later.
    for (auto it = channels_.begin(); it != channels_.end();) {
      it = it->second == channel ? channels_.erase(it) : std::next(it);
    }
    channels_[voice] = channel;
    Mix_Volume(channel, MixVolume(volume));
  }
  void Stop(int voice) override {
    if (SdlOutput::Get().Streams(this, voice)) {
      SdlOutput::Get().FreeStream();
      return;
    }
    auto it = channels_.find(voice);
    if (it == channels_.end()) return;
    Mix_HaltChannel(it->second);
    channels_.erase(it);
  }
  void Pause(int voice) override {
    if (SdlOutput::Get().Streams(this, voice)) Mix_PauseMusic();
    if (auto it = channels_.find(voice); it != channels_.end()) Mix_Pause(it->second);
  }
  void Resume(int voice) override {
    if (SdlOutput::Get().Streams(this, voice)) Mix_ResumeMusic();
    if (auto it = channels_.find(voice); it != channels_.end()) Mix_Resume(it->second);
  }
  void SetVolume(int voice, float volume) override {
    if (SdlOutput::Get().Streams(this, voice)) Mix_VolumeMusic(MixVolume(volume));
    if (auto it = channels_.find(voice); it != channels_.end()) {
      Mix_Volume(it->second, MixVolume(volume));
    }
  }

 private:
  std::unordered_map<int, int> channels_;  // voice id -> mixer channel
};

}  // namespace

void UseSdlAudio() {
  if (!SdlOutput::Get().open()) {
    AudioMixer::SetDeviceFactory(nullptr);
    return;
  }
  AudioMixer::SetDeviceFactory([] { return std::make_unique<SdlAudioDevice>(); });
}

}  // namespace eng

/*
 * Finds the sound file behind a resource path, reads its format into an AudioClip and hands the
 * same clip to later callers. LoadAudioClip tries .ogg before .wav and leaves the reading to
 * ReadAudioClipFile, which picks the parser by the file's ending.
 */
#include "engine/audio/audio_clip.h"

#include <fstream>
#include <mutex>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/io/resources.h"

namespace eng {
namespace {

bool Exists(const std::string& file) {
  return std::ifstream(file, std::ios::binary).good();
}

bool EndsWith(const std::string& s, const std::string& tail) {
  // The size test comes first because the unsigned subtraction would wrap for a string shorter
  // than tail.
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

AudioClip ReadAudioClipFile(const std::string& file, std::string& error) {
  AudioClip clip;
  clip.file = file;
  std::string why;
  auto bytes = Resources::ReadFile(file, &why);
  if (!bytes) {
    error = why;
    return clip;
  }
  // Any ending other than a lowercase .wav goes to the Ogg parser.
  clip.usable = EndsWith(file, ".wav") ? ReadWavFormat(*bytes, clip.format, error)
                                       : ReadOggVorbisFormat(*bytes, clip.format, error);
  return clip;
}

std::shared_ptr<AudioClip> LoadAudioClip(const std::string& path) {
  static std::mutex mutex;
  static std::unordered_map<std::string, std::shared_ptr<AudioClip>> cache;
  std::lock_guard<std::mutex> lock(mutex);
  // Keyed by the file, not the path alone: tests and tools move the resource root.
  const std::string ogg = Resources::FileFor(path, ".ogg");
  const std::string wav = Resources::FileFor(path, ".wav");
  const std::string key = Resources::Root() + "|" + path;
  if (auto it = cache.find(key); it != cache.end()) return it->second;

  auto clip = std::make_shared<AudioClip>();
  std::string error;
  if (Exists(ogg)) {
    *clip = ReadAudioClipFile(ogg, error);
  } else if (Exists(wav)) {
    *clip = ReadAudioClipFile(wav, error);
  } else {
    error = "no such sound (looked for " + ogg + " and .wav)";
  }
  clip->path = path;
  if (!clip->usable) {
    Log::Error(LogLine(clip->file.empty() ? path : clip->file, ": audio clip: ", error));
  }
  // Unusable clips are cached too, so a sound file added later under the same root is not noticed.
  cache.emplace(key, clip);
  return clip;
}

}  // namespace eng

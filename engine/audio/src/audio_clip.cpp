/*
 * Finds a sound file for a resource path, reads its format and hands out one shared clip per
 * resource root and path. The two-argument LoadAudioClip does the lookup under a lock and caches
 * failures along with successes, so a bad sound is not read again. The one-argument form builds on
 * it and logs each failure once. Both return a clip object even on failure, so callers test usable
 * rather than the pointer.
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
  // The ending is matched case-sensitively, and every other name is read as Ogg Vorbis. On failure
  // the clip keeps its file name but is not usable.
  clip.usable = EndsWith(file, ".wav") ? ReadWavFormat(*bytes, clip.format, error)
                                       : ReadOggVorbisFormat(*bytes, clip.format, error);
  return clip;
}

std::shared_ptr<AudioClip> LoadAudioClip(const std::string& path, std::string& error) {
  struct Loaded {
    std::shared_ptr<AudioClip> clip;
    std::string error;
  };
  static std::mutex mutex;
  static std::unordered_map<std::string, Loaded> cache;
  std::lock_guard<std::mutex> lock(mutex);
  // Keyed by the file, not the path alone: tests and tools move the resource root.
  const std::string ogg = Resources::FileFor(path, ".ogg");
  const std::string wav = Resources::FileFor(path, ".wav");
  // Root "assets" and path "sound/click" give "assets|sound/click".
  const std::string key = Resources::Root() + "|" + path;
  if (auto it = cache.find(key); it != cache.end()) {
    error = it->second.error;
    return it->second.clip;
  }

  auto clip = std::make_shared<AudioClip>();
  std::string why;
  if (Exists(ogg)) {
    *clip = ReadAudioClipFile(ogg, why);
  } else if (Exists(wav)) {
    *clip = ReadAudioClipFile(wav, why);
  } else {
    why = "no such sound (looked for " + ogg + " and .wav)";
  }
  clip->path = path;
  error.clear();
  // An empty file means neither name existed; otherwise the reason gets the prefix "file: ", which
  // the overload below relies on.
  if (!clip->usable) error = clip->file.empty() ? why : clip->file + ": " + why;
  cache.emplace(key, Loaded{clip, error});
  return clip;
}

std::shared_ptr<AudioClip> LoadAudioClip(const std::string& path) {
  // Said once per clip: the first caller gets the line, the others the same silent clip.
  static std::mutex mutex;
  static std::unordered_map<std::string, bool> reported;
  std::string error;
  std::shared_ptr<AudioClip> clip = LoadAudioClip(path, error);
  if (!clip->usable) {
    std::lock_guard<std::mutex> lock(mutex);
    if (!reported[Resources::Root() + "|" + path]) {
      reported[Resources::Root() + "|" + path] = true;
      // Cuts the prefix off again so the file is not named twice: "a.ogg" has 5 characters, so
      // substr(7) starts after "a.ogg: ".
      Log::Error(LogLine(clip->file.empty() ? path : clip->file, ": audio clip: ",
                         clip->file.empty() ? error : error.substr(clip->file.size() + 2)));
    }
  }
  return clip;
}

}  // namespace eng

#pragma once
// AudioClip: a sound resource. "sound/click" is content/sound/click.ogg, or click.wav when there
// is no .ogg. Loading reads the file's format and length only; a playing device decodes it.
//
// A clip whose file is missing, unreadable, truncated or damaged still loads, as a clip that
// plays nothing: the failure is one error line (for a content field, naming the file, object and
// field that refer to it), and a sound source that holds it stays silent, so one broken sound
// never stops a level from loading.

#include <memory>
#include <string>

#include "engine/audio/clip_format.h"

namespace eng {

struct AudioClip {
  std::string path;     ///< resource path, "sound/click"
  std::string file;     ///< the file the clip was read from, "" when none was found
  ClipFormat format;    ///< rate, channels and frames of the file
  bool usable = false;  ///< false: missing or broken file; plays as silence
  /// Seconds the clip plays for (0 for an unusable clip).
  double length() const { return usable ? format.length() : 0; }
};

/// The clip at a resource path; the same shared clip for the same path. Never null. An
/// unusable clip is one error line the first time it is asked for.
std::shared_ptr<AudioClip> LoadAudioClip(const std::string& path);
/// The same without a line: error says why the clip is unusable ("content/sound/x.ogg:
/// truncated Ogg page at byte 4096"), "" when it is usable. Content fields load through this,
/// so that their line names the file, object and field that refer to the sound.
std::shared_ptr<AudioClip> LoadAudioClip(const std::string& path, std::string& error);

/// Reads one sound file into a clip (used by LoadAudioClip, and by tools and tests on files
/// outside the resource root). On failure the clip is unusable and error says why.
AudioClip ReadAudioClipFile(const std::string& file, std::string& error);

}  // namespace eng

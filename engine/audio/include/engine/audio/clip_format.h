#pragma once
// Reads what the engine needs to know about a sound file without decoding it: its sample rate,
// channel count and length. Portable (no audio library), so the silent device keeps clip
// lengths exactly as the desktop mixer would play them.

#include <cstdint>
#include <string>

namespace eng {

struct ClipFormat {
  int frequency = 0;       ///< sample frames per second
  int channels = 0;        ///< 1 mono, 2 stereo
  int64_t frameCount = 0;  ///< sample frames in the whole clip
  /// Length in seconds.
  double length() const { return frequency > 0 ? static_cast<double>(frameCount) / frequency : 0; }
};

/// A RIFF WAVE file (PCM or IEEE float). On failure returns false and says why in error.
bool ReadWavFormat(const std::string& bytes, ClipFormat& out, std::string& error);

/// An Ogg Vorbis file: rate and channels from the identification header, length from the
/// granule position of the last page (the number of frames decoded by the end of the stream).
bool ReadOggVorbisFormat(const std::string& bytes, ClipFormat& out, std::string& error);

}  // namespace eng

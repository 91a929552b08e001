/*
 * Reads rate, channels and frame count from the raw bytes of a WAV or Ogg Vorbis file, without
 * decoding samples. The WAV reader walks the chunks until it reaches the data and divides its size
 * by the size of a frame. The Ogg reader takes rate and channels from the first packet, then
 * checks every page and uses the last known granule position as the length. On failure out may
 * already be partly filled, so only a true result makes it valid.
 */
#include "engine/audio/clip_format.h"

#include <array>
#include <cstring>

namespace eng {
namespace {

// Little-endian: bytes 44 AC 00 00 give 0xAC44, which is 44100. The cast to unsigned char stops
// bytes above 0x7F from being sign-extended into the higher bits. There is no bounds check;
// callers make sure the bytes exist.
uint32_t ReadU32(const std::string& b, size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

uint16_t ReadU16(const std::string& b, size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) |
                               static_cast<unsigned char>(b[at + 1]) << 8);
}

uint64_t ReadU64(const std::string& b, size_t at) {
  return static_cast<uint64_t>(ReadU32(b, at)) | static_cast<uint64_t>(ReadU32(b, at + 4)) << 32;
}

constexpr size_t kOggPageHeader = 27;  // up to and including the segment count
constexpr unsigned char kOggEndOfStream = 0x04;

// The page checksum of the Ogg format: CRC-32 with polynomial 0x04c11db7, not reflected, over
// the page with its own checksum field taken as zero.
uint32_t OggPageCrc(const std::string& b, size_t at, size_t size) {
  // Built once, on the first call. Entry i is the effect of eight single-bit steps on byte i, so
  // the loop below needs one lookup per byte.
  static const auto table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t r = i << 24;
      for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04c11db7u : r << 1;
      t[i] = r;
    }
    return t;
  }();
  uint32_t crc = 0;
  for (size_t i = 0; i < size; ++i) {
    // Bytes 22 to 25 hold the stored checksum, which was computed with zeros in their place.
    unsigned char byte = (i >= 22 && i < 26) ? 0 : static_cast<unsigned char>(b[at + i]);
    crc = (crc << 8) ^ table[((crc >> 24) ^ byte) & 0xff];
  }
  return crc;
}

// Walks every page from the start: each must be whole and carry its checksum, the last one
// must end the stream, and nothing may follow it. Sets the final granule position (frames).
bool CheckOggPages(const std::string& b, int64_t& frames, std::string& error) {
  size_t at = 0;
  bool ended = false;
  // -1 stands for no position seen yet.
  frames = -1;
  while (at < b.size()) {
    std::string where = "at byte " + std::to_string(at);
    // Tested at the top of the loop, so even one stray byte after the ending page is refused.
    if (ended) {
      error = "data after the end of the Ogg stream, " + where;
      return false;
    }
    // The length test comes first, so the header bytes read here and below are in range. The byte
    // after "OggS" is the format version, which must be 0.
    if (b.size() - at < kOggPageHeader || b.compare(at, 4, "OggS") != 0 || b[at + 4] != 0) {
      error = "not an Ogg page " + where + " (truncated or damaged file)";
      return false;
    }
    size_t segments = static_cast<unsigned char>(b[at + 26]);
    if (b.size() - at < kOggPageHeader + segments) {
      error = "truncated Ogg page " + where;
      return false;
    }
    // A page is its header, a table of segment sizes, then the segments. Two segments of 255 and
    // 10 bytes give 27 + 2 + 265 = 294. The table is checked to be present before it is summed,
    // and the whole page before its checksum is taken.
    size_t size = kOggPageHeader + segments;
    for (size_t i = 0; i < segments; ++i) size += static_cast<unsigned char>(b[at + 27 + i]);
    if (b.size() - at < size) {
      error = "truncated Ogg page " + where;
      return false;
    }
    if (OggPageCrc(b, at, size) != ReadU32(b, at + 22)) {
      error = "damaged Ogg page " + where + " (checksum mismatch)";
      return false;
    }
    uint64_t granule = ReadU64(b, at + 6);
    // All ones means no packet ends on this page, so the earlier position stands.
    if (granule != ~uint64_t{0}) frames = static_cast<int64_t>(granule);
    ended = (static_cast<unsigned char>(b[at + 5]) & kOggEndOfStream) != 0;
    at += size;
  }
  if (!ended) {
    error = "the Ogg stream stops before its end (truncated file)";
    return false;
  }
  return true;
}

}  // namespace

bool ReadWavFormat(const std::string& bytes, ClipFormat& out, std::string& error) {
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
    error = "not a RIFF WAVE file";
    return false;
  }
  int bitsPerSample = 0;
  bool haveFormat = false;
  size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const std::string id = bytes.substr(at, 4);
    const uint32_t size = ReadU32(bytes, at + 4);
    const size_t body = at + 8;
    if (id == "fmt ") {
      // Only the first 16 bytes are needed; longer chunks are accepted and their extra bytes
      // skipped. A short one leaves the loop for the error at the end.
      if (size < 16 || body + 16 > bytes.size()) break;
      const uint16_t encoding = ReadU16(bytes, body);
      // 1 PCM, 3 IEEE float, 0xFFFE extensible (its sub-format is one of the two).
      if (encoding != 1 && encoding != 3 && encoding != 0xFFFE) {
        error = "unsupported WAVE encoding " + std::to_string(encoding);
        return false;
      }
      out.channels = ReadU16(bytes, body + 2);
      // A rate too large for an int turns negative here and is refused when the data chunk is
      // reached.
      out.frequency = static_cast<int>(ReadU32(bytes, body + 4));
      bitsPerSample = ReadU16(bytes, body + 14);
      haveFormat = true;
    } else if (id == "data") {
      // The format must come first, since the frame size is worked out from it. Whole, non-zero
      // bytes per sample also keep the division below from being by zero.
      if (!haveFormat || out.channels <= 0 || out.frequency <= 0 || bitsPerSample % 8 != 0 ||
          bitsPerSample == 0) {
        error = "WAVE data before a usable format chunk";
        return false;
      }
      const size_t available = bytes.size() - body;
      // The declared size must be fully present; a shorter file is refused instead of being given
      // a shorter length.
      if (size > available) {
        error = "truncated WAVE data: " + std::to_string(available) + " of " +
                std::to_string(size) + " bytes";
        return false;
      }
      const size_t dataSize = size;
      const size_t frameBytes = static_cast<size_t>(out.channels) * (bitsPerSample / 8);
      // Stereo at 16 bits takes 4 bytes per frame, so 176400 bytes are 44100 frames. A partial
      // frame at the end is dropped.
      out.frameCount = static_cast<int64_t>(dataSize / frameBytes);
      return true;
    }
    // A chunk of 5 bytes is followed by one pad byte, so the next header is 6 bytes on. Unknown
    // chunks are passed over this way too.
    at = body + size + (size & 1);  // chunks are padded to an even size
  }
  error = "WAVE file without format and data chunks";
  return false;
}

bool ReadOggVorbisFormat(const std::string& bytes, ClipFormat& out, std::string& error) {
  if (bytes.size() < kOggPageHeader || bytes.compare(0, 4, "OggS") != 0) {
    error = "not an Ogg file";
    return false;
  }
  // The first page carries only the identification header: 0x01 "vorbis", version (4 bytes),
  // channels (1), sample rate (4).
  const size_t segments = static_cast<unsigned char>(bytes[26]);
  const size_t packet = kOggPageHeader + segments;
  // The fields used end at packet + 15, so 16 bytes must be there before any is read. Type, name
  // and version take 1 + 6 + 4 bytes, which puts channels at 11 and the rate at 12.
  if (packet + 16 > bytes.size() || bytes[packet] != 1 ||
      bytes.compare(packet + 1, 6, "vorbis") != 0) {
    error = "Ogg stream is not Vorbis";
    return false;
  }
  out.channels = static_cast<unsigned char>(bytes[packet + 11]);
  out.frequency = static_cast<int>(ReadU32(bytes, packet + 12));
  if (out.channels <= 0 || out.frequency <= 0) {
    error = "Vorbis header without channels or rate";
    return false;
  }
  int64_t frames = -1;
  // Runs after the header checks, so a stream of another codec is reported as such and not by its
  // page errors.
  if (!CheckOggPages(bytes, frames, error)) return false;
  // Still negative when no page carried a usable position, which leaves the length unknown.
  if (frames < 0) {
    error = "Ogg stream without a final page";
    return false;
  }
  out.frameCount = frames;
  return true;
}

}  // namespace eng

#include "engine/audio/clip_format.h"

#include <cstring>

namespace eng {
namespace {

// Little-endian, whatever the machine's own order. The cast to unsigned char keeps bytes of 0x80
// and above from sign-extending into the higher bits. Callers must have checked that at + 3 is
// inside the string.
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
      if (size < 16 || body + 16 > bytes.size()) break;
      const uint16_t encoding = ReadU16(bytes, body);
      // 1 PCM, 3 IEEE float, 0xFFFE extensible (its sub-format is one of the two).
      if (encoding != 1 && encoding != 3 && encoding != 0xFFFE) {
        error = "unsupported WAVE encoding " + std::to_string(encoding);
        return false;
      }
      out.channels = ReadU16(bytes, body + 2);
      out.frequency = static_cast<int>(ReadU32(bytes, body + 4));
      bitsPerSample = ReadU16(bytes, body + 14);
      haveFormat = true;
    } else if (id == "data") {
      if (!haveFormat || out.channels <= 0 || out.frequency <= 0 || bitsPerSample % 8 != 0 ||
          bitsPerSample == 0) {
        error = "WAVE data before a usable format chunk";
        return false;
      }
      // A truncated file plays what it holds.
      const size_t available = bytes.size() - body;
      const size_t dataSize = size < available ? size : available;
      const size_t frameBytes = static_cast<size_t>(out.channels) * (bitsPerSample / 8);
      out.frameCount = static_cast<int64_t>(dataSize / frameBytes);
      return true;
    }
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
  // The last page that ends a packet holds the final granule position; pages whose granule is
  // all ones end no packet and are skipped.
  for (size_t at = bytes.size() - kOggPageHeader + 1; at-- > 0;) {
    if (bytes.compare(at, 4, "OggS") != 0 || bytes[at + 4] != 0) continue;
    const uint64_t granule = ReadU64(bytes, at + 6);
    if (granule == ~uint64_t{0}) continue;
    out.frameCount = static_cast<int64_t>(granule);
    return true;
  }
  error = "Ogg stream without a final page";
  return false;
}

}  // namespace eng

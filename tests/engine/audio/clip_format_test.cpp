/*
 * Checks that WAV and Ogg Vorbis data give the right rate, channel count and length, and that
 * damaged or unsupported data is refused with an error text. Fixture files go through
 * ReadAudioClipFile, while bytes held in strings go straight to ReadWavFormat or
 * ReadOggVorbisFormat. The WAV bytes are a built header plus silence; the damaged Ogg bytes are
 * cut, extended or altered copies of a fixture.
 */
#include "engine/audio/clip_format.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/audio/audio_clip.h"

namespace eng {
namespace {

std::string Fixture(const std::string& name) {
  return std::string(TL_TEST_DATA) + "/" + name;
}

TEST(ClipFormat, ReadsTheLengthOfOurWavAndOgg) {
  struct Case {
    const char* file;
    double seconds;
  };
  for (const Case& c : {Case{"tone_500ms.wav", 0.5}, Case{"tone_1250ms.ogg", 1.25}}) {
    SCOPED_TRACE(c.file);
    std::string error;
    AudioClip clip = ReadAudioClipFile(Fixture(c.file), error);
    ASSERT_TRUE(clip.usable) << error;
    EXPECT_EQ(clip.format.frequency, 22050);
    EXPECT_EQ(clip.format.channels, 1);
    // The tolerance is one sample frame, since a length is a whole number of frames: 1.25 s at
    // 22050 Hz would be 27562.5 of them.
    EXPECT_NEAR(clip.length(), c.seconds, 1.0 / 22050);
  }
}

// Builds only the 44 header bytes; the caller appends the samples. dataBytes is what the header
// claims, so a test can claim more than it supplies.
std::string WavHeader(uint16_t encoding, uint16_t channels, uint32_t rate, uint16_t bits,
                      uint32_t dataBytes) {
  // RIFF numbers are little-endian, so the low byte goes first: 16000 (0x3E80) becomes 80 3E 00
  // 00.
  auto u32 = [](uint32_t v) {
    return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 24)};
  };
  auto u16 = [](uint16_t v) {
    return std::string{static_cast<char>(v), static_cast<char>(v >> 8)};
  };
  const uint16_t frame = static_cast<uint16_t>(channels * bits / 8);
  // The RIFF size leaves out its own tag and size field, 8 bytes, hence 44 - 8 = 36 plus the data.
  return "RIFF" + u32(36 + dataBytes) + "WAVE" + "fmt " + u32(16) + u16(encoding) + u16(channels) +
         u32(rate) + u32(rate * frame) + u16(frame) + u16(bits) + "data" + u32(dataBytes);
}

TEST(ClipFormat, WavLengthComesFromTheDataChunk) {
  // Stereo 16-bit at 8000 Hz: 4 bytes a frame; 16000 bytes are 4000 frames, half a second.
  std::string wav = WavHeader(1, 2, 8000, 16, 16000) + std::string(16000, '\0');
  ClipFormat f;
  std::string error;
  ASSERT_TRUE(ReadWavFormat(wav, f, error)) << error;
  EXPECT_EQ(f.frameCount, 4000);
  EXPECT_DOUBLE_EQ(f.length(), 0.5);
}

// A damaged sound is refused with the reason, so it is one line and silence rather than noise
// or a decoder fault mid-level.
TEST(ClipFormat, TruncatedOrPaddedFilesAreRefused) {
  std::ifstream in(Fixture("tone_1250ms.ogg"), std::ios::binary);
  std::string ogg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Keeps the cuts below meaningful: size() - 100 must not wrap around, and the 58-byte prefix
  // must be shorter than the file.
  ASSERT_GT(ogg.size(), 200u);
  std::string flipped = ogg;
  // One changed bit leaves the size and layout as they were, so only a check on the page's content
  // can notice it.
  flipped[ogg.size() / 2] = static_cast<char>(flipped[ogg.size() / 2] ^ 0x20);
  std::string wav = WavHeader(1, 2, 8000, 16, 16000) + std::string(16000, '\0');
  struct Case {
    const char* what;
    std::string bytes;
    bool ogg;
    const char* error;  // its start
  };
  // The cut WAV still claims 16000 bytes but holds 8000. The 58 bytes are exactly the first Ogg
  // page, a 28-byte page header and the 30-byte Vorbis identification packet, so each page present
  // is whole and only the missing end gives the cut away.
  for (const Case& c : {
           Case{"wav cut short", wav.substr(0, wav.size() - 8000), false,
                "truncated WAVE data: 8000 of 16000 bytes"},
           Case{"ogg cut short", ogg.substr(0, ogg.size() - 100), true, "truncated Ogg page"},
           Case{"ogg cut after its first page", ogg.substr(0, 58), true,
                "the Ogg stream stops before its end"},
           Case{"garbage after the ogg", ogg + "garbage", true,
                "data after the end of the Ogg stream"},
           Case{"a damaged ogg page", flipped, true, "damaged Ogg page"},
       }) {
    SCOPED_TRACE(c.what);
    ClipFormat f;
    std::string error;
    const bool ok =
        c.ogg ? ReadOggVorbisFormat(c.bytes, f, error) : ReadWavFormat(c.bytes, f, error);
    EXPECT_FALSE(ok);
    // rfind from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
  }
}

TEST(ClipFormat, RejectsWhatItCannotPlay) {
  struct Case {
    const char* what;
    std::string bytes;
    bool ogg;
  };
  // Strings with embedded zero bytes are built with an explicit length, because a plain literal
  // would end at the first zero.
  const Case cases[] = {
      {"empty wav", "", false},
      {"not riff", "OggS0000000000000000000000000000", false},
      {"compressed wav", WavHeader(2, 1, 22050, 4, 100) + std::string(100, '\0'), false},
      {"data before format", std::string("RIFF\x10\0\0\0WAVEdata\0\0\0\0", 20), false},
      {"empty ogg", "", true},
      {"not ogg", WavHeader(1, 1, 22050, 16, 0), true},
      {"ogg but not vorbis",
       std::string("OggS\0\x02", 6) + std::string(20, '\0') + std::string("\x01\x1e", 2) +
           std::string("\x01Opus!") + std::string(30, '\0'),
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClipFormat f;
    std::string error;
    const bool ok =
        c.ogg ? ReadOggVorbisFormat(c.bytes, f, error) : ReadWavFormat(c.bytes, f, error);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
}  // namespace eng

#pragma once
// The byte stream of a room link: whole numbers as varints (signed ones zig-zagged), read back
// with every length checked, so a short or damaged stream is an error, never a read past its end.

#include <cstdint>
#include <string>
#include <vector>

class RoomByteWriter {
 public:
  void Byte(uint8_t b) { bytes_.push_back(b); }
  void Unsigned(uint64_t v);
  void Signed(int64_t v) {
    Unsigned((static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63));
  }
  const std::vector<uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

class RoomByteReader {
 public:
  explicit RoomByteReader(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
  /// Each returns false once the stream is short or a varint runs past ten bytes.
  bool Byte(uint8_t& out);
  bool Unsigned(uint64_t& out);
  bool Signed(int64_t& out);
  bool AtEnd() const { return at_ == bytes_.size(); }

 private:
  const std::vector<uint8_t>& bytes_;
  size_t at_ = 0;
};

/// RFC 4648's URL-safe alphabet without padding.
std::string Base64UrlEncode(const std::vector<uint8_t>& bytes);
/// False on any character outside the alphabet or a length no encoding has.
bool Base64UrlDecode(const std::string& text, std::vector<uint8_t>& out);

/// Raw deflate (no zlib header: the link's own version byte says what follows).
std::vector<uint8_t> Deflate(const std::vector<uint8_t>& bytes);
/// False when the stream is not whole, not deflate, or inflates past limit bytes.
bool Inflate(const std::vector<uint8_t>& bytes, size_t limit, std::vector<uint8_t>& out);

/*
 * Packs integers into varint bytes, seven bits to a byte with the low bits first, and turns byte
 * vectors into URL-safe base64 text and back. Reader calls advance one shared position and report
 * failure through their return value, so values must be asked for in the order they were written.
 */
#include "ui/editor/room/room_bytes.h"

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

int Sextet(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '-') return 62;
  if (c == '_') return 63;
  return -1;
}

}  // namespace

void RoomByteWriter::Unsigned(uint64_t v) {
  while (v >= 0x80) {
    // The cast keeps the low eight bits and 0x80 marks that more follow: 300 goes out as 0xAC,
    // 0x02.
    bytes_.push_back(static_cast<uint8_t>(v | 0x80));
    v >>= 7;
  }
  bytes_.push_back(static_cast<uint8_t>(v));
}

bool RoomByteReader::Byte(uint8_t& out) {
  if (at_ >= bytes_.size()) return false;
  out = bytes_[at_++];
  return true;
}

bool RoomByteReader::Unsigned(uint64_t& out) {
  out = 0;
  for (int shift = 0; shift < 70; shift += 7) {
    uint8_t b;
    if (!Byte(b)) return false;
    out |= static_cast<uint64_t>(b & 0x7f) << shift;
    if (!(b & 0x80)) return true;
  }
  return false;
}

bool RoomByteReader::Signed(int64_t& out) {
  uint64_t v;
  if (!Unsigned(v)) return false;
  // Bit 0 holds the sign: 3 becomes 1 ^ -1, which is -2.
  out = static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1);
  return true;
}

std::string Base64UrlEncode(const std::vector<uint8_t>& bytes) {
  std::string out;
  uint32_t buffer = 0;
  int bits = 0;
  for (uint8_t b : bytes) {
    buffer = (buffer << 8) | b;
    bits += 8;
    while (bits >= 6) {
      bits -= 6;
      out += kAlphabet[(buffer >> bits) & 63];
    }
  }
  if (bits > 0) out += kAlphabet[(buffer << (6 - bits)) & 63];
  return out;
}

bool Base64UrlDecode(const std::string& text, std::vector<uint8_t>& out) {
  // Four characters make three bytes; a single one left over carries six bits, too few for a byte.
  if (text.size() % 4 == 1) return false;
  out.clear();
  uint32_t buffer = 0;
  int bits = 0;
  for (char c : text) {
    const int v = Sextet(c);
    if (v < 0) return false;
    buffer = (buffer << 6) | static_cast<uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<uint8_t>(buffer >> bits));
    }
  }
  // The last character's spare bits are zero in every encoding; anything else is not one.
  return (buffer & ((1u << bits) - 1)) == 0;
}

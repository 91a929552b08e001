// Deflate and inflate through zlib, in a file of its own so that zlib's header and its macros
// stay out of the sources compiled together with it.

#include <zlib.h>

#include "ui/editor/room/room_bytes.h"

std::vector<uint8_t> Deflate(const std::vector<uint8_t>& bytes) {
  z_stream z{};
  deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
  std::vector<uint8_t> out(deflateBound(&z, bytes.size()));
  z.next_in = const_cast<Bytef*>(bytes.data());
  z.avail_in = static_cast<uInt>(bytes.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

bool Inflate(const std::vector<uint8_t>& bytes, size_t limit, std::vector<uint8_t>& out) {
  z_stream z{};
  if (inflateInit2(&z, -15) != Z_OK) return false;
  out.assign(limit + 1, 0);
  z.next_in = const_cast<Bytef*>(bytes.data());
  z.avail_in = static_cast<uInt>(bytes.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  const int result = inflate(&z, Z_FINISH);
  // Whole means the stream ended, all its bytes were used, and it fit in the limit.
  const bool whole = result == Z_STREAM_END && z.avail_in == 0 && z.total_out <= limit;
  out.resize(whole ? z.total_out : 0);
  inflateEnd(&z);
  return whole;
}

#pragma once
// RectOffset: margins inside a rectangle, in its units. In content: [left, right, top, bottom].

#include "engine/prefab/field_codec.h"

namespace eng {

struct RectOffset {
  float left = 0;    ///< canvas units
  float right = 0;   ///< canvas units
  float top = 0;     ///< canvas units
  float bottom = 0;  ///< canvas units
  constexpr bool operator==(const RectOffset&) const = default;
};

template <>
struct FieldCodec<RectOffset> {
  static bool Read(const Json& j, RectOffset& out, ReadContext& ctx) {
    float v[4] = {0, 0, 0, 0};
    if (!detail::ReadFloats(j, v, 4, 4, ctx, "[left, right, top, bottom]")) return false;
    out = {v[0], v[1], v[2], v[3]};
    return true;
  }
  static Json Write(const RectOffset& o, const WriteContext&) {
    return Json::array({o.left, o.right, o.top, o.bottom});
  }
  static void Copy(const RectOffset& from, RectOffset& to, CloneContext&) { to = from; }
};

}  // namespace eng

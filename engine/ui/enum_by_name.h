#pragma once
// Field codecs for the interface's enums: read by name (or number), written by name. A type
// opts in with its table of names:
//   template <> struct EnumNames<Canvas::RenderMode> {
//     static constexpr std::pair<const char*, Canvas::RenderMode> kNames[] = {...};
//   };
//   template <> struct FieldCodec<Canvas::RenderMode> : EnumByName<Canvas::RenderMode> {};

#include <iterator>
#include <utility>

#include "engine/render/enum_field_codec.h"

namespace eng {

template <class E>
struct EnumNames;

template <class E>
struct EnumByName {
  using Codec = NamedEnumCodec<E, std::size(EnumNames<E>::kNames)>;
  static bool Read(const Json& j, E& out, ReadContext& ctx) {
    return Codec::Read(j, out, ctx, EnumNames<E>::kNames);
  }
  static Json Write(const E& v, const WriteContext&) {
    return Codec::Write(v, EnumNames<E>::kNames);
  }
  static void Copy(const E& from, E& to, CloneContext&) { to = from; }
};

}  // namespace eng

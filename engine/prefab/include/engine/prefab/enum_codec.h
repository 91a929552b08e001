#pragma once
// Enums in content: read by name (or by number), written by name. One reader and one writer
// serve both ways of declaring an enum field: a type with a table of names that opts in for
// every field of that type,
//   template <> struct EnumNames<Canvas::RenderMode> {
//     static constexpr std::pair<const char*, Canvas::RenderMode> kNames[] = {...};
//   };
//   template <> struct FieldCodec<Canvas::RenderMode> : EnumByName<Canvas::RenderMode> {};
// and a single field that lists its names where it is reflected (Fields::Enum).

#include <iterator>
#include <string>
#include <utility>

#include "engine/prefab/field_codec.h"

namespace eng {

/// Reads j into out from a table of (name, value) pairs (any range of pairs whose first is
/// a name); a number is taken as the value itself.
template <class E, class Names>
bool ReadEnumByName(const Json& j, E& out, ReadContext& ctx, const Names& names) {
  if (j.is_number_integer()) {
    int number = 0;
    if (!detail::ReadInteger(j, number, ctx)) return false;
    out = static_cast<E>(number);
    return true;
  }
  if (j.is_string()) {
    const std::string& text = j.get_ref<const std::string&>();
    for (auto& [name, value] : names) {
      if (text == name) {
        out = value;
        return true;
      }
    }
  }
  std::string expected;
  for (auto& entry : names) expected += (expected.empty() ? "" : ", ") + std::string(entry.first);
  return ctx.Fail("expected one of " + expected);
}

/// The name of v in the table, or its number when the table does not name it.
template <class E, class Names>
Json WriteEnumByName(E v, const Names& names) {
  for (auto& [name, value] : names) {
    if (value == v) return Json(name);
  }
  return Json(static_cast<int>(v));
}

/// Specialise with a static constexpr kNames table of (const char*, E) pairs.
template <class E>
struct EnumNames;

template <class E>
struct EnumByName {
  static bool Read(const Json& j, E& out, ReadContext& ctx) {
    return ReadEnumByName(j, out, ctx, EnumNames<E>::kNames);
  }
  static Json Write(const E& v, const WriteContext&) {
    return WriteEnumByName(v, EnumNames<E>::kNames);
  }
  static void Copy(const E& from, E& to, CloneContext&) { to = from; }
};

}  // namespace eng

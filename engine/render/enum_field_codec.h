/*
 * Reads enum fields from JSON by name or integer and writes them back by name. NamedEnumCodec does
 * the work over a table of name and value pairs; each FieldCodec specialization holds the table
 * for its enum and forwards to it.
 */
#pragma once
// Field codecs of the render module's enums: read by name or number, written by name.

#include <string>
#include <utility>

#include "engine/prefab/field_codec.h"
#include "engine/render/camera_clear_flags.h"
#include "engine/render/sprite_material.h"

namespace eng {

// N must equal the table's length, since Names is a reference to an array of exactly that size.
template <class E, size_t N>
struct NamedEnumCodec {
  using Names = std::pair<const char*, E>[N];
  static bool Read(const Json& j, E& out, ReadContext& ctx, const Names& names) {
    if (j.is_number_integer()) {
      out = static_cast<E>(j.get<int>());
      return true;
    }
    if (j.is_string()) {
      for (auto& [name, value] : names) {
        if (j.get<std::string>() == name) {
          out = value;
          return true;
        }
      }
    }
    // Reached by an unknown name and by any other JSON type, 1.0 included, with out left
    // unchanged. For the clear flags the message reads "expected one of SolidColor, Nothing".
    std::string expected;
    for (auto& entry : names) expected += (expected.empty() ? "" : ", ") + std::string(entry.first);
    return ctx.Fail("expected one of " + expected);
  }
  static Json Write(E v, const Names& names) {
    for (auto& [name, value] : names) {
      if (value == v) return Json(name);
    }
    // A value without a name is written as its number, which Read takes back.
    return Json(static_cast<int>(v));
  }
};

template <>
struct FieldCodec<CameraClearFlags> {
  // A new enumerator needs an entry here, and the 2 raised both here and in Codec.
  static constexpr std::pair<const char*, CameraClearFlags> kNames[2] = {
      {"SolidColor", CameraClearFlags::SolidColor}, {"Nothing", CameraClearFlags::Nothing}};
  using Codec = NamedEnumCodec<CameraClearFlags, 2>;
  static bool Read(const Json& j, CameraClearFlags& out, ReadContext& ctx) {
    return Codec::Read(j, out, ctx, kNames);
  }
  static Json Write(const CameraClearFlags& v, const WriteContext&) {
    return Codec::Write(v, kNames);
  }
  static void Copy(const CameraClearFlags& from, CameraClearFlags& to, CloneContext&) { to = from; }
};

template <>
struct FieldCodec<SpriteMaterial> {
  // These strings are the spelling stored in files, matched exactly and case-sensitively, so
  // renaming one makes Read reject data that uses the old name.
  static constexpr std::pair<const char*, SpriteMaterial> kNames[2] = {
      {"Normal", SpriteMaterial::Normal}, {"Outline", SpriteMaterial::Outline}};
  using Codec = NamedEnumCodec<SpriteMaterial, 2>;
  static bool Read(const Json& j, SpriteMaterial& out, ReadContext& ctx) {
    return Codec::Read(j, out, ctx, kNames);
  }
  static Json Write(const SpriteMaterial& v, const WriteContext&) {
    return Codec::Write(v, kNames);
  }
  static void Copy(const SpriteMaterial& from, SpriteMaterial& to, CloneContext&) { to = from; }
};

}  // namespace eng

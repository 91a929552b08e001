#pragma once
// Ease fields in content: by name ("OutBack"), so any component can have an Ease field.

#include <string>

#include "engine/prefab/field_codec.h"
#include "engine/tween/ease.h"

namespace eng {

template <>
struct FieldCodec<Ease> {
  static bool Read(const Json& j, Ease& out, ReadContext& ctx) {
    if (j.is_string()) {
      for (auto& [name, ease] : kEaseNames) {
        if (j.get<std::string>() == name) {
          out = ease;
          return true;
        }
      }
    }
    return ctx.Fail("expected the name of an ease (Linear, OutQuad, InOutBack, ...)");
  }
  static Json Write(const Ease& ease, const WriteContext&) {
    for (auto& [name, e] : kEaseNames) {
      if (e == ease) return name;
    }
    return "OutQuad";
  }
  static void Copy(const Ease& from, Ease& to, CloneContext&) { to = from; }
};

}  // namespace eng

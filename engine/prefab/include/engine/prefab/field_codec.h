#pragma once
// FieldCodec<T>: how one field type is read from JSON, written back and copied by a clone.
// Modules add their own field types by specialising FieldCodec in namespace eng.
//
//   numbers, bools, strings     plain JSON values
//   enums                       by name (declared with Fields::Enum) or by number
//   Vec2 / Vec3 / Color / Quat  arrays [x, y(, z)], [r, g, b(, a)], Euler degrees [x, y, z]
//   std::vector<T>              arrays; null entries read as empty references
//   Ref<GameObject>, Ref<C>     a path from the template root ("Trap/Saw", "." the root), or
//                               null; a component reference takes that object's first C
//   Asset<T>                    a resource path string, loaded through AssetLoaders

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/prefab/asset.h"
#include "engine/prefab/field_context.h"
#include "engine/scene/game_object.h"

namespace eng {

using Json = nlohmann::json;

template <class T, class Enable = void>
struct FieldCodec;  // unspecialised: a compile error names the type that lacks a codec

namespace detail {
/// The shortest decimal that reads back as the same float, as a double, so that written
/// content shows 0.1 rather than 0.10000000149011612.
inline double ShortestDouble(float v) {
  if (!std::isfinite(v)) return static_cast<double>(v);
  char text[32];
  for (int precision = 6; precision < 9; ++precision) {
    std::snprintf(text, sizeof text, "%.*g", precision, static_cast<double>(v));
    if (std::strtof(text, nullptr) == v) return std::strtod(text, nullptr);
  }
  return static_cast<double>(v);
}

/// Euler degrees as content shows them: rounded to 1e-4 degrees (the float round trip through
/// a quaternion leaves noise below that), each in [0, 360).
inline Json EulerJson(const Quat& q) {
  Vec3 e = q.ToEuler();
  auto clean = [](float degrees) {
    float r = std::round(degrees * 1e4f) / 1e4f;
    if (r >= 360.0f) r -= 360.0f;
    if (r == 0.0f) r = 0.0f;  // no "-0" in content
    return ShortestDouble(r);
  };
  return Json::array({clean(e.x), clean(e.y), clean(e.z)});
}
}  // namespace detail

namespace detail {
/// A JSON number as a float, refused when it is not finite (1e999 parses as infinity) or lies
/// beyond what a float holds (1e39): such values only ever reach the game as garbage.
inline bool ReadFloat(const Json& j, float& out, ReadContext& ctx) {
  if (!j.is_number()) return ctx.Fail("expected a number");
  double d = j.get<double>();
  if (!std::isfinite(d)) return ctx.Fail("expected a finite number");
  if (std::fabs(d) > static_cast<double>(FLT_MAX)) {
    return ctx.Fail("number out of the float range (magnitude above 3.4e38)");
  }
  out = static_cast<float>(d);
  return true;
}

/// A JSON number as an integer of type T, refused unless it is whole and T can hold it.
template <class T>
bool ReadInteger(const Json& j, T& out, ReadContext& ctx) {
  if (!j.is_number()) return ctx.Fail("expected a number");
  using Limits = std::numeric_limits<T>;
  auto outOfRange = [&] {
    return ctx.Fail("expected a whole number from " + std::to_string(Limits::min()) + " to " +
                    std::to_string(Limits::max()));
  };
  if (j.is_number_unsigned()) {
    auto v = j.get<std::uint64_t>();
    if (v > static_cast<std::uint64_t>(Limits::max())) return outOfRange();
    out = static_cast<T>(v);
    return true;
  }
  if (j.is_number_integer()) {
    auto v = j.get<std::int64_t>();
    if constexpr (std::is_unsigned_v<T>) {
      if (v < 0 || static_cast<std::uint64_t>(v) > static_cast<std::uint64_t>(Limits::max())) {
        return outOfRange();
      }
    } else {
      if (v < static_cast<std::int64_t>(Limits::min()) ||
          v > static_cast<std::int64_t>(Limits::max())) {
        return outOfRange();
      }
    }
    out = static_cast<T>(v);
    return true;
  }
  double d = j.get<double>();
  if (!std::isfinite(d) || d != std::floor(d)) return ctx.Fail("expected a whole number");
  // Compared as doubles: both limits of every integer type up to 64 bits are exact there or
  // round outward, so nothing that passes can overflow the cast.
  if (d < static_cast<double>(Limits::min()) || d >= static_cast<double>(Limits::max()) + 1.0) {
    return outOfRange();
  }
  out = static_cast<T>(d);
  return true;
}
}  // namespace detail

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
  static bool Read(const Json& j, T& out, ReadContext& ctx) {
    if constexpr (std::is_integral_v<T>) {
      return detail::ReadInteger(j, out, ctx);
    } else if constexpr (std::is_same_v<T, float>) {
      return detail::ReadFloat(j, out, ctx);
    } else {
      if (!j.is_number()) return ctx.Fail("expected a number");
      double d = j.get<double>();
      if (!std::isfinite(d)) return ctx.Fail("expected a finite number");
      out = static_cast<T>(d);
      return true;
    }
  }
  static Json Write(const T& v, const WriteContext&) {
    if constexpr (std::is_same_v<T, float>) {
      return detail::ShortestDouble(v);
    } else {
      return v;
    }
  }
  static void Copy(const T& from, T& to, CloneContext&) { to = from; }
};

template <>
struct FieldCodec<bool> {
  static bool Read(const Json& j, bool& out, ReadContext& ctx) {
    if (!j.is_boolean()) return ctx.Fail("expected true or false");
    out = j.get<bool>();
    return true;
  }
  static Json Write(const bool& v, const WriteContext&) { return v; }
  static void Copy(const bool& from, bool& to, CloneContext&) { to = from; }
};

template <>
struct FieldCodec<std::string> {
  static bool Read(const Json& j, std::string& out, ReadContext& ctx) {
    if (!j.is_string()) return ctx.Fail("expected a string");
    out = j.get<std::string>();
    return true;
  }
  static Json Write(const std::string& v, const WriteContext&) { return v; }
  static void Copy(const std::string& from, std::string& to, CloneContext&) { to = from; }
};

namespace detail {
inline bool ReadFloats(const Json& j, float* out, size_t minCount, size_t maxCount,
                       ReadContext& ctx, const char* what) {
  if (!j.is_array() || j.size() < minCount || j.size() > maxCount) {
    return ctx.Fail(std::string("expected ") + what);
  }
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) return ctx.Fail(std::string("expected ") + what);
    if (!ReadFloat(j[i], out[i], ctx)) return false;
  }
  return true;
}
}  // namespace detail

template <>
struct FieldCodec<Vec2> {
  static bool Read(const Json& j, Vec2& out, ReadContext& ctx) {
    float v[2] = {0, 0};
    if (!detail::ReadFloats(j, v, 2, 2, ctx, "[x, y]")) return false;
    out = {v[0], v[1]};
    return true;
  }
  static Json Write(const Vec2& v, const WriteContext&) {
    return Json::array({detail::ShortestDouble(v.x), detail::ShortestDouble(v.y)});
  }
  static void Copy(const Vec2& from, Vec2& to, CloneContext&) { to = from; }
};

template <>
struct FieldCodec<Vec3> {
  static bool Read(const Json& j, Vec3& out, ReadContext& ctx) {
    float v[3] = {0, 0, 0};
    if (!detail::ReadFloats(j, v, 2, 3, ctx, "[x, y] or [x, y, z]")) return false;
    out = {v[0], v[1], v[2]};
    return true;
  }
  static Json Write(const Vec3& v, const WriteContext&) {
    return Json::array(
        {detail::ShortestDouble(v.x), detail::ShortestDouble(v.y), detail::ShortestDouble(v.z)});
  }
  static void Copy(const Vec3& from, Vec3& to, CloneContext&) { to = from; }
};

template <>
struct FieldCodec<Color> {
  static bool Read(const Json& j, Color& out, ReadContext& ctx) {
    if (j.is_string()) {
      // "#rrggbb" or "#rrggbbaa"
      std::string s = j.get<std::string>();
      if ((s.size() != 7 && s.size() != 9) || s[0] != '#') {
        return ctx.Fail("expected #rrggbb, #rrggbbaa or [r, g, b, a]");
      }
      float c[4] = {1, 1, 1, 1};
      for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
        char* end = nullptr;
        std::string byte = s.substr(1 + i * 2, 2);
        long v = std::strtol(byte.c_str(), &end, 16);
        if (*end != '\0') return ctx.Fail("expected #rrggbb, #rrggbbaa or [r, g, b, a]");
        c[i] = static_cast<float>(v) / 255.0f;
      }
      out = {c[0], c[1], c[2], c[3]};
      return true;
    }
    float v[4] = {1, 1, 1, 1};
    if (!detail::ReadFloats(j, v, 3, 4, ctx, "#rrggbb, #rrggbbaa or [r, g, b, a]")) return false;
    for (float channel : v) {
      if (channel < 0 || channel > 1) return ctx.Fail("expected colour channels from 0 to 1");
    }
    out = {v[0], v[1], v[2], v[3]};
    return true;
  }
  static Json Write(const Color& c, const WriteContext&) {
    return Json::array({detail::ShortestDouble(c.r), detail::ShortestDouble(c.g),
                        detail::ShortestDouble(c.b), detail::ShortestDouble(c.a)});
  }
  static void Copy(const Color& from, Color& to, CloneContext&) { to = from; }
};

template <>
struct FieldCodec<Quat> {
  static bool Read(const Json& j, Quat& out, ReadContext& ctx) {
    float v[3] = {0, 0, 0};
    if (!detail::ReadFloats(j, v, 3, 3, ctx, "Euler degrees [x, y, z]")) return false;
    out = Quat::FromEuler({v[0], v[1], v[2]});
    return true;
  }
  static Json Write(const Quat& q, const WriteContext&) { return detail::EulerJson(q); }
  static void Copy(const Quat& from, Quat& to, CloneContext&) { to = from; }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static bool Read(const Json& j, std::vector<T>& out, ReadContext& ctx) {
    if (!j.is_array()) return ctx.Fail("expected an array");
    // Sized first and never resized again: deferred reference fix-ups hold element addresses.
    out.clear();
    out.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      if (!FieldCodec<T>::Read(j[i], out[i], ctx)) return false;
    }
    return true;
  }
  static Json Write(const std::vector<T>& v, const WriteContext& ctx) {
    Json a = Json::array();
    for (const T& e : v) a.push_back(FieldCodec<T>::Write(e, ctx));
    return a;
  }
  static void Copy(const std::vector<T>& from, std::vector<T>& to, CloneContext& ctx) {
    to.clear();
    to.resize(from.size());
    for (size_t i = 0; i < from.size(); ++i) FieldCodec<T>::Copy(from[i], to[i], ctx);
  }
};

template <class T>
struct FieldCodec<Ref<T>> {
  static bool Read(const Json& j, Ref<T>& out, ReadContext& ctx) {
    out.reset();
    if (j.is_null()) return true;
    if (!j.is_string()) return ctx.Fail("expected an object path or null");
    std::string path = j.get<std::string>();
    ctx.Defer([&out, path](ReadContext& c) {
      GameObject* o = c.Resolve(path);
      if (!o) return c.Fail("no object at \"" + path + "\"");
      if constexpr (std::is_same_v<T, GameObject>) {
        out = o;
      } else {
        T* comp = o->GetComponent<T>();
        if (!comp) return c.Fail("object \"" + path + "\" has no component of the expected type");
        out = comp;
      }
      return true;
    });
    return true;
  }
  static Json Write(const Ref<T>& r, const WriteContext& ctx) {
    T* t = r.get();
    if (!t) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>) {
      return ctx.PathOf(t);
    } else {
      return ctx.PathOf(t->gameObject());
    }
  }
  static void Copy(const Ref<T>& from, Ref<T>& to, CloneContext& ctx) {
    to = from;
    T* source = from.get();
    if (!source) return;
    // Remapped after the whole tree is copied, when every copied component exists.
    ctx.Defer([&to, source, &ctx] {
      if constexpr (std::is_same_v<T, GameObject>) {
        to = ctx.Map(source);
      } else {
        to = dynamic_cast<T*>(ctx.Map(static_cast<Component*>(source)));
      }
    });
  }
};

template <class T>
struct FieldCodec<Asset<T>> {
  static bool Read(const Json& j, Asset<T>& out, ReadContext& ctx) {
    out = {};
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) return true;
    if (!j.is_string()) return ctx.Fail("expected a resource path or null");
    out.path = j.get<std::string>();
    std::string error;
    out.value = AssetLoaders::Load<T>(out.path, error);
    if (out.value) return true;
    std::string problem = "cannot load \"" + out.path + "\": " + error;
    out.value = AssetLoaders::Placeholder<T>(out.path);
    if (!out.value) return ctx.Fail(problem);
    Log::Error(ctx.Line(problem + "; using a placeholder"));
    return true;
  }
  static Json Write(const Asset<T>& a, const WriteContext&) {
    return a.path.empty() ? Json(nullptr) : Json(a.path);
  }
  static void Copy(const Asset<T>& from, Asset<T>& to, CloneContext&) { to = from; }
};

}  // namespace eng

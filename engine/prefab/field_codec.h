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

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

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

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
  static bool Read(const Json& j, T& out, ReadContext& ctx) {
    if (!j.is_number()) return ctx.Fail("expected a number");
    if constexpr (std::is_integral_v<T>) {
      if (!j.is_number_integer() && !j.is_number_unsigned()) {
        double d = j.get<double>();
        if (d != static_cast<double>(static_cast<long long>(d))) {
          return ctx.Fail("expected a whole number");
        }
      }
    }
    out = j.get<T>();
    return true;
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
    out[i] = j[i].get<float>();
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
    if (!out.value) return ctx.Fail("cannot load \"" + out.path + "\": " + error);
    return true;
  }
  static Json Write(const Asset<T>& a, const WriteContext&) {
    return a.path.empty() ? Json(nullptr) : Json(a.path);
  }
  static void Copy(const Asset<T>& from, Asset<T>& to, CloneContext&) { to = from; }
};

}  // namespace eng

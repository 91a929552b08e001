#pragma once
// Field codecs of the render module's enums: read by name or number, written by name.

#include <utility>

#include "engine/prefab/enum_codec.h"
#include "engine/render/camera_clear_flags.h"
#include "engine/render/sprite_material.h"

namespace eng {

template <>
struct EnumNames<CameraClearFlags> {
  static constexpr std::pair<const char*, CameraClearFlags> kNames[] = {
      {"SolidColor", CameraClearFlags::SolidColor}, {"Nothing", CameraClearFlags::Nothing}};
};
template <>
struct FieldCodec<CameraClearFlags> : EnumByName<CameraClearFlags> {};

template <>
struct EnumNames<SpriteMaterial> {
  static constexpr std::pair<const char*, SpriteMaterial> kNames[] = {
      {"Normal", SpriteMaterial::Normal}, {"Outline", SpriteMaterial::Outline}};
};
template <>
struct FieldCodec<SpriteMaterial> : EnumByName<SpriteMaterial> {};

}  // namespace eng

#include "core/special/special_level.h"

#include <nlohmann/json.hpp>

std::optional<WrappingSpecialLevel> ParseSpecialLevels(const std::string& text,
                                                       std::string& error) {
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    error = "malformed JSON";
    return std::nullopt;
  }
  if (!doc.is_object() || !doc.contains("specialLevels") || !doc["specialLevels"].is_array()) {
    error = "expected an object with a \"specialLevels\" array";
    return std::nullopt;
  }
  WrappingSpecialLevel table;
  size_t index = 0;
  for (const auto& entry : doc["specialLevels"]) {
    std::string where = "specialLevels[" + std::to_string(index++) + "]";
    if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string() ||
        !entry.contains("referenceLevel") || !entry["referenceLevel"].is_number_integer()) {
      error = where + ": expected {\"name\": text, \"referenceLevel\": whole number}";
      return std::nullopt;
    }
    table.specialLevels.push_back(
        {entry["name"].get<std::string>(), entry["referenceLevel"].get<int>()});
  }
  return table;
}

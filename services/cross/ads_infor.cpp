#include "services/cross/ads_infor.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>

#include "engine/prefab/json_text.h"

namespace {

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t at = text.find(separator, start);
    if (at == std::string::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, at - start));
    start = at + 1;
  }
}

/// A decimal int with optional white space around it and an optional leading sign.
std::optional<int> ParseId(const std::string& field) {
  size_t begin = 0;
  size_t end = field.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(field[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(field[end - 1]))) --end;
  size_t digits = begin;
  if (digits < end && (field[digits] == '+' || field[digits] == '-')) ++digits;
  if (digits == end) return std::nullopt;
  for (size_t i = digits; i < end; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(field[i]))) return std::nullopt;
  }
  // Too many digits for an int is not an ID either.
  if (end - digits > 10) return std::nullopt;
  const long long value = std::strtoll(field.substr(begin, end - begin).c_str(), nullptr, 10);
  if (value < INT_MIN || value > INT_MAX) return std::nullopt;
  return static_cast<int>(value);
}

/// A JSON string; bytes that are not UTF-8 become U+FFFD instead of failing the write.
std::string Text(const std::string& value) {
  return eng::Json(value).dump(-1, ' ', false, eng::Json::error_handler_t::replace);
}

}  // namespace

std::optional<std::vector<AdsInfor>> ParseCrossDocument(const std::string& text,
                                                        std::string& error) {
  // Both limits are checked before anything is cut or copied, so an oversized document costs
  // one pass over its bytes and nothing more.
  if (text.size() > kMaxCrossDocumentBytes) {
    error = "larger than the " + std::to_string(kMaxCrossDocumentBytes) +
            " bytes a promotion document may have";
    return std::nullopt;
  }
  const size_t records = static_cast<size_t>(std::count(text.begin(), text.end(), ';')) + 1;
  if (records > kMaxCrossEntries) {
    error = std::to_string(records) + " records, more than the " +
            std::to_string(kMaxCrossEntries) + " a promotion document may have";
    return std::nullopt;
  }
  std::vector<AdsInfor> entries;
  entries.reserve(records);
  const std::vector<std::string> recordTexts = Split(text, ';');
  for (size_t i = 0; i < recordTexts.size(); ++i) {
    const std::vector<std::string> fields = Split(recordTexts[i], '-');
    const std::string where = "record " + std::to_string(i + 1);
    if (fields.size() < 4) {
      error = where + ": expected ID-video-store-name";
      return std::nullopt;
    }
    std::optional<int> id = ParseId(fields[0]);
    if (!id) {
      error = where + ": the ID is not an integer";
      return std::nullopt;
    }
    entries.emplace_back(*id, fields[1], fields[2], fields[3]);
  }
  return entries;
}

std::string AdsInforToJson(const AdsInfor& entry) {
  // Member order is part of the stored form, so the object is written by hand rather than
  // through the library's (sorted) objects; the strings go through its escaping.
  return "{\"ID\":" + std::to_string(entry.ID) + ",\"GameUrl\":" + Text(entry.GameUrl) +
         ",\"videoUrl\":" + Text(entry.videoUrl) + ",\"NameGame\":" + Text(entry.NameGame) + "}";
}

std::optional<AdsInfor> AdsInforFromJson(const std::string& text) {
  eng::Json json;
  std::string error;
  if (!eng::ParseJsonText(text, json, error) || !json.is_object()) return std::nullopt;
  AdsInfor entry;
  auto id = json.find("ID");
  if (id != json.end()) {
    if (!id->is_number_integer()) return std::nullopt;
    const long long value = id->get<long long>();
    if (value < INT_MIN || value > INT_MAX) return std::nullopt;
    entry.ID = static_cast<int>(value);
  }
  const std::pair<const char*, std::string AdsInfor::*> texts[] = {
      {"GameUrl", &AdsInfor::GameUrl},
      {"videoUrl", &AdsInfor::videoUrl},
      {"NameGame", &AdsInfor::NameGame}};
  for (const auto& [name, member] : texts) {
    auto it = json.find(name);
    if (it == json.end()) continue;
    if (!it->is_string()) return std::nullopt;
    entry.*member = it->get<std::string>();
  }
  return entry;
}

/*
 * Turns the links resource into an OutsideLinks value. LoadOutsideLinks reads the text and passes
 * it to ParseOutsideLinks, which either accepts the whole object or rejects it with a reason.
 * Callers of the loader never see a failure, only a struct with empty addresses.
 */
#include "services/bridge/outside_links.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/io/resources.h"
#include "engine/prefab/json_text.h"
#include "engine/prefab/template_cache.h"

std::optional<OutsideLinks> ParseOutsideLinks(const std::string& text, std::string& error) {
  eng::Json json;
  if (!eng::ParseJsonText(text, json, error)) return std::nullopt;
  if (!json.is_object()) {
    error = "expected an object of link addresses";
    return std::nullopt;
  }
  OutsideLinks links;
  // Pairs each accepted key with the member it fills, so supporting another link means a new field
  // in the struct and a new row here.
  const std::pair<const char*, std::string OutsideLinks::*> keys[] = {
      {"storePage", &OutsideLinks::storePage}, {"instagram", &OutsideLinks::instagram},
      {"facebook", &OutsideLinks::facebook},   {"youtube", &OutsideLinks::youtube},
      {"twitter", &OutsideLinks::twitter},     {"moreGame", &OutsideLinks::moreGame}};
  for (auto it = json.begin(); it != json.end(); ++it) {
    std::string OutsideLinks::*field = nullptr;
    for (const auto& [name, member] : keys) {
      if (it.key() == name) field = member;
    }
    // A misspelt key such as "youTube" fails the whole file instead of leaving that link silently
    // unset.
    if (!field) {
      error = "unknown key \"" + it.key() + "\"";
      return std::nullopt;
    }
    // A null or a number is rejected too; to leave a link unset, omit its key.
    if (!it.value().is_string()) {
      error = it.key() + ": expected an address as a string";
      return std::nullopt;
    }
    links.*field = it.value().get<std::string>();
  }
  return links;
}

OutsideLinks LoadOutsideLinks() {
  const std::string extension = ".json";
  const std::string shown = eng::ShownFileFor(kOutsideLinksPath, extension);
  std::optional<std::string> text =
      eng::Resources::ReadFile(eng::Resources::FileFor(kOutsideLinksPath, extension));
  if (!text) {
    eng::Log::Error(shown + ": cannot read the file; the outside links are unavailable");
    return {};
  }
  std::string error;
  std::optional<OutsideLinks> links = ParseOutsideLinks(*text, error);
  if (!links) {
    eng::Log::Error(shown + ": " + error + "; the outside links are unavailable");
    // Links parsed before the faulty key are discarded as well, so a file is never half applied.
    return {};
  }
  return *links;
}

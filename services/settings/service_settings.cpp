/*
 * Builds the settings in layers and caches the outcome: the resource file first, then the override
 * file in the persistent folder, then the environment variable, so a later layer replaces what an
 * earlier one set. Both files go through ParseServiceSettings, which finds each text key in two
 * tables of member pointers and changes its target only when the whole document is good.
 * CurrentServiceSettings decides when the layers are read again, by comparing the folders the
 * cache was filled from.
 */
#include "services/settings/service_settings.h"

#include <cstdlib>
#include <utility>

#include "engine/core/log.h"
#include "engine/io/folders.h"
#include "engine/io/resources.h"
#include "engine/prefab/json_text.h"
#include "engine/prefab/template_cache.h"

namespace {

using TextField = std::string ServiceSettings::*;
using LinkField = std::string OutsideLinks::*;

struct TextKey {
  const char* name;
  TextField field;
};
struct LinkKey {
  const char* name;
  LinkField field;
};

// The parser and Identifiers() both walk these tables, so a row added here becomes a readable key
// and a guarded value at once. A field without a row is refused as an unknown key; the timeout, a
// number, is handled apart in the parser.
const TextKey kTextKeys[] = {
    {"adSdkKey", &ServiceSettings::adSdkKey},
    {"adInterUnitId", &ServiceSettings::adInterUnitId},
    {"adRVUnitId", &ServiceSettings::adRVUnitId},
    {"bannerAdUnitId", &ServiceSettings::bannerAdUnitId},
    {"level10EventToken", &ServiceSettings::level10EventToken},
    {"pushTopic", &ServiceSettings::pushTopic},
    {"pushSocket", &ServiceSettings::pushSocket},
    {"remoteConfigAddress", &ServiceSettings::remoteConfigAddress},
    {"analyticsAddress", &ServiceSettings::analyticsAddress},
};
const LinkKey kLinkKeys[] = {
    {"storePage", &OutsideLinks::storePage}, {"instagram", &OutsideLinks::instagram},
    {"facebook", &OutsideLinks::facebook},   {"youtube", &OutsideLinks::youtube},
    {"twitter", &OutsideLinks::twitter},     {"moreGame", &OutsideLinks::moreGame},
};

// The result points into the settings passed in and is null for an unknown key. "storePage" misses
// the first table, matches in the second and yields the address of settings.links.storePage.
std::string* TextFor(ServiceSettings& settings, const std::string& key) {
  for (const TextKey& k : kTextKeys) {
    if (key == k.name) return &(settings.*k.field);
  }
  for (const LinkKey& k : kLinkKeys) {
    if (key == k.name) return &(settings.links.*k.field);
  }
  return nullptr;
}

// The required flag matters only for a file that can't be read: an optional one then counts as
// success. A file that is read but malformed fails either way.
bool ReadFileInto(const std::string& file, const std::string& shown, ServiceSettings& settings,
                  bool required) {
  std::optional<std::string> text = eng::Resources::ReadFile(file);
  if (!text) {
    if (required) eng::Log::Error(shown + ": cannot read the file; the outside services are off");
    return !required;
  }
  std::string error;
  if (!ParseServiceSettings(*text, settings, error)) {
    eng::Log::Error(shown + ": " + error + "; the outside services are off");
    return false;
  }
  return true;
}

ServiceSettings LoadServiceSettings() {
  ServiceSettings settings;
  const std::string extension = ".json";
  if (!ReadFileInto(eng::Resources::FileFor(kServiceSettingsPath, extension),
                    eng::ShownFileFor(kServiceSettingsPath, extension), settings, true)) {
    return {};
  }
  const std::string override = eng::Folders::Persistent() + "/" + kServiceSettingsOverrideFile;
  if (eng::Resources::ReadFile(override)) {
    // A broken override also drops what the resource file gave, so the run gets empty settings
    // rather than a mixture, and the environment variable is not looked at.
    if (!ReadFileInto(override, override, settings, false)) return {};
  }
  // A variable that is set but empty counts as not set.
  if (const char* base = std::getenv("TINDERLOFT_SERVICES"); base && *base) {
    // Closing slashes are cut so that the joined paths have a single one: "base//" becomes
    // "base/config".
    std::string root = base;
    while (!root.empty() && root.back() == '/') root.pop_back();
    settings.remoteConfigAddress = root + "/config";
    settings.analyticsAddress = root + "/collect";
  }
  return settings;
}

struct CachedSettings {
  std::optional<ServiceSettings> settings;
  /// Where they were read from: another content or data folder reads them again.
  std::string root;
  std::string persistent;
};

CachedSettings& Cached() {
  static CachedSettings cached;
  return cached;
}

}  // namespace

std::vector<std::string> ServiceSettings::Identifiers() const {
  std::vector<std::string> out;
  for (const TextKey& k : kTextKeys) {
    // The socket is a file name of ours, not an account's.
    if (k.field == &ServiceSettings::pushSocket) continue;
    // Empty values are left out: as a search text, an empty string would be found in any line.
    if (!(this->*k.field).empty()) out.push_back(this->*k.field);
  }
  for (const LinkKey& k : kLinkKeys) {
    if (!(links.*k.field).empty()) out.push_back(links.*k.field);
  }
  return out;
}

bool ParseServiceSettings(const std::string& text, ServiceSettings& settings, std::string& error) {
  eng::Json json;
  if (!eng::ParseJsonText(text, json, error)) return false;
  if (!json.is_object()) {
    error = "expected an object of settings";
    return false;
  }
  // Working on a copy keeps absent keys at their value and leaves the caller's settings untouched
  // when, say, the third key turns out bad.
  ServiceSettings read = settings;
  for (auto it = json.begin(); it != json.end(); ++it) {
    const std::string& key = it.key();
    if (key == "remoteConfigTimeoutSeconds") {
      if (!it.value().is_number() || it.value().get<double>() <= 0) {
        error = key + ": expected a number of seconds above 0";
        return false;
      }
      read.remoteConfigTimeoutSeconds = it.value().get<double>();
      continue;
    }
    std::string* field = TextFor(read, key);
    if (!field) {
      error = "unknown key \"" + key + "\"";
      return false;
    }
    if (!it.value().is_string()) {
      error = key + ": expected a string";
      return false;
    }
    *field = it.value().get<std::string>();
  }
  settings = std::move(read);
  return true;
}

// The reference points into the cache, so a later reload replaces what it refers to; copy whatever
// must be kept longer.
const ServiceSettings& CurrentServiceSettings() {
  CachedSettings& cached = Cached();
  const std::string& root = eng::Resources::Root();
  const std::string& persistent = eng::Folders::Persistent();
  // A failed load fills the cache too, with empty settings, so its error line is not repeated on
  // each call. The environment variable is not compared here; a change to it is seen only after
  // ReloadServiceSettings or a folder change.
  if (!cached.settings || cached.root != root || cached.persistent != persistent) {
    cached.settings = LoadServiceSettings();
    cached.root = root;
    cached.persistent = persistent;
  }
  return *cached.settings;
}

void ReloadServiceSettings() {
  Cached().settings.reset();
}

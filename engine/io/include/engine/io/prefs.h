#pragma once
// The game's settings, reached from anywhere: a static front over the one settings store of
// the run (the file in the persistent folder, opened by the app at start; tests open one in a
// temporary folder). With no store open, reads give their defaults and writes report false.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/io/settings_store.h"

namespace eng {

class Prefs {
 public:
  /// Opens the store in file and makes it the one every call below uses; false when the store
  /// could not be opened (it then reads defaults and refuses writes).
  static bool Open(const std::string& file);
  static void Use(std::unique_ptr<SettingsStore> store);
  static void Close();
  /// The store in use, or null.
  static SettingsStore* Store();

  static int GetInt(const std::string& key, int defaultValue = 0);
  static float GetFloat(const std::string& key, float defaultValue = 0);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static bool HasKey(const std::string& key);

  /// Durable when it returns true.
  static bool SetInt(const std::string& key, int value);
  static bool SetFloat(const std::string& key, float value);
  static bool SetString(const std::string& key, const std::string& value);
  /// All the values in one durable transaction, or none of them (SettingsStore::SetInts).
  static bool SetInts(const std::vector<std::pair<std::string, int>>& values);
  static bool DeleteKey(const std::string& key);
  static bool DeleteAll();
  static bool Save();
};

}  // namespace eng

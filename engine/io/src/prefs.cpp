/*
 * Gives the whole process one shared SettingsStore behind static calls. Open or Use puts a store
 * in place, Close drops it, and the other calls forward to it. With no store, reads return the
 * caller's default and writes return false.
 */
#include "engine/io/prefs.h"

namespace eng {
namespace {

std::unique_ptr<SettingsStore>& Current() {
  static std::unique_ptr<SettingsStore> store;
  return store;
}

}  // namespace

bool Prefs::Open(const std::string& file) {
  Current().reset();  // one connection at a time to the same file
  Current() = std::make_unique<SettingsStore>(SettingsStoreDef{file});
  // A store that failed to open stays in place, so later calls still go through it and follow its
  // own rules for a closed file.
  return Current()->isOpen();
}

// Takes ownership and destroys the previous store; passing null has the same effect as Close.
void Prefs::Use(std::unique_ptr<SettingsStore> store) {
  Current() = std::move(store);
}

void Prefs::Close() {
  Current().reset();
}

// The pointer is borrowed: the next Open, Use or Close destroys the store behind it.
SettingsStore* Prefs::Store() {
  return Current().get();
}

int Prefs::GetInt(const std::string& key, int defaultValue) {
  return Current() ? Current()->GetInt(key, defaultValue) : defaultValue;
}

float Prefs::GetFloat(const std::string& key, float defaultValue) {
  return Current() ? Current()->GetFloat(key, defaultValue) : defaultValue;
}

std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) {
  return Current() ? Current()->GetString(key, defaultValue) : defaultValue;
}

bool Prefs::HasKey(const std::string& key) {
  return Current() && Current()->HasKey(key);
}

bool Prefs::SetInt(const std::string& key, int value) {
  return Current() && Current()->SetInt(key, value);
}

bool Prefs::SetInts(const std::vector<std::pair<std::string, int>>& values) {
  return Current() && Current()->SetInts(values);
}

bool Prefs::SetFloat(const std::string& key, float value) {
  return Current() && Current()->SetFloat(key, value);
}

bool Prefs::SetString(const std::string& key, const std::string& value) {
  return Current() && Current()->SetString(key, value);
}

bool Prefs::DeleteKey(const std::string& key) {
  return Current() && Current()->DeleteKey(key);
}

bool Prefs::DeleteAll() {
  return Current() && Current()->DeleteAll();
}

bool Prefs::Save() {
  return Current() && Current()->Save();
}

}  // namespace eng

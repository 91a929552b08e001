/*
 * Reads and writes the player's progress as integers in the preference store, with bools encoded
 * on top by ReadBool and WriteBool. Each getter supplies the default for an absent key.
 */
#include "core/settings/section_settings.h"

#include "engine/io/prefs.h"

std::string SectionSettings::AdsInforKey(int index) {
  return AdsInforKeyPrefix + std::to_string(index);
}

bool SectionSettings::CanKeepProgress() {
  return eng::Prefs::Store() && eng::Prefs::Store()->keepsWrites();
}

// A stored 2 reads as false even when defaultValue is true, since the default applies only to an
// absent key.
bool SectionSettings::ReadBool(const std::string& key, bool defaultValue) {
  return eng::Prefs::GetInt(key, defaultValue ? 1 : 0) == 1;
}

bool SectionSettings::WriteBool(const std::string& key, bool value) {
  return eng::Prefs::SetInt(key, value ? 1 : 0);
}

bool SectionSettings::FirstOpen() {
  return ReadBool(FirstOpenKey, true);
}
bool SectionSettings::SetFirstOpen(bool value) {
  return WriteBool(FirstOpenKey, value);
}

int SectionSettings::LastLevel() {
  return eng::Prefs::GetInt(LastLevelKey, 1);
}
bool SectionSettings::SetLastLevel(int value) {
  return eng::Prefs::SetInt(LastLevelKey, value);
}

int SectionSettings::CurrentLevel() {
  // With no stored current level and a last level of 7, this returns 7.
  return eng::Prefs::GetInt(CurrentLevelKey, LastLevel());
}
bool SectionSettings::SetCurrentLevel(int value) {
  return eng::Prefs::SetInt(CurrentLevelKey, value);
}

bool SectionSettings::WinAllLevel() {
  return ReadBool(WinAllLevelKey, false);
}
bool SectionSettings::SetWinAllLevel(bool value) {
  return WriteBool(WinAllLevelKey, value);
}

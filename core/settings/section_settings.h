#pragma once
// SectionSettings: the one place that fixes the name, type and default of every stored key of
// the game but one: the sound setting, which the sound manager keeps (SoundManager::SoundKey).
// Getters read the store on every call (nothing is cached here); setters write at once and return
// false when the store refused the write (the old value then stays).

#include <string>

class SectionSettings {
 public:
  /// Number of levels; levels are numbered 1 to TotalLevel.
  static constexpr int TotalLevel = 270;

  static constexpr const char* FirstOpenKey = "FirstOpenKey";
  static constexpr const char* LastLevelKey = "LastLevelKey";
  static constexpr const char* CurrentLevelKey = "CurrentLevelKey";
  static constexpr const char* WinAllLevelKey = "WinAllLevelKey";
  /// Owned by the rate popup: true once the player chose to rate the game.
  static constexpr const char* HasRateKey = "HasRateKey";
  /// Owned by the rate popup: the highest milestone level at which it was shown.
  static constexpr const char* RateLevelKey = "RateLevelKey";
  /// Owned by cross-promotion: the number of stored entries.
  static constexpr const char* CrossTotalKey = "CROSS_TOTAL";
  /// Owned by cross-promotion: entry i is stored as JSON under AdsInforKey(i).
  static constexpr const char* AdsInforKeyPrefix = "adsInfor";
  static std::string AdsInforKey(int index);

  /// The next start is the first one (it goes straight into play). Absent: true.
  static bool FirstOpen();
  static bool SetFirstOpen(bool value);
  /// The highest unlocked level. Absent: 1. Stored unchanged; callers clamp.
  static int LastLevel();
  static bool SetLastLevel(int value);
  /// The level Play resumes. Absent: what LastLevel reads.
  static int CurrentLevel();
  static bool SetCurrentLevel(int value);
  /// Level TotalLevel was won while it was the highest unlocked one. Absent: false.
  static bool WinAllLevel();
  static bool SetWinAllLevel(bool value);

  /// Whether what the player earns from now on is kept: the store is open and can be written
  /// (a write it cannot take at once is kept and stored later, so that still counts).
  static bool CanKeepProgress();

  /// The stored bool encoding, for keys read or written directly: the integer 1 or 0; reading
  /// asks for the integer with the default 1 or 0 and is true only for exactly 1.
  static bool ReadBool(const std::string& key, bool defaultValue);
  static bool WriteBool(const std::string& key, bool value);
};

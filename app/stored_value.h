#pragma once
// Stored keys as JSON values, for scripts and snapshots. The settings store keeps each key
// with its type (integer, float or string); booleans are the integers 1 and 0, as the game
// stores them.

#include <string>

#include "engine/prefab/field_codec.h"

namespace app {

/// The value under key in eng::Prefs' store: a number, a string, or null when absent.
eng::Json ReadStoredValue(const std::string& key);
/// Writes value (a whole number, a number, a string or a boolean) under key; false when the
/// store refused it or the value has another type.
bool WriteStoredValue(const std::string& key, const eng::Json& value);
/// Whether a stored value matches an expected one: numbers by value (1 matches 1.0),
/// booleans as 1 and 0.
bool StoredValueEquals(const eng::Json& stored, const eng::Json& expected);

}  // namespace app

/*
 * Moves values between the typed settings store and JSON, and compares the two with the loss of
 * precision in mind.
 */
#include "app/stored_value.h"

#include <cmath>
#include <limits>

#include "engine/io/prefs.h"

namespace app {

eng::Json ReadStoredValue(const std::string& key) {
  if (!eng::Prefs::HasKey(key)) return nullptr;
  // The store answers a read of the wrong type with the default: two different defaults
  // agreeing means the key really holds that type.
  const int low = std::numeric_limits<int>::min();
  const int high = std::numeric_limits<int>::max();
  int asInt = eng::Prefs::GetInt(key, low);
  // A stored string "abc" returns low and then high, which differ, so the search goes on to float.
  if (asInt == eng::Prefs::GetInt(key, high)) return asInt;
  // NaN serves as the default because it can be told from any ordinary stored float with a single
  // read.
  float asFloat = eng::Prefs::GetFloat(key, std::numeric_limits<float>::quiet_NaN());
  if (!std::isnan(asFloat)) return asFloat;
  return eng::Prefs::GetString(key);
}

bool WriteStoredValue(const std::string& key, const eng::Json& value) {
  if (value.is_boolean()) return eng::Prefs::SetInt(key, value.get<bool>() ? 1 : 0);
  // Integers are handled before is_number(), which is true for them as well and would store them
  // as floats. 3000000000 exceeds int and returns false instead of being cut.
  if (value.is_number_integer()) {
    int64_t v = value.get<int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
    return eng::Prefs::SetInt(key, static_cast<int>(v));
  }
  if (value.is_number()) return eng::Prefs::SetFloat(key, value.get<float>());
  if (value.is_string()) return eng::Prefs::SetString(key, value.get<std::string>());
  return false;
}

// The float comparison is needed because a stored 0.1 comes back as 0.1f, about 0.1000000015 as a
// double, and differs from the 0.1 in a script until both are narrowed. Other types must match
// exactly, so null equals only null.
bool StoredValueEquals(const eng::Json& stored, const eng::Json& expected) {
  if (expected.is_boolean()) return stored.is_number() && stored == (expected.get<bool>() ? 1 : 0);
  if (expected.is_number() && stored.is_number()) {
    return stored.get<double>() == expected.get<double>() ||
           static_cast<float>(stored.get<double>()) == static_cast<float>(expected.get<double>());
  }
  return stored == expected;
}

}  // namespace app

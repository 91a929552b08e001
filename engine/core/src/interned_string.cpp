#include "engine/core/interned_string.h"

#include <mutex>
#include <unordered_set>

namespace eng {

const std::string& InternString(std::string_view text) {
  // Node-based, so the strings never move; never destroyed, as objects may outlive the
  // statics at exit.
  static auto* texts = new std::unordered_set<std::string>;
  static auto* guard = new std::mutex;
  std::lock_guard lock(*guard);
  return *texts->emplace(text).first;
}

}  // namespace eng

#pragma once
// Network reachability: whether the device has any network besides its own loopback, as a
// phone's "reachable via carrier or Wi-Fi" answer. It says nothing about whether a particular
// server answers. Tests and scenarios may fix the answer.

#include <optional>

namespace eng {

class NetworkReachability {
 public:
  /// A network interface other than loopback is up and has an address (or the fixed answer).
  static bool IsReachable();
  /// Fixes the answer; nothing goes back to asking the system.
  static void SetForTests(std::optional<bool> reachable);
};

}  // namespace eng

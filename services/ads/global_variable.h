#pragma once

/// Values the ad flow reads that remote configuration may change during a run.
struct GlobalVariable {
  /// Minimum time between interstitials, in seconds ("adduration" of remote configuration).
  static inline float timerad = 15;
};

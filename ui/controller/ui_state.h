#pragma once

#include <cstdint>

/// The interface state: whether a level is being played.
enum class State : int32_t {
  None = 0,  ///< home screen, level list, a popup, or a level's closing sequence
  Play = 1,  ///< a level is being played; the play screen's buttons act only now
};

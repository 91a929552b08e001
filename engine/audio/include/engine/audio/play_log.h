#pragma once
// The mixer's record of what played: every voice's start and end, on the scene's clock. Tests
// and the scenario runner read it to check which sound played when.

#include <string>

namespace eng {

enum class PlayEventKind {
  Started,   ///< a voice began
  Stopped,   ///< ended early: Stop, a new Play or clip, the source disabled or destroyed
  Finished,  ///< reached the end of its clip
};

struct PlayEvent {
  double time = 0;  ///< seconds on the scene's unscaled clock
  PlayEventKind kind = PlayEventKind::Started;
  std::string clip;      ///< resource path of the clip, "sound/click"
  std::string source;    ///< path of the source's object, "SoundManager/Effects"
  bool oneShot = false;  ///< played with PlayOneShot, beside the source's own clip
};

}  // namespace eng

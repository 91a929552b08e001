#pragma once
// A component that writes down the pointer snapshot it sees in every Update, the way world
// code (the hand) reads it: the frame's press, release, hold and position; and a click target.

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/input.h"
#include "engine/prefab/component_registry.h"

namespace app {

class PointerProbe : public eng::Component {
 public:
  /// One line per frame: "frame 3: down up held back at 540,960" (flags only when set).
  static std::vector<std::string>& Seen() {
    static std::vector<std::string> seen;
    return seen;
  }

 protected:
  void Update() override {
    std::string line = eng::LogLine("frame ", scene().clock().frameCount - 1, ":");
    if (eng::Input::GetMouseButtonDown(0)) line += " down";
    if (eng::Input::GetMouseButtonUp(0)) line += " up";
    if (eng::Input::GetMouseButton(0)) line += " held";
    if (eng::Input::GetBackButtonDown()) line += " back";
    eng::Vec2 p = eng::Input::mousePosition();
    Seen().push_back(line + eng::LogLine(" at ", p.x, ",", p.y));
  }
};

// A button target for runner tests: the click logs one line and hides the listed objects.
class PlayProbe : public eng::Component {
 public:
  std::vector<eng::Ref<eng::GameObject>> hideOnPlay;  ///< deactivated by the click

  void OnClickPlay() {
    eng::Log::Info("PlayProbe: play pressed");
    for (auto& object : hideOnPlay) {
      if (object) object->SetActive(false);
    }
  }

  static void Reflect(eng::Fields<PlayProbe>& f) {
    f.Add("hideOnPlay", &PlayProbe::hideOnPlay);
    f.Method("OnClickPlay", &PlayProbe::OnClickPlay);
  }
};

inline void RegisterPointerProbe() {
  eng::ComponentRegistry::Global().Register<PointerProbe>("PointerProbe");
  eng::ComponentRegistry::Global().Register<PlayProbe>("PlayProbe");
}

}  // namespace app

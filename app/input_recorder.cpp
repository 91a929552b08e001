/*
 * Turns each frame's pointer and back button changes into JSON steps and wraps them in a script.
 * Observe has to run once per frame, in frame order, because it compares the pointer with the
 * position saved by the call before. Script closes the list with the frame count, ScriptText lays
 * it out as text and Write puts that text in a file.
 */
#include "app/input_recorder.h"

#include <fstream>

#include "engine/platform/input.h"

namespace app {

void InputRecorder::Add(int64_t frame, const char* kind, eng::Vec2 position) {
  steps_.push_back({{"atFrame", frame}, {kind, {position.x, position.y}}});
}

void InputRecorder::Observe(int64_t frame) {
  bool pressed = eng::Input::GetMouseButtonDown(0);
  bool released = eng::Input::GetMouseButtonUp(0);
  bool held = eng::Input::GetMouseButton(0);
  eng::Vec2 position = eng::Input::mousePosition();
  if (pressed && released) {
    // Both in one frame: a quick tap (ends up) or a lift and a new touch (ends down).
    Add(frame, held ? "up" : "down", position);
    Add(frame, held ? "down" : "up", position);
  } else if (pressed) {
    Add(frame, "down", position);
  } else if (released) {
    Add(frame, "up", position);
  } else if (position != position_) {
    // Reached only without a press or release, whose steps carry the position already; a resting
    // pointer adds nothing.
    Add(frame, "move", position);
  }
  position_ = position;
  if (eng::Input::GetBackButtonDown()) steps_.push_back({{"atFrame", frame}, {"back", true}});
}

eng::Json InputRecorder::Script(int64_t frames) const {
  eng::Json steps = steps_;
  // Goes onto a copy, so a second call to Script does not find an old end step in steps_.
  steps.push_back({{"untilFrame", frames}});
  eng::Json script = {{"note", "recorded desktop session"},
                      {"seed", def_.seed},
                      {"screen", {def_.width, def_.height}},
                      {"data", {{"fresh", true}}},
                      {"steps", steps}};
  if (!def_.scene.empty()) script["scene"] = def_.scene;
  return script;
}

std::string InputRecorder::ScriptText(int64_t frames) const {
  eng::Json script = Script(frames);
  std::string text = "{\n";
  for (auto& [key, value] : script.items()) {
    if (key == "steps") continue;
    // The comma can always follow, because the steps come after the last of these entries.
    text += "  \"" + key + "\": " + value.dump() + ",\n";
  }
  text += "  \"steps\": [\n";
  const eng::Json& steps = script["steps"];
  for (size_t i = 0; i < steps.size(); ++i) {
    text += "    " + steps[i].dump() + (i + 1 < steps.size() ? ",\n" : "\n");
  }
  text += "  ]\n}\n";
  return text;
}

bool InputRecorder::Write(const std::string& file, int64_t frames, std::string& error) const {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << ScriptText(frames);
  // Closing flushes the buffer, so the check below also sees a write that fails this late.
  out.close();
  if (!out) {
    error = file + ": cannot write the recorded session";
    return false;
  }
  return true;
}

}  // namespace app

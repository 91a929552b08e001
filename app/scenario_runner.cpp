/*
 * Plays a parsed scenario script against a scene: Run loads the content, executes the steps in
 * order and takes the final snapshot. Input steps only write to eng::Input; frames pass through
 * RunFrames alone, which also clears the mark for input the game has yet to see. A log sink
 * collects the lines that the log checks and the closing error scan read. Problems gather through
 * Fail, which lets the run go on, so that one run can report several. For a kill, the state goes
 * to the host, and Resume, called before Run, picks the script up at the restart that follows.
 */
#include "app/scenario_runner.h"

#include <sstream>

#include "app/scene_source.h"
#include "app/snapshot.h"
#include "app/stored_value.h"
#include "engine/io/prefs.h"
#include "engine/platform/frame_loop.h"
#include "engine/platform/input.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace app {
namespace {

using Kind = ScriptStep::Kind;

std::string Seconds(int64_t frames) {
  std::ostringstream out;
  out << static_cast<double>(frames) * static_cast<double>(eng::kFrameStep) << " s";
  return out.str();
}

std::string Describe(const eng::Json& stored) {
  return stored.is_null() ? std::string("absent") : stored.dump();
}

// The button a press at a graphic reaches: the nearest one up from the graphic's object, as
// the interface finds it.
eng::Button* ButtonAbove(eng::Graphic* graphic) {
  // The graphic's own object counts too, and a null graphic gives null, so a ray that hit nothing
  // needs no check by the caller.
  for (eng::GameObject* o = graphic ? graphic->gameObject() : nullptr; o; o = o->parent()) {
    if (auto* button = o->GetComponent<eng::Button>()) return button;
  }
  return nullptr;
}

}  // namespace

ScenarioRunner::ScenarioRunner(const ScenarioScript& script, eng::Scene& scene,
                               std::ostream& failures, RunnerHost host)
    : script_(script), scene_(&scene), loop_(scene), host_(std::move(host)), failureOut_(failures) {
  // The sink holds this, so the runner must stay at its address until the destructor removes the
  // sink; a log call after that would otherwise write into a dead object. Each line is stamped
  // with the frame count at the time it was logged.
  sinkId_ = eng::Log::AddSink([this](eng::LogLevel level, const std::string& line) {
    lines_.push_back(LoggedLine{loop_.frames(), level, line});
  });
}

ScenarioRunner::~ScenarioRunner() {
  eng::Log::RemoveSink(sinkId_);
}

// Records the failure and returns; the caller decides whether the step ends. A null step marks a
// failure of the run as a whole. The line is flushed at once, so it is out even if the process
// ends in a later step.
void ScenarioRunner::Fail(const ScriptStep* step, const std::string& what) {
  std::string line = script_.file + ": " + (step ? step->label + ": " : std::string()) + what;
  failures_.push_back(line);
  failureOut_ << line << '\n' << std::flush;
}

bool ScenarioRunner::PresetData() {
  if (!eng::Prefs::Store()) {
    Fail(nullptr, "no settings store is open");
    return false;
  }
  // Emptying comes before the preset keys are written, or it would wipe them again.
  if (script_.fresh && !eng::Prefs::DeleteAll()) {
    Fail(nullptr, "data.fresh: the settings store could not be emptied");
    return false;
  }
  bool ok = true;
  for (auto& [key, value] : script_.presetKeys.items()) {
    if (!WriteStoredValue(key, value)) {
      Fail(nullptr, "data.keys." + key + ": the settings store refused " + value.dump());
      // Goes on after a refused key, so that all refused keys are reported in one run.
      ok = false;
    }
  }
  return ok;
}

// The host is asked before every frame whether to stop, and stopped_ makes later calls return at
// once, so the stop is reported a single time. A count of zero or less runs nothing.
void ScenarioRunner::RunFrames(int64_t count) {
  for (int64_t i = 0; i < count; ++i) {
    if (stopped_) return;
    if (host_.stopRequested && host_.stopRequested()) {
      stopped_ = true;
      Fail(nullptr, "stopped by a signal at frame " + std::to_string(loop_.frames()));
      return;
    }
    loop_.Step();
    // The frame just run has read the input, so later steps need no extra frame for it.
    inputPending_ = false;
  }
}

// Loads either the script's level or the scene chosen by Run; a level takes precedence, and with
// neither there is nothing to load and the result is true. Both Run and Restart call it.
bool ScenarioRunner::LoadContent() {
  bool loaded = true;
  if (script_.level.empty()) {
    loaded = scenePath_.empty() || LoadSceneFrom(scenePath_, *scene_);
  } else {
    ownLevel_ = InstantiateLevel(script_.level, *scene_);
    loaded = static_cast<bool>(ownLevel_);
  }
  if (!loaded) {
    // The last collected log line serves as the reason, since the loaders called here return no
    // message of their own.
    Fail(nullptr, "the content did not load: " +
                      (lines_.empty() ? std::string("no reason logged") : lines_.back().text));
    return false;
  }
  if (!script_.level.empty()) {
    eng::Log::Info("level " + script_.level + " loaded");
  } else if (!scenePath_.empty()) {
    eng::Log::Info("scene " + scenePath_ + " loaded");
  }
  return true;
}

int ScenarioRunner::Run(const std::string& scene) {
  // Clears input left from before this run, which would otherwise show up in its first frame.
  eng::Input::Reset();
  eng::Input::BeginFrame();
  // A scene named in the script wins over the one passed in.
  scenePath_ = script_.scene.empty() ? scene : script_.scene;
  // A resumed run starts at the restart after its kill, which loads the content.
  if (!resumed_ && (!PresetData() || !LoadContent())) return 1;
  for (size_t i = firstStep_; i < script_.steps.size() && !stopped_; ++i) {
    Execute(script_.steps[i], i);
    // A kill that could not end the process ends the run: the script cannot go on as written.
    if (script_.steps[i].kind == Kind::Kill) {
      // Kill clears host_.kill when the call comes back, and a host without one never had it, so
      // both cases stop here.
      if (!host_.kill) break;
    }
  }
  // Input written by the last steps still reaches the game.
  if (inputPending_) RunFrames(1);
  if (!script_.allowErrors) {
    // An error line counts even if an expectLog step matched it, and after a resume the earlier
    // process's lines are scanned too.
    for (const LoggedLine& line : lines_) {
      if (line.level != eng::LogLevel::Error) continue;
      Fail(nullptr, "error line at frame " + std::to_string(line.frame) + ": " + line.text);
    }
  }
  SnapshotRequest request{script_.snapshotKeys, script_.snapshotObjects, script_.snapshotTransforms,
                          loop_.frames()};
  // Taken after failed steps as well, so a failing run still leaves a snapshot of where it ended.
  // Only a failed preset or load returns before this.
  snapshot_ = TakeSnapshot(*scene_, request);
  return failures_.empty() ? 0 : 1;
}

// Packs what the next process needs to go on as the same run: the position in the script, the
// frame count, the log lines with their matched marks and the failures so far. Resume reads each
// line back by position, so the order of its four entries must stay the same in both.
eng::Json ScenarioRunner::ResumeState(size_t step) const {
  eng::Json lines = eng::Json::array();
  for (const LoggedLine& line : lines_) {
    lines.push_back({line.frame, static_cast<int>(line.level), line.text, line.matched});
  }
  return {{"script", script_.file},
          {"step", step + 1},
          {"frame", loop_.frames()},
          {"lines", std::move(lines)},
          {"failures", failures_}};
}

// Has to be called before Run, which starts at firstStep_ and skips the presets and the first load
// when resumed_ is set. Missing or mistyped entries throw inside the try block and come back as
// false with why set.
bool ScenarioRunner::Resume(const eng::Json& state, std::string& why) {
  try {
    size_t step = state.at("step").get<size_t>();
    if (state.at("script").get<std::string>() != script_.file || step >= script_.steps.size() ||
        script_.steps[step].kind != Kind::Restart) {
      why = "the saved run does not fit " + script_.file;
      return false;
    }
    // The lines logged so far by this process (its start-up) come after the earlier run's.
    std::vector<LoggedLine> earlier;
    for (const eng::Json& line : state.at("lines")) {
      earlier.push_back(LoggedLine{line.at(0).get<int64_t>(),
                                   static_cast<eng::LogLevel>(line.at(1).get<int>()),
                                   line.at(2).get<std::string>(), line.at(3).get<bool>()});
    }
    // The matched marks come along, so a line used up before the kill cannot satisfy a second
    // expectLog.
    lines_.insert(lines_.begin(), earlier.begin(), earlier.end());
    failures_ = state.at("failures").get<std::vector<std::string>>();
    // Carries the frame count over, so that atFrame and untilFrame steps keep counting from the
    // start of the whole run.
    loop_.SetFrames(state.at("frame").get<int64_t>());
    firstStep_ = step;
  } catch (const eng::Json::exception& e) {
    why = std::string("the saved run is unreadable: ") + e.what();
    return false;
  }
  resumed_ = true;
  // Tells the first restart step that this process is itself the new start.
  freshAfterKill_ = true;
  return true;
}

// Turns a script point into screen pixels for this moment. Pixel points pass through unchanged and
// need no camera; level points go through the level's transform to the world and then, like world
// points, through the main camera. A false result has already been reported, so callers just
// return.
bool ScenarioRunner::Resolve(const ScriptStep& step, eng::Vec2& pixels) {
  eng::Vec2 world = step.point.value;
  switch (step.point.space) {
    case ScriptPoint::Space::Pixels:
      pixels = step.point.value;
      return true;
    case ScriptPoint::Space::World:
      break;
    case ScriptPoint::Space::Level: {
      // Where the level stands now: a screen narrower than 9:16 shrinks it, so the same spot
      // of the level is another world point there.
      eng::Transform* level = host_.levelInPlay ? host_.levelInPlay() : nullptr;
      // The level the host reports in play comes first; the one this runner created is the
      // fallback.
      if (!level && ownLevel_) level = ownLevel_->transform();
      if (!level) {
        Fail(&step, "no level in play to place a level point with");
        return false;
      }
      world = level->TransformPoint({world.x, world.y, 0}).xy();
      break;
    }
  }
  eng::Camera* camera = eng::Camera::main();
  if (!camera) {
    Fail(&step, std::string("no main camera to place a ") +
                    (step.point.space == ScriptPoint::Space::Level ? "level" : "world") +
                    " point with");
    return false;
  }
  eng::Vec3 screen = camera->WorldToScreenPoint({world.x, world.y, 0});
  pixels = {screen.x, screen.y};
  return true;
}

void ScenarioRunner::Execute(const ScriptStep& step, size_t index) {
  // Runs up to the wanted frame without running it: at frame 7, atFrame 10 runs three frames, and
  // the step's input is then read by frame 10. If the frame has passed, the failure is noted and
  // the step is still carried out.
  if (step.atFrame) {
    if (*step.atFrame < loop_.frames()) {
      Fail(&step, "atFrame " + std::to_string(*step.atFrame) + " has passed (frame " +
                      std::to_string(loop_.frames()) + " is next)");
    } else {
      RunFrames(*step.atFrame - loop_.frames());
    }
  }
  eng::Vec2 pixels{};
  switch (step.kind) {
    case Kind::Down:
      if (!Resolve(step, pixels)) return;
      eng::Input::SetPointerPosition(pixels);
      eng::Input::SetButton(0, true);
      // No frame runs here, so a down and an up with the same atFrame reach the game together as
      // one tap.
      inputPending_ = true;
      return;
    case Kind::Up:
      // Without a point the button is released wherever the pointer is now.
      if (step.hasPoint) {
        if (!Resolve(step, pixels)) return;
        eng::Input::SetPointerPosition(pixels);
      }
      eng::Input::SetButton(0, false);
      inputPending_ = true;
      return;
    case Kind::Scroll:
      eng::Input::AddScroll(step.point.value);
      inputPending_ = true;
      return;
    case Kind::Back:
      eng::Input::PressBack();
      inputPending_ = true;
      return;
    case Kind::Move: {
      if (!Resolve(step, pixels)) return;
      // A move over zero frames is a jump, which the next frame sees together with any other
      // pending input.
      if (step.frames == 0) {
        eng::Input::SetPointerPosition(pixels);
        inputPending_ = true;
        return;
      }
      // The input written just before (a finger down) gets its own frame at its own point.
      if (inputPending_) RunFrames(1);
      eng::Vec2 from = eng::Input::mousePosition();
      // Starting at 1 makes the first frame move already and the last one arrive: from x 0 to 100
      // in 4 frames the pointer stands at 25, 50, 75 and 100. The target was resolved before the
      // glide, so a camera that moves meanwhile does not shift it.
      for (int64_t k = 1; k <= step.frames; ++k) {
        float t = static_cast<float>(k) / static_cast<float>(step.frames);
        eng::Input::SetPointerPosition(from + (pixels - from) * t);
        RunFrames(1);
      }
      return;
    }
    case Kind::Wait:
      RunFrames(step.frames);
      return;
    case Kind::UntilFrame:
      if (step.frames < loop_.frames()) {
        Fail(&step, "frame " + std::to_string(step.frames) + " has passed (frame " +
                        std::to_string(loop_.frames()) + " is next)");
        return;
      }
      RunFrames(step.frames - loop_.frames());
      return;
    case Kind::Press:
      Press(step);
      return;
    case Kind::ExpectLog:
      ExpectLog(step);
      return;
    case Kind::ExpectShown:
      ExpectObject(step, "shown");
      return;
    case Kind::ExpectHidden:
      ExpectObject(step, "hidden");
      return;
    case Kind::ExpectKey:
      ExpectKey(step);
      return;
    case Kind::Expect:
      Expect(step);
      return;
    case Kind::ExpectNoLog:
      ExpectNoLog(step);
      return;
    case Kind::Restart:
      Restart(step);
      return;
    case Kind::Kill:
      Kill(step, index);
      return;
  }
}

// Clicks a button the way a player would, after checking that a player could: it must be visible,
// interactable, on a canvas and not covered at its centre. Until those checks pass no input is
// written, so a failed press leaves the game untouched.
void ScenarioRunner::Press(const ScriptStep& step) {
  eng::GameObject* object = scene_->FindIncludingInactive(step.path);
  if (!object) return Fail(&step, "no object at \"" + step.path + "\"");
  if (!object->activeInHierarchy()) return Fail(&step, step.path + " is hidden");
  auto* button = object->GetComponent<eng::Button>();
  if (!button) return Fail(&step, step.path + " has no Button");
  if (!button->IsInteractable()) return Fail(&step, step.path + " is not interactable");
  auto* rect = dynamic_cast<eng::RectTransform*>(object->transform());
  auto* ui = scene_->FindService<eng::UiSystem>();
  if (!rect || !ui) return Fail(&step, step.path + " is not on a canvas");
  // Brings the layout up to date first, since the rectangle and the ray below would otherwise use
  // positions from before the latest changes.
  eng::UiSystem::ForceUpdateCanvases(*scene_);
  eng::Rect r = rect->screenRect();
  eng::Vec2 centre{r.x + r.width / 2, r.y + r.height / 2};
  eng::Graphic* hit = ui->Raycast(centre);
  // The ray may land on a label or icon inside the button, so the button above the hit is
  // compared. Something else lying over the centre gives another button or none, and the press
  // fails with the path of what was hit.
  if (ButtonAbove(hit) != button) {
    std::ostringstream at;
    at << "(" << centre.x << ", " << centre.y << ")";
    return Fail(&step, "the pointer at " + at.str() + " lands on " +
                           (hit ? hit->gameObject()->path() : std::string("nothing")) +
                           ", not on " + step.path);
  }
  // A real click: pressed in one frame, released over the button in the next.
  if (inputPending_) RunFrames(1);
  eng::Input::SetPointerPosition(centre);
  eng::Input::SetButton(0, true);
  RunFrames(1);
  eng::Input::SetButton(0, false);
  RunFrames(1);
}

void ScenarioRunner::ExpectLog(const ScriptStep& step) {
  // Zero frames means one look at the lines already there. With 5 frames at frame 10 the deadline
  // is 15, and the lines are looked at before every frame and once more at the deadline.
  int64_t deadline = loop_.frames() + step.frames;
  size_t checked = 0;
  while (true) {
    for (; checked < lines_.size(); ++checked) {
      // The search starts at the first line of the run, so a line logged before this step also
      // counts. A match uses the line up: two expectLog steps with the same text need two lines.
      LoggedLine& line = lines_[checked];
      if (!line.matched && line.text.find(step.text) != std::string::npos) {
        line.matched = true;
        return;
      }
    }
    if (loop_.frames() >= deadline) break;
    // New lines may make the vector move its storage, so the scan keeps an index across frames; it
    // also spares the lines already looked at.
    RunFrames(1);
  }
  Fail(&step, "no log line containing \"" + step.text + "\" within " + Seconds(step.frames) +
                  " (by frame " + std::to_string(deadline) + ")");
}

// Checks the current state once, without waiting. Any state text other than the wanted one fails
// and is quoted in the message.
void ScenarioRunner::ExpectObject(const ScriptStep& step, const char* wanted) {
  std::string state = ObjectState(*scene_, step.path);
  if (state != wanted) Fail(&step, step.path + " is " + state + ", expected " + wanted);
}

void ScenarioRunner::ExpectKey(const ScriptStep& step) {
  eng::Json stored = ReadStoredValue(step.text);
  // An expected null means that the key must not be stored at all.
  bool ok = step.value.is_null() ? stored.is_null() : StoredValueEquals(stored, step.value);
  if (!ok) {
    Fail(&step, "stored key " + step.text + " is " + Describe(stored) + ", expected " +
                    Describe(step.value));
  }
}

}  // namespace app

namespace app {

// Tries the probe before each frame until it holds or the deadline is reached; with zero frames it
// is tried once. A value that cannot be read is tried again like a wrong one, because the object
// may appear within the time allowed.
void ScenarioRunner::Expect(const ScriptStep& step) {
  int64_t deadline = loop_.frames() + step.frames;
  std::optional<eng::Json> found;
  std::string why;
  while (true) {
    // Keeps a reason from an earlier try out of the final message.
    why.clear();
    found = ReadProbe(*scene_, step.probe, loop_.frames(), why);
    if (found && step.comparison.Holds(*found)) return;
    if (loop_.frames() >= deadline) break;
    RunFrames(1);
  }
  std::string when = step.frames > 0 ? " within " + Seconds(step.frames) + " (by frame " +
                                           std::to_string(deadline) + ")"
                                     : " at frame " + std::to_string(loop_.frames());
  if (!found) {
    return Fail(&step, step.probe.Describe() + ": " + why + when + ", expected " +
                           step.comparison.Describe());
  }
  Fail(&step, step.probe.Describe() + " is " + found->dump() + when + ", expected " +
                  step.comparison.Describe());
}

void ScenarioRunner::ExpectNoLog(const ScriptStep& step) {
  // Taken before the frames run, so that by default only lines logged during this step count;
  // sinceStart widens the search to the whole run. Lines already matched by expectLog count here
  // as well.
  size_t from = step.sinceStart ? 0 : lines_.size();
  RunFrames(step.frames);
  for (size_t i = from; i < lines_.size(); ++i) {
    if (lines_[i].text.find(step.text) == std::string::npos) continue;
    return Fail(&step, "a log line contains \"" + step.text + "\" (frame " +
                           std::to_string(lines_[i].frame) + ": " + lines_[i].text + ")");
  }
}

// Starts the game again in the middle of the script. The presets are not applied a second time, so
// the stored keys stay as the game left them, which is what lets a script check saved progress.
void ScenarioRunner::Restart(const ScriptStep& step) {
  // Input written just before reaches the game before it quits.
  if (inputPending_) RunFrames(1);
  if (freshAfterKill_) {
    freshAfterKill_ = false;
    // This process is the new start after a kill: its scene is new already.
    eng::Log::Info("restart: the game starts again after the kill");
  } else {
    if (!host_.restart) return Fail(&step, "this run cannot restart the game");
    eng::Log::Info("restart: the game quits and starts again");
    // The runner and the loop both have to switch to the new scene, or later steps would look into
    // the old one.
    scene_ = host_.restart();
    loop_.SetScene(*scene_);
  }
  // A button still held at the restart must not carry over into the new start.
  eng::Input::Reset();
  eng::Input::BeginFrame();
  // The result can be ignored, as LoadContent has already reported a failure.
  LoadContent();
}

void ScenarioRunner::Kill(const ScriptStep& step, size_t index) {
  if (!host_.kill) return Fail(&step, "this run cannot end its process");
  eng::Log::Info("kill: the game ends abruptly");
  std::string why;
  // When the host succeeds this call does not return, so the lines below handle only the failed
  // case. The state has to be complete by now, as it is all the next process gets.
  host_.kill(ResumeState(index), why);
  host_.kill = nullptr;  // it returned: the process could not be replaced
  Fail(&step, "the game could not be ended: " + why);
}

}  // namespace app

/*
 * Turns the JSON text of a scenario script into a ScenarioScript, or into one line saying what is
 * wrong with it. The text is parsed as JSON first; ReadScript then checks the top-level keys and
 * sends each entry of "steps" through ReadStep, and a last pass checks that kills and restarts
 * pair up. The readers share one Reader, which writes its message into a string owned by the parse
 * function. A reader that fails returns false and its callers pass that straight up, so the first
 * problem found is the one reported.
 */
#include "app/scenario_script.h"

#include <cmath>
#include <initializer_list>

#include "engine/io/resources.h"
#include "engine/platform/frame_loop.h"
#include "engine/prefab/json_text.h"

namespace app {
namespace {

using eng::Json;
using Kind = ScriptStep::Kind;

// One row of the step table. The strings of extra belong to the row they were written in: copying
// a StepName copies only a view of them, so rows are used by pointer or reference into the static
// table.
struct StepName {
  const char* key;
  Kind kind;
  /// The keys allowed beside the step's own one (atFrame and note go everywhere).
  std::initializer_list<const char*> extra;
};

// Used in messages only and kept by hand, so a step added to kSteps has to be added here too.
constexpr const char* kStepList =
    "down, move, up, scroll, back, wait, waitFrames, untilFrame, press, expectLog, expectShown, "
    "expectHidden, "
    "expectKey, expect, expectNoLog, restart, kill";

// "wait" and "waitFrames" share a kind; ReadStep looks at the key again to tell seconds from
// frames. An extra key must not also be a step's own key, or ReadStep would count two steps in the
// entry.
const StepName kSteps[] = {
    {"down", Kind::Down, {}},
    {"move", Kind::Move, {"seconds", "frames"}},
    {"up", Kind::Up, {}},
    {"scroll", Kind::Scroll, {}},
    {"back", Kind::Back, {}},
    {"wait", Kind::Wait, {}},
    {"waitFrames", Kind::Wait, {}},
    {"untilFrame", Kind::UntilFrame, {}},
    {"press", Kind::Press, {}},
    {"expectLog", Kind::ExpectLog, {"within"}},
    {"expectShown", Kind::ExpectShown, {}},
    {"expectHidden", Kind::ExpectHidden, {}},
    {"expectKey", Kind::ExpectKey, {"value"}},
    {"expect", Kind::Expect, {"equals", "near", "tolerance", "in", "oneOf", "within"}},
    {"expectNoLog", Kind::ExpectNoLog, {"for"}},
    {"restart", Kind::Restart, {}},
    {"kill", Kind::Kill, {}},
};

// A top-level key outside this list fails the script, so a misspelt name is not silently ignored.
const char* const kTopKeys[] = {"note", "scene", "level",       "seed",    "screen",
                                "data", "steps", "allowErrors", "snapshot"};

// Each check returns false with a message relative to where; the caller adds the file.
class Reader {
 public:
  // Keeps a reference, so the string must outlive the reader.
  explicit Reader(std::string& error) : error_(error) {}

  // The result is false in every case, which lets a check end with "return r.Fail(...)". An empty
  // where stands for the script as a whole and leaves out the prefix.
  bool Fail(const std::string& where, const std::string& what) {
    error_ = where.empty() ? what : where + ": " + what;
    return false;
  }

  bool String(const Json& j, const std::string& where, std::string& out) {
    if (!j.is_string() || j.get<std::string>().empty()) {
      return Fail(where, "expected a non-empty string");
    }
    out = j.get<std::string>();
    return true;
  }

  // A number written with a decimal point, such as 3.0, is not an integer to the JSON library and
  // is refused. An unsigned value too big for int64_t turns negative in the conversion and fails
  // the same test as -1.
  bool WholeNumber(const Json& j, const std::string& where, int64_t& out) {
    if (!j.is_number_integer() || j.get<int64_t>() < 0) {
      return Fail(where, "expected a whole number of 0 or more");
    }
    out = j.get<int64_t>();
    return true;
  }

  // Gives frames, not seconds. Writing the test as !(x >= 0) also refuses NaN, and the upper limit
  // bounds what FramesFor has to round into an integer.
  bool Seconds(const Json& j, const std::string& where, int64_t& frames) {
    if (!j.is_number() || !(j.get<double>() >= 0) || j.get<double>() > 1e6) {
      return Fail(where, "expected seconds, a number of 0 or more");
    }
    frames = FramesFor(j.get<double>());
    return true;
  }

  // A bare array means pixels. An object counts only with exactly one key, "world" or "level";
  // with both, or with an additional key, xy still points at the object itself and the array test
  // below refuses it.
  bool Point(const Json& j, const std::string& where, ScriptPoint& out) {
    const Json* xy = &j;
    out.space = ScriptPoint::Space::Pixels;
    if (j.is_object() && j.size() == 1 && j.contains("world")) {
      xy = &j["world"];
      out.space = ScriptPoint::Space::World;
    } else if (j.is_object() && j.size() == 1 && j.contains("level")) {
      xy = &j["level"];
      out.space = ScriptPoint::Space::Level;
    }
    // The order matters: the elements may be indexed only once the value is known to be an array
    // of two.
    if (!xy->is_array() || xy->size() != 2 || !(*xy)[0].is_number() || !(*xy)[1].is_number()) {
      return Fail(where,
                  "expected a point: [x, y] in pixels, {\"world\": [x, y]} or {\"level\": [x, y]}");
    }
    out.value = {(*xy)[0].get<float>(), (*xy)[1].get<float>()};
    return true;
  }

  // Appends to out, so strings before a bad one stay there on failure. The message carries the
  // index, as in "snapshot.keys[2]".
  bool Strings(const Json& j, const std::string& where, std::vector<std::string>& out) {
    if (!j.is_array()) return Fail(where, "expected an array of strings");
    for (size_t i = 0; i < j.size(); ++i) {
      std::string s;
      if (!String(j[i], where + "[" + std::to_string(i) + "]", s)) return false;
      out.push_back(s);
    }
    return true;
  }

 private:
  std::string& error_;
};

bool IsOneOf(const std::string& key, std::initializer_list<const char*> keys) {
  for (const char* k : keys) {
    if (key == k) return true;
  }
  return false;
}

// A probe that passes has either a non-empty snapshotPath or a non-empty object and field, never
// both, since String refuses empty text.
bool ReadProbe(Reader& r, const Json& j, const std::string& at, Probe& probe) {
  if (j.is_string()) return r.String(j, at, probe.snapshotPath);
  const char* shape =
      "expected a snapshot path (\"hand.position.0\") or {\"object\": path, \"field\": "
      "name} with an optional \"component\"";
  if (!j.is_object()) return r.Fail(at, shape);
  for (auto& [key, value] : j.items()) {
    if (key != "object" && key != "component" && key != "field") {
      return r.Fail(at, "unknown key \"" + key + "\" (" + shape + ")");
    }
  }
  if (!j.contains("object") || !j.contains("field")) return r.Fail(at, shape);
  if (!r.String(j["object"], at + ".object", probe.object)) return false;
  if (!r.String(j["field"], at + ".field", probe.field)) return false;
  return !j.contains("component") || r.String(j["component"], at + ".component", probe.component);
}

// Takes the whole step object, because the comparison keys stand beside "expect" and not inside
// it.
bool ReadComparison(Reader& r, const Json& j, const std::string& where, Comparison& out) {
  // Counts the forms present, so that both none and several are refused: {"equals": 1, "in": [0,
  // 2]} gives 2.
  int given = static_cast<int>(j.contains("equals")) + static_cast<int>(j.contains("near")) +
              static_cast<int>(j.contains("in")) + static_cast<int>(j.contains("oneOf"));
  if (given != 1) {
    return r.Fail(where,
                  "expect takes one of \"equals\", \"near\" (with \"tolerance\"), \"in\" or "
                  "\"oneOf\"");
  }
  // ReadStep lets "tolerance" through for every expect step, so {"equals": 1, "tolerance": 0.1}
  // has to be caught here or the tolerance would be dropped unnoticed.
  if (j.contains("tolerance") && !j.contains("near")) {
    return r.Fail(where, "\"tolerance\" goes with \"near\"");
  }
  // Any JSON value will do, null, arrays and objects included.
  if (j.contains("equals")) {
    out.kind = Comparison::Kind::Equals;
    out.expected = j["equals"];
    return true;
  }
  if (j.contains("oneOf")) {
    if (!j["oneOf"].is_array() || j["oneOf"].empty()) {
      return r.Fail(where + ".oneOf", "expected a non-empty array of values");
    }
    out.kind = Comparison::Kind::OneOf;
    out.expected = j["oneOf"];
    return true;
  }
  if (j.contains("in")) {
    const Json& range = j["in"];
    // Equal ends are allowed: [2, 2] accepts a single value, while [3, 1] is refused.
    if (!range.is_array() || range.size() != 2 || !range[0].is_number() || !range[1].is_number() ||
        range[0].get<double>() > range[1].get<double>()) {
      return r.Fail(where + ".in", "expected [lo, hi], two numbers with lo <= hi");
    }
    out.kind = Comparison::Kind::In;
    out.expected = range;
    return true;
  }
  // Exactly one form was given and the other three have returned, so "near" must be present.
  const Json& near = j["near"];
  bool numbers = near.is_number();
  // An empty array leaves numbers false and is refused; one element that is not a number is enough
  // to refuse the rest.
  if (near.is_array() && !near.empty()) {
    numbers = true;
    for (const Json& v : near) numbers = numbers && v.is_number();
  }
  if (!numbers) return r.Fail(where + ".near", "expected a number or an array of numbers");
  if (!j.contains("tolerance") || !j["tolerance"].is_number() ||
      !(j["tolerance"].get<double>() >= 0)) {
    return r.Fail(where, "\"near\" needs \"tolerance\", a number of 0 or more");
  }
  out.kind = Comparison::Kind::Near;
  out.expected = near;
  out.tolerance = j["tolerance"].get<double>();
  return true;
}

// Works in three stages: find the one step key, refuse keys that do not belong to it, then read
// its argument by kind. Fields the entry does not mention keep the defaults of ScriptStep, so step
// should come in fresh.
bool ReadStep(Reader& r, const Json& j, const std::string& where, ScriptStep& step) {
  if (!j.is_object()) return r.Fail(where, "expected a step object, such as {\"wait\": 1}");
  const StepName* name = nullptr;
  // Goes on after a match to catch a second step. The message names the two in table order: an
  // entry with "up" written before "down" is still reported as "down" and "up".
  for (const StepName& candidate : kSteps) {
    if (!j.contains(candidate.key)) continue;
    if (name) {
      return r.Fail(where, std::string("two steps in one entry: \"") + name->key + "\" and \"" +
                               candidate.key + "\"");
    }
    name = &candidate;
  }
  if (!name) {
    // A leftover key is most likely a misspelt step and is named. An entry holding just atFrame or
    // note gets past this loop to the message below.
    for (auto& [key, value] : j.items()) {
      if (key != "atFrame" && key != "note") {
        return r.Fail(where, "unknown step \"" + key + "\" (a step is one of " + kStepList + ")");
      }
    }
    return r.Fail(where, std::string("no step in this entry (a step is one of ") + kStepList + ")");
  }
  // Extras are checked against this step alone: {"wait": 1, "within": 2} fails with unknown key
  // "within" for wait.
  for (auto& [key, value] : j.items()) {
    if (key == name->key || key == "atFrame" || key == "note" || IsOneOf(key, name->extra)) {
      continue;
    }
    return r.Fail(where, "unknown key \"" + key + "\" for " + name->key);
  }

  step.kind = name->kind;
  // Built from the key as written, so "wait" and "waitFrames" stay distinct in failure lines
  // though their kind is the same.
  step.label = where + " (" + name->key + ")";
  const std::string at = where + "." + name->key;
  const Json& arg = j[name->key];
  if (j.contains("atFrame")) {
    int64_t frame = 0;
    if (!r.WholeNumber(j["atFrame"], where + ".atFrame", frame)) return false;
    step.atFrame = frame;
  }
  switch (step.kind) {
    case Kind::Down:
      step.hasPoint = true;
      return r.Point(arg, at, step.point);
    case Kind::Up:
      // {"up": true} leaves hasPoint false, meaning no position was given. False is not a point
      // either, so it fails in Point.
      if (arg.is_boolean() && arg.get<bool>()) return true;
      step.hasPoint = true;
      return r.Point(arg, at, step.point);
    case Kind::Move:
      step.hasPoint = true;
      if (!r.Point(arg, at, step.point)) return false;
      // With neither key, frames stays 0, the same as an explicit "frames": 0.
      if (j.contains("seconds") && j.contains("frames")) {
        return r.Fail(where, "move takes \"seconds\" or \"frames\", not both");
      }
      if (j.contains("seconds")) return r.Seconds(j["seconds"], where + ".seconds", step.frames);
      if (j.contains("frames")) return r.WholeNumber(j["frames"], where + ".frames", step.frames);
      return true;
    case Kind::Scroll:
      // The notches travel in point.value; hasPoint stays false and space has no meaning here.
      // Negative and fractional values pass.
      if (!arg.is_array() || arg.size() != 2 || !arg[0].is_number() || !arg[1].is_number()) {
        return r.Fail(at, "expected wheel notches [x, y] (y up the page)");
      }
      step.point.value = {arg[0].get<float>(), arg[1].get<float>()};
      return true;
    case Kind::Back:
      if (arg.is_boolean() && arg.get<bool>()) return true;
      return r.Fail(at, "expected true");
    case Kind::Wait:
      // Both spellings end up as frames: "wait" is converted from seconds, "waitFrames" is stored
      // as given.
      if (j.contains("wait")) return r.Seconds(arg, at, step.frames);
      return r.WholeNumber(arg, at, step.frames);
    case Kind::UntilFrame:
      // Here frames holds an absolute frame number, not a duration.
      return r.WholeNumber(arg, at, step.frames);
    case Kind::Press:
    case Kind::ExpectShown:
    case Kind::ExpectHidden:
      return r.String(arg, at, step.path);
    case Kind::ExpectLog:
      if (!r.String(arg, at, step.text)) return false;
      if (j.contains("within")) return r.Seconds(j["within"], where + ".within", step.frames);
      return true;
    case Kind::ExpectKey:
      if (!r.String(arg, at, step.text)) return false;
      // Null is a real expectation, so a forgotten "value" must not be read as one. contains is
      // true for a key whose value is null, which keeps the two apart.
      if (!j.contains("value")) return r.Fail(at, "missing \"value\" (null: the key is absent)");
      step.value = j["value"];
      if (!step.value.is_null() && !step.value.is_number() && !step.value.is_string() &&
          !step.value.is_boolean()) {
        return r.Fail(where + ".value", "expected a number, a string, a boolean or null");
      }
      return true;
    case Kind::Expect:
      if (!ReadProbe(r, arg, at, step.probe)) return false;
      if (!ReadComparison(r, j, where, step.comparison)) return false;
      if (j.contains("within")) return r.Seconds(j["within"], where + ".within", step.frames);
      return true;
    case Kind::ExpectNoLog:
      if (!r.String(arg, at, step.text)) return false;
      // Leaving out "for" is not the same as "for": 0, which gives zero frames with sinceStart
      // false.
      step.sinceStart = !j.contains("for");
      if (j.contains("for")) return r.Seconds(j["for"], where + ".for", step.frames);
      return true;
    case Kind::Restart:
    case Kind::Kill:
      // Only true is accepted, so {"kill": false} is an error and not a step that does nothing.
      if (!arg.is_boolean() || !arg.get<bool>()) return r.Fail(at, "expected true");
      return true;
  }
  return true;
}

// Each key is optional: without "fresh" or "keys" the script keeps its defaults, a fresh store and
// no preset keys.
bool ReadData(Reader& r, const Json& j, ScenarioScript& out) {
  if (!j.is_object()) return r.Fail("data", "expected {\"fresh\": true, \"keys\": {...}}");
  for (auto& [key, value] : j.items()) {
    if (key == "fresh") {
      if (!value.is_boolean()) return r.Fail("data.fresh", "expected true or false");
      out.fresh = value.get<bool>();
    } else if (key == "keys") {
      if (!value.is_object()) return r.Fail("data.keys", "expected an object of stored keys");
      for (auto& [name, stored] : value.items()) {
        // Null is refused here, unlike in expectKey: a key that should be absent is simply not
        // listed.
        if (!stored.is_number() && !stored.is_string() && !stored.is_boolean()) {
          return r.Fail("data.keys." + name, "expected a number, a string or a boolean");
        }
      }
      out.presetKeys = value;
    } else if (key == "backend") {
      // Read by the test that starts the local services backend (tools/services).
      if (!value.is_object()) return r.Fail("data.backend", "expected an object");
    } else {
      return r.Fail("data", "unknown key \"" + key + "\" (expected fresh, keys or backend)");
    }
  }
  return true;
}

bool ReadSnapshot(Reader& r, const Json& j, ScenarioScript& out) {
  if (!j.is_object()) return r.Fail("snapshot", "expected {\"keys\": [...], \"objects\": [...]}");
  for (auto& [key, value] : j.items()) {
    if (key == "keys") {
      if (!r.Strings(value, "snapshot.keys", out.snapshotKeys)) return false;
    } else if (key == "objects") {
      if (!r.Strings(value, "snapshot.objects", out.snapshotObjects)) return false;
    } else if (key == "transforms") {
      if (!r.Strings(value, "snapshot.transforms", out.snapshotTransforms)) return false;
    } else {
      return r.Fail("snapshot",
                    "unknown key \"" + key + "\" (expected keys, objects or transforms)");
    }
  }
  return true;
}

// Fills out as it goes, so after a failure it may hold part of the script.
bool ReadScript(Reader& r, const Json& j, ScenarioScript& out) {
  if (!j.is_object()) return r.Fail("", "expected a script object {\"steps\": [...]}");
  for (auto& [key, value] : j.items()) {
    bool known = false;
    for (const char* k : kTopKeys) known = known || key == k;
    if (!known) return r.Fail("", "unknown key \"" + key + "\"");
  }
  if (j.contains("scene") && !r.String(j["scene"], "scene", out.scene)) return false;
  if (j.contains("level") && !r.String(j["level"], "level", out.level)) return false;
  // String refuses empty text, so a non-empty member means that the key was given.
  if (!out.scene.empty() && !out.level.empty()) {
    return r.Fail("", "give \"scene\" or \"level\", not both");
  }
  if (j.contains("seed")) {
    // Non-negative integers parse as unsigned, so -1 and 1.0 are refused while the full uint64_t
    // range is open, beyond what WholeNumber allows.
    if (!j["seed"].is_number_unsigned()) return r.Fail("seed", "expected a whole number");
    out.seed = j["seed"].get<uint64_t>();
  }
  if (j.contains("screen")) {
    const Json& s = j["screen"];
    // The range is tested as int64_t before narrowing to int, so a huge number cannot wrap into an
    // accepted size. [8192, 1] passes and [8193, 1] does not.
    bool ok = s.is_array() && s.size() == 2 && s[0].is_number_integer() &&
              s[1].is_number_integer() && s[0].get<int64_t>() > 0 && s[1].get<int64_t>() > 0 &&
              s[0].get<int64_t>() <= 8192 && s[1].get<int64_t>() <= 8192;
    if (!ok) return r.Fail("screen", "expected [width, height] in pixels, 1 to 8192 each");
    out.screenWidth = s[0].get<int>();
    out.screenHeight = s[1].get<int>();
  }
  if (j.contains("data") && !ReadData(r, j["data"], out)) return false;
  if (j.contains("allowErrors")) {
    if (!j["allowErrors"].is_boolean()) return r.Fail("allowErrors", "expected true or false");
    out.allowErrors = j["allowErrors"].get<bool>();
  }
  if (j.contains("snapshot") && !ReadSnapshot(r, j["snapshot"], out)) return false;
  if (!j.contains("steps")) return r.Fail("", "missing \"steps\" (an array of steps)");
  const Json& steps = j["steps"];
  if (!steps.is_array()) return r.Fail("steps", "expected an array of steps");
  for (size_t i = 0; i < steps.size(); ++i) {
    ScriptStep step;
    if (!ReadStep(r, steps[i], "steps[" + std::to_string(i) + "]", step)) return false;
    out.steps.push_back(std::move(step));
  }
  // Needs a pass of its own, since the step after a kill is not known while the kill is being
  // read.
  for (size_t i = 0; i < out.steps.size(); ++i) {
    if (out.steps[i].kind != Kind::Kill) continue;
    // Nothing runs between an abrupt end and the next start: the game is not there.
    if (i + 1 == out.steps.size() || out.steps[i + 1].kind != Kind::Restart ||
        out.steps[i + 1].atFrame) {
      return r.Fail("steps[" + std::to_string(i) + "]",
                    "a kill is followed by {\"restart\": true} (without atFrame)");
    }
  }
  return true;
}

}  // namespace

// Halves round away from zero: a time of 4.6 steps gives 5 frames and 2.5 gives 3. A positive time
// under half a step gives 0, so it runs no frame at all.
int64_t FramesFor(double seconds) {
  return static_cast<int64_t>(std::llround(seconds / static_cast<double>(eng::kFrameStep)));
}

bool ParseScenarioScript(const std::string& text, const std::string& file, ScenarioScript& out,
                         std::string& error) {
  // Clears whatever an earlier parse left, since the readers append to vectors and skip absent
  // keys.
  out = ScenarioScript{};
  out.file = file;
  Json j;
  std::string why;
  if (!eng::ParseJsonText(text, j, why)) {
    error = file + ": malformed JSON: " + why;
    return false;
  }
  // The reader writes into why, so both stages share one message and the file name is put in front
  // once.
  Reader reader(why);
  if (!ReadScript(reader, j, out)) {
    error = file + ": " + why;
    return false;
  }
  return true;
}

// When the file cannot be read, out is left untouched; otherwise ParseScenarioScript resets it.
bool LoadScenarioScript(const std::string& file, ScenarioScript& out, std::string& error) {
  std::string why;
  std::optional<std::string> text = eng::Resources::ReadFile(file, &why);
  if (!text) {
    error = file + ": " + why;
    return false;
  }
  return ParseScenarioScript(*text, file, out, error);
}

}  // namespace app

/*
 * Parses skeleton JSON into SkeletonData and answers lookups by time on it. ParseSkeletonData
 * walks the animations, ReadAnimation their parts and slots, and ReadTimeline and ReadFrames the
 * keys; on failure the callers prefix their own location, so the message leads from the file down
 * to the property. The key readers reject empty arrays and times that run backwards: Sample and
 * LastKeyTime rely on both, FrameAt on the order. LoadSkeletonData keeps one parsed object per
 * file.
 */
#include "engine/anim/skeleton_data.h"

#include <algorithm>
#include <mutex>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "engine/io/resources.h"

namespace eng {

using Json = nlohmann::json;  // the same alias as the prefab fields' (engine/prefab/field_codec.h)

namespace {

// Selects the value shapes ReadValue accepts and the timeline ReadAnimation fills.
enum class Property { Position, Rotation, Scale };

// Reads a key's value: position [x, y(, z)]; rotation degrees; scale a number or [x, y(, z)].
bool ReadValue(const Json& j, Property property, Vec3& out) {
  if (property == Property::Rotation) {
    if (!j.is_number()) return false;
    out = {0, 0, j.get<float>()};
    return true;
  }
  if (property == Property::Scale && j.is_number()) {
    const float s = j.get<float>();
    out = {s, s, s};
    return true;
  }
  if (!j.is_array() || j.size() < 2 || j.size() > 3) return false;
  for (auto& e : j) {
    if (!e.is_number()) return false;
  }
  // A missing z depends on the property, since a scale of 0 would flatten the part: [0.9, 0.9]
  // becomes (0.9, 0.9, 1) as a scale, while [0, -0.3] becomes (0, -0.3, 0) as a position.
  const float z = j.size() == 3 ? j[2].get<float>() : (property == Property::Scale ? 1.0f : 0.0f);
  out = {j[0].get<float>(), j[1].get<float>(), z};
  return true;
}

// previous carries the last accepted time from key to key and starts at 0 in the callers. Equal
// times pass, so two keys at 0.2 can make a value jump there.
bool ReadTime(const Json& key, float& out, float& previous) {
  // The contains test has to come first: operator[] on a const Json must not be given a missing
  // key.
  if (!key.is_object() || !key.contains("time") || !key["time"].is_number()) return false;
  out = key["time"].get<float>();
  if (out < 0 || out < previous) return false;
  previous = out;
  return true;
}

bool ReadTimeline(const Json& j, Property property, Timeline& out, std::string& error) {
  if (!j.is_array() || j.empty()) {
    error = "expected a non-empty array of keys";
    return false;
  }
  float previous = 0;
  for (auto& key : j) {
    Keyframe k;
    if (!ReadTime(key, k.time, previous)) {
      error = "every key needs a \"time\" in seconds, not before the key ahead of it";
      return false;
    }
    if (!key.contains("value") || !ReadValue(key["value"], property, k.value)) {
      error = property == Property::Rotation ? "\"value\": expected degrees"
              : property == Property::Scale  ? "\"value\": expected a number or [x, y(, z)]"
                                             : "\"value\": expected [x, y(, z)]";
      return false;
    }
    const std::string curve = key.value("curve", std::string("linear"));
    if (curve != "linear" && curve != "stepped") {
      error = "\"curve\": expected \"linear\" or \"stepped\"";
      return false;
    }
    k.stepped = curve == "stepped";
    out.keys.push_back(k);
  }
  return true;
}

bool ReadFrames(const Json& j, FrameSequence& out, std::string& error) {
  if (!j.is_array() || j.empty()) {
    error = "expected a non-empty array of frame keys";
    return false;
  }
  float previous = 0;
  for (auto& key : j) {
    FrameKey k;
    if (!ReadTime(key, k.time, previous)) {
      error = "every key needs a \"time\" in seconds, not before the key ahead of it";
      return false;
    }
    // A key without "show" reads as null and so hides the slot's frames just as an explicit null
    // does; k.frame then stays "".
    const Json show = key.value("show", Json());
    if (!show.is_null() && !show.is_string()) {
      error = "\"show\": expected a frame name or null";
      return false;
    }
    if (show.is_string()) k.frame = show.get<std::string>();
    out.keys.push_back(k);
  }
  return true;
}

// Keys are in time order, so back() is the latest of its list. An animation without any keys gets
// 0.
float LastKeyTime(const SkeletonAnimationData& a) {
  float last = 0;
  for (auto& p : a.parts) {
    for (auto* t : {&p.position, &p.rotation, &p.scale}) {
      if (*t) last = std::max(last, (*t)->keys.back().time);
    }
  }
  for (auto& f : a.frames) last = std::max(last, f.keys.back().time);
  return last;
}

// On failure out may be partly filled; ParseSkeletonData then discards it along with the rest of
// the file.
bool ReadAnimation(const Json& j, SkeletonAnimationData& out, std::string& error) {
  if (!j.is_object()) {
    error = "expected an object";
    return false;
  }
  // Held in locals: items() of a temporary would outlive it.
  const Json parts = j.value("parts", Json::object());
  const Json frames = j.value("frames", Json::object());
  if (!parts.is_object() || !frames.is_object()) {
    error = "\"parts\" and \"frames\" must be objects";
    return false;
  }
  for (auto& [part, props] : parts.items()) {
    PartTimelines p;
    p.part = part;
    if (!props.is_object()) {
      error = "parts." + part + ": expected an object";
      return false;
    }
    const std::pair<const char*, Property> names[] = {{"position", Property::Position},
                                                      {"rotation", Property::Rotation},
                                                      {"scale", Property::Scale}};
    for (auto& [name, property] : names) {
      if (!props.contains(name)) continue;
      Timeline t;
      if (!ReadTimeline(props[name], property, t, error)) {
        error = "parts." + part + "." + name + ": " + error;
        return false;
      }
      // A reference to the optional itself, so the move below fills it. Properties the file omits
      // stay empty, which tells Apply to leave them untouched.
      auto& slot = property == Property::Position   ? p.position
                   : property == Property::Rotation ? p.rotation
                                                    : p.scale;
      slot = std::move(t);
    }
    out.parts.push_back(std::move(p));
  }
  for (auto& [slot, keys] : frames.items()) {
    FrameSequence f;
    f.slot = slot;
    if (!ReadFrames(keys, f, error)) {
      error = "frames." + slot + ": " + error;
      return false;
    }
    out.frames.push_back(std::move(f));
  }
  // The duration need not match the keys: with the last key at 0.2 and a duration of 0.5, the
  // final pose holds for 0.3 seconds, while a duration of 0.1 would end the pass before that key
  // is reached.
  if (j.contains("duration")) {
    if (!j["duration"].is_number() || j["duration"].get<float>() < 0) {
      error = "\"duration\": expected seconds";
      return false;
    }
    out.duration = j["duration"].get<float>();
  } else {
    // Needs the parts and frames read above, as it looks through their keys.
    out.duration = LastKeyTime(out);
  }
  return true;
}

}  // namespace

Vec3 Timeline::Sample(float t) const {
  // Past this line t is later than the first key, so next cannot be begin() and next - 1 is a
  // valid key.
  if (t <= keys.front().time) return keys.front().value;
  // The last key at or before t.
  auto next = std::upper_bound(keys.begin(), keys.end(), t,
                               [](float time, const Keyframe& k) { return time < k.time; });
  if (next == keys.end()) return keys.back().value;
  const Keyframe& at = *(next - 1);
  if (at.stepped || next->time <= at.time) return at.value;
  // Rotation keys of 0 at time 0 and -15 at 0.2, sampled at 0.05, give a factor of 0.25 and so
  // -3.75 degrees.
  return Lerp(at.value, next->value, (t - at.time) / (next->time - at.time));
}

const std::string& FrameSequence::FrameAt(float t) const {
  static const std::string kNone;
  const std::string* shown = &kNone;
  for (auto& k : keys) {
    if (k.time > t) break;
    shown = &k.frame;
  }
  return *shown;
}

// The pointer leads into the map and is valid only while this SkeletonData lives; a TrackEntry
// stores it without sharing ownership.
const SkeletonAnimationData* SkeletonData::FindAnimation(const std::string& name) const {
  auto it = animations.find(name);
  return it == animations.end() ? nullptr : &it->second;
}

std::shared_ptr<SkeletonData> ParseSkeletonData(const std::string& text, std::string& error) {
  // The false turns parse exceptions off, so bad text comes back as a discarded value.
  Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded()) {
    error = "not valid JSON";
    return nullptr;
  }
  if (!j.is_object() || !j.contains("animations") || !j["animations"].is_object()) {
    error = "expected an object with \"animations\"";
    return nullptr;
  }
  auto data = std::make_shared<SkeletonData>();
  for (auto& [name, body] : j["animations"].items()) {
    SkeletonAnimationData a;
    a.name = name;
    if (!ReadAnimation(body, a, error)) {
      error = "animations." + name + ": " + error;
      return nullptr;
    }
    data->animations.emplace(name, std::move(a));
  }
  return data;
}

std::shared_ptr<SkeletonData> LoadSkeletonData(const std::string& path, std::string& error) {
  static std::mutex mutex;
  static std::unordered_map<std::string, std::shared_ptr<SkeletonData>> cache;
  // Held through reading and parsing as well, so two threads asking for the same file cannot both
  // load it.
  std::lock_guard<std::mutex> lock(mutex);
  const std::string file = Resources::FileFor(path, ".json");
  if (auto it = cache.find(file); it != cache.end()) return it->second;
  std::string why;
  auto text = Resources::ReadFile(file, &why);
  if (!text) {
    error = file + ": " + why;
    return nullptr;
  }
  auto data = ParseSkeletonData(*text, error);
  if (!data) {
    error = file + ": " + error;
    return nullptr;
  }
  data->path = path;
  // Only successes are cached; a missing or broken file is read again, and reported again, on the
  // next request.
  cache.emplace(file, data);
  return data;
}

}  // namespace eng

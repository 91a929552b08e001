#pragma once
// The fuzzed entry points: each takes one input as libFuzzer hands it over and feeds it to the
// game's own reader. The same functions are linked into the libFuzzer programs (fuzz preset)
// and into the replay driver that ctest runs over fuzz/regressions/ in every build, so an
// input that once crashed stays a test.

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

/// A level template: parsed, instantiated into a scene with every module, a few frames run.
int Template(const uint8_t* data, size_t size);
/// A scene file: parsed, built into a scene with every module, a few frames run.
int SceneFile(const uint8_t* data, size_t size);
/// The special-level table, with the shipped templates to name.
int SpecialTable(const uint8_t* data, size_t size);
/// A scenario script, parsed only.
int ScenarioScript(const uint8_t* data, size_t size);
/// A settings store file, opened, read and written.
int SettingsStore(const uint8_t* data, size_t size);

/// A promotion document ("ad_inhouse"): parsed, each entry stored and read back.
int PromotionDocument(const uint8_t* data, size_t size);

/// A remote configuration answer: read as the body (its values applied as the game applies
/// them) and as a Retry-After value.
int ConfigAnswer(const uint8_t* data, size_t size);
/// What a push client writes: cut into lines as the socket's bytes are, each line read.
int PushLines(const uint8_t* data, size_t size);
/// An analytics record file: loaded, appended to and written anew.
int AnalyticsRecord(const uint8_t* data, size_t size);

/// A room's share link, read three ways: as the link's text, as the bytes its base64url stands
/// for, and as the unpacked room bytes themselves (so the search reaches the room reader without
/// first having to find deflate). A room that reads is written out as a level source and as a
/// link again, and both must read back as the same room.
int RoomLink(const uint8_t* data, size_t size);

/// The harness of a name ("template", "scene", "special", "script", "settings", "promotion",
/// "config", "push", "analytics", "room"), or null.
using Harness = int (*)(const uint8_t* data, size_t size);
Harness HarnessNamed(const std::string& name);

}  // namespace fuzz

/*
 * Feeds raw bytes to the game's readers and stores, and turns a broken promise into a crash
 * through __builtin_trap. All harnesses but RoomLink call SetUpOnce first. Input that a reader
 * refuses is a normal outcome and returns 0. What parses is taken further: scenes run a few
 * frames, while promotion entries, analytics records and rooms are written and read back. Global
 * state and the per-process folders outlive a single input, so harnesses that touch them reset or
 * empty them for the next one.
 */
#include "fuzz/harnesses.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/modules.h"
#include "app/scenario_script.h"
#include "core/special/special_level.h"
#include "engine/core/log.h"
#include "engine/io/resources.h"
#include "engine/io/settings_store.h"
#include "engine/platform/frame_loop.h"
#include "engine/prefab/instantiate.h"
#include "engine/prefab/json_text.h"
#include "engine/prefab/scene_loader.h"
#include "engine/prefab/template.h"
#include "engine/prefab/template_cache.h"
#include "engine/scene/scene.h"
#include "engine/services/analytics_recorder.h"
#include "engine/services/line_splitter.h"
#include "engine/services/push_messaging.h"
#include "engine/services/remote_config.h"
#include "services/ads/global_variable.h"
#include "services/cross/ads_infor.h"
#include "services/remote/service_control.h"
#include "ui/editor/room/room_bytes.h"
#include "ui/editor/room/room_link.h"
#include "ui/editor/room/room_source.h"

namespace fuzz {
namespace {

// Enough frames for every component to wake, start and take a few steps of physics.
constexpr int kFrames = 5;

// Once per process: every module registered, the log kept off stderr (it would slow every run
// to a crawl and bury the sanitizer's report), the shipped content as the resource root.
void SetUpOnce() {
  // The initialiser of a function-local static runs on the first call only, so later inputs skip
  // the registration.
  static bool done = [] {
    eng::Log::SetStderr(false);
    app::RegisterModules();
    return true;
  }();
  (void)done;
}

// Copies by length, so zero bytes inside the input survive and no terminator is needed.
std::string Text(const uint8_t* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

// Advances by a constant step instead of real time, so a replayed input goes through the same
// frames as the run that found it.
void RunFrames(eng::Scene& scene) {
  for (int i = 0; i < kFrames; ++i) scene.Frame(eng::kFrameStep);
}

}  // namespace

int Template(const uint8_t* data, size_t size) {
  SetUpOnce();
  std::string error;
  auto level = eng::Template::Parse(Text(data, size), "fuzz/template.json", "fuzz", error);
  // A refused template is a pass; a crash while parsing is what counts here.
  if (!level) return 0;
  {
    // The scope ends the scene's life before the unloading below. A failed Instantiate skips the
    // frames but still reaches that unloading.
    eng::Scene scene;
    if (eng::Instantiate(*level, scene, nullptr)) RunFrames(scene);
  }
  // Has to follow the scene's destruction: assets still held by a living scene would count as used
  // and could pile up from input to input.
  eng::AssetLoaders::UnloadUnused();
  return 0;
}

int SceneFile(const uint8_t* data, size_t size) {
  SetUpOnce();
  eng::SceneDocument document;
  std::string error;
  if (!eng::SceneDocument::Parse(Text(data, size), "fuzz/scene.json", document, error)) return 0;
  {
    // Scoped for the same reason as in Template: the scene must be gone before UnloadUnused runs.
    eng::Scene scene;
    if (eng::BuildScene(document, scene)) RunFrames(scene);
  }
  eng::AssetLoaders::UnloadUnused();
  return 0;
}

int SpecialTable(const uint8_t* data, size_t size) {
  SetUpOnce();
  // Answers the parser's question whether a level of that name ships. With the error_code form, a
  // path the file system rejects counts as missing instead of throwing.
  auto exists = [](const std::string& name) {
    std::error_code ec;
    return std::filesystem::is_regular_file(
        eng::Resources::FileFor("SpecialLevel/" + name, ".json"), ec);
  };
  SpecialLevelProblems problems;
  // The problems are collected but not judged; only a table that comes back is held to the checks
  // below.
  auto table = ParseSpecialLevels(Text(data, size), "fuzz/SpecialLevel.json", exists, problems);
  if (table) {
    for (const SpecialLevel& entry : table->specialLevels) {
      // What the table promises: levels in range, names inside the folder.
      if (entry.referenceLevel < 1 || entry.referenceLevel > 270) __builtin_trap();
      // Slashes at both ends let one search catch a ".." part anywhere: "../x" becomes "/../x/"
      // and "a/.." becomes "/a/../", while "a..b" contains no "/../" and passes.
      const std::string wrapped = "/" + entry.name + "/";
      if (entry.name.empty() || entry.name[0] == '/' ||
          entry.name.find('\\') != std::string::npos || wrapped.find("/../") != std::string::npos) {
        __builtin_trap();
      }
    }
  }
  return 0;
}

int ScenarioScript(const uint8_t* data, size_t size) {
  SetUpOnce();
  app::ScenarioScript script;
  std::string error;
  // The result is ignored because accepting and refusing are both valid answers.
  app::ParseScenarioScript(Text(data, size), "fuzz/script.json", script, error);
  return 0;
}

int SettingsStore(const uint8_t* data, size_t size) {
  SetUpOnce();
  // One folder per process, emptied after every input: a corrupt file is moved aside.
  static const std::string folder = [] {
    // The process id keeps fuzzers running side by side from overwriting each other's file.
    std::string f =
        std::filesystem::temp_directory_path() / ("tl-fuzz-settings-" + std::to_string(::getpid()));
    std::filesystem::create_directories(f);
    return f;
  }();
  const std::string file = folder + "/settings.db";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the store opens it. Truncating drops the tail of a longer earlier input.
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  {
    // The store lives only in this scope, so it is finished with the file before the folder is
    // emptied.
    eng::SettingsStore store(eng::SettingsStoreDef{file, 0});
    // Reads by type keys that the input may hold in another form, then changes some and saves, so
    // whatever was loaded also passes through the writer.
    store.GetInt("LastLevelKey", 1);
    store.GetFloat("Volume", 1);
    store.GetString("adsInfor0");
    store.HasKey("SoundKey");
    store.SetInt("CurrentLevelKey", 7);
    store.SetString("adsInfor1", "{}");
    store.DeleteKey("SoundKey");
    store.Save();
  }
  std::error_code ec;
  // Only the contents go: the folder is created once per process, and the next input writes into
  // it again.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    std::filesystem::remove(entry.path(), ec);
  }
  return 0;
}

namespace {

// Lets the JSON writer be the judge: dump throws on bytes that are not UTF-8, and the exception
// becomes false.
bool IsUtf8(const std::string& text) {
  try {
    (void)eng::Json(text).dump();
    return true;
  } catch (const eng::Json::exception&) {
    return false;
  }
}

}  // namespace

int PromotionDocument(const uint8_t* data, size_t size) {
  SetUpOnce();
  const std::string text = Text(data, size);
  std::string error;
  const auto entries = ParseCrossDocument(text, error);
  if (!entries) {
    // A refusal must carry a reason, so no entries together with an empty error is a failure.
    if (error.empty()) __builtin_trap();
    return 0;
  }
  // What the parser promises: a document within its limits, fields free of the separators, and
  // each entry stored and read back as it was (names that are no UTF-8 are stored repaired).
  if (text.size() > kMaxCrossDocumentBytes || entries->empty() ||
      entries->size() > kMaxCrossEntries) {
    __builtin_trap();
  }
  for (const AdsInfor& entry : *entries) {
    for (const std::string* field : {&entry.videoUrl, &entry.GameUrl, &entry.NameGame}) {
      if (field->find_first_of(";-") != std::string::npos) __builtin_trap();
    }
    const std::optional<AdsInfor> back = AdsInforFromJson(AdsInforToJson(entry));
    // The ID must survive for every entry, whatever bytes its texts hold.
    if (!back || back->ID != entry.ID) __builtin_trap();
    // Full equality is asked only when all three texts are UTF-8. A name holding the lone byte
    // 0xFF comes back repaired and so differs, which is no failure.
    if (IsUtf8(entry.videoUrl) && IsUtf8(entry.GameUrl) && IsUtf8(entry.NameGame) &&
        *back != entry) {
      __builtin_trap();
    }
  }
  return 0;
}

int ConfigAnswer(const uint8_t* data, size_t size) {
  SetUpOnce();
  const std::string text = Text(data, size);
  eng::ConfigAnswer answer;
  std::string error;
  // Asks for two keys with empty defaults; the answer may hold those two and at most
  // kMaxUnknownConfigKeys others.
  if (eng::ReadConfigAnswer(text, {{"adduration", ""}, {"ad_inhouse", ""}}, answer, error)) {
    if (answer.values.size() > eng::kMaxUnknownConfigKeys + 2) __builtin_trap();
    // Indexing creates an empty value when the key is absent, so the empty case is applied too.
    ServiceControl::ApplyAdDuration(answer.values["adduration"]);
    // Puts the shared global at a fixed value, so that nothing the applied answer did to it
    // carries into the next input.
    GlobalVariable::timerad = 15;
  }
  // What the wait comes to must stay on the clock.
  const double wait = eng::RetryAfterSeconds(text, 60);
  // The negated form also traps on NaN, for which both comparisons are false. It must come before
  // the cast below, since converting a NaN or an out-of-range double to an integer is undefined.
  if (!(wait >= 0 && wait <= eng::kMaxThrottleSeconds)) __builtin_trap();
  (void)(std::chrono::system_clock::now() + std::chrono::seconds(static_cast<long long>(wait)));
  return 0;
}

int PushLines(const uint8_t* data, size_t size) {
  SetUpOnce();
  eng::LineSplitter lines(eng::kMaxPushLineBytes);
  // Run for each line the splitter hands out: its length must respect the limit, a line read as a
  // token must hold a valid one, and the data entries stay bounded.
  const auto read = [](const std::string& line) {
    if (line.size() > eng::kMaxPushLineBytes) __builtin_trap();
    const eng::PushLine pushed = eng::ReadPushLine(line);
    if (pushed.kind == eng::PushLine::Kind::Token && !eng::IsPushToken(pushed.token)) {
      __builtin_trap();
    }
    if (pushed.message.data.size() > eng::kMaxPushDataEntries) __builtin_trap();
  };
  // In two pieces, as a socket may hand them over.
  const std::string text = Text(data, size);
  // Seven bytes split into three and four, so the cut can fall inside a line, which the splitter
  // then has to join across the two calls.
  lines.Feed(std::string_view(text).substr(0, text.size() / 2), read, nullptr);
  lines.Feed(std::string_view(text).substr(text.size() / 2), read, nullptr);
  // Whatever follows the last line end is read as a line as well, even when it is empty.
  read(lines.TakeRest());
  return 0;
}

int AnalyticsRecord(const uint8_t* data, size_t size) {
  SetUpOnce();
  static const std::string folder = [] {
    std::string f = std::filesystem::temp_directory_path() /
                    ("tl-fuzz-analytics-" + std::to_string(::getpid()));
    std::filesystem::create_directories(f);
    return f;
  }();
  eng::AnalyticsRecorderDef def;
  def.file = folder + "/analytics.jsonl";
  // Closed at the end of the statement, as in SettingsStore, before the recorder loads it.
  std::ofstream(def.file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  {
    // Loads the fuzzed bytes, adds to them and is destroyed at the end of the scope, before a
    // second recorder opens the same file.
    eng::AnalyticsRecorder recorder(def);
    recorder.LogEvent("LevelLoaded_07");
    recorder.SetPushDeviceToken("fuzz-token");
  }
  {
    // What the first wrote, the second reads back.
    eng::AnalyticsRecorder again(def);
    again.LogEvent("LevelLoaded_08");
    // The event just logged is itself unsent, so the count cannot be zero, whatever the file held.
    if (again.unsentCount() == 0) __builtin_trap();
  }
  std::error_code ec;
  std::filesystem::remove(def.file, ec);
  return 0;
}

namespace {

// A room read from a link survives writing: its link and its level source read back as itself.
void RoomWritesBack(const Room& room) {
  Room again;
  std::string error;
  // A failed read traps just like a different room: the writers must cope with whatever the reader
  // lets through.
  if (!RoomFromLink(RoomToLink(room), again, error) || !(again == room)) __builtin_trap();
  if (!RoomFromSource(RoomToSource(room), "room", again, error) || !(again == room))
    __builtin_trap();
}

// A refused link ends quietly; only a room that reads is held to the round trip.
void ReadRoomLink(const std::string& link) {
  Room room;
  std::string error;
  if (RoomFromLink(link, room, error)) RoomWritesBack(room);
}

}  // namespace

int RoomLink(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  ReadRoomLink(Text(data, size));
  // Encoding the input here means the base64url step cannot be what rejects it, so the bytes reach
  // the reader behind it.
  ReadRoomLink(Base64UrlEncode(bytes));
  std::vector<uint8_t> packed = Deflate(bytes);
  // The version byte stands uncompressed in front of the deflated bytes, so it is added after
  // Deflate and before the encoding.
  packed.insert(packed.begin(), kRoomLinkVersion);
  ReadRoomLink(Base64UrlEncode(packed));
  return 0;
}

// Matches the name exactly and gives null for an unknown one, which the replay driver reports with
// exit code 2. A new harness needs a line here to be replayed.
Harness HarnessNamed(const std::string& name) {
  if (name == "template") return &Template;
  if (name == "scene") return &SceneFile;
  if (name == "special") return &SpecialTable;
  if (name == "script") return &ScenarioScript;
  if (name == "settings") return &SettingsStore;
  if (name == "promotion") return &PromotionDocument;
  if (name == "config") return &ConfigAnswer;
  if (name == "push") return &PushLines;
  if (name == "analytics") return &AnalyticsRecord;
  if (name == "room") return &RoomLink;
  return nullptr;
}

}  // namespace fuzz

/*
 * Provides the shared parts of the level tests' fixture: it writes resource files, builds a main
 * scene from JSON text, and looks up results in the captured log and in the two level objects held
 * by the game controller. BuildMainScene has to succeed before InLive or InCopy is called, because
 * both go through GameController::instance. The log queries need no scene; they scan log_, which
 * the sink installed in SetUp fills with one entry per line, stamped with the scene's frame count.
 */
#include "tests/core/level/level_scene.h"

#include <filesystem>
#include <fstream>

#include "engine/prefab/template.h"

namespace {

// A level with one entry in every list the outcome staging touches.
constexpr const char* kLevelTemplate = R"({
  "components": [
    {"type": "LevelContent", "ObjHint": "Hint", "Tutorial": "Tutorial", "stt": "Status",
     "ObjectDelete": ["Trap", null], "offWin": ["Glass"], "ObjectShowWin": ["Shine", null],
     "offClose": ["Smile"], "ObjectShowClose": ["Cry"], "ShowPosClose2": ["Caught"],
     "OffPosClose2": ["Hand"], "objectShowSkip": ["Skipped"], "objectOffSkip": ["Hand"],
     "endingWin": "Ending"}
  ],
  "children": [
    {"name": "Hint", "active": false, "transform": {"position": [1, 2, -3]}},
    {"name": "Tutorial", "active": false},
    {"name": "Status"},
    {"name": "Trap"},
    {"name": "Glass"},
    {"name": "Shine", "active": false},
    {"name": "Smile"},
    {"name": "Cry", "active": false},
    {"name": "Caught", "active": false},
    {"name": "Hand"},
    {"name": "Skipped", "active": false},
    {"name": "Ending", "active": false,
     "components": [{"type": "SpriteRenderer", "color": [1, 1, 1, 0]}]}
  ]
})";

}  // namespace

// The parent folders are made first because an ofstream does not create them. Writing the same
// path again replaces the whole file. The stream is a temporary, so it is flushed and closed
// before the function returns and the text can be loaded at once.
void LevelSceneTest::WriteResource(const std::string& path, const std::string& text) {
  std::filesystem::path file = content_.File(path);
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

// Each id gets the same template text, so id 3 gives "Level/lv3.json" with the same objects as any
// other level.
void LevelSceneTest::WriteLevel(int id) {
  WriteResource("Level/lv" + std::to_string(id) + ".json", kLevelTemplate);
}

// The extra text lands directly after the closing quote of the canvasScaler value, inside the
// GameController's JSON object. It must therefore be empty or start with a comma, as in `, "key":
// 1`. A failed ASSERT returns from this helper only, not from the test that called it.
void LevelSceneTest::BuildMainScene(const std::string& extraController) {
  const std::string text = R"({"roots": [
    {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
    {"name": "Canvas",
     "components": [{"type": "Canvas"}, {"type": "CanvasScaler", "matchWidthOrHeight": 0.5}],
     "children": [
       {"name": "GamePlay",
        "components": [{"type": "GamePlay", "levelName": "Canvas/GamePlay/LevelName",
                        "btnBack": "Canvas/GamePlay/Back", "btnHint": "Canvas/GamePlay/Hint",
                        "btnSkip": "Canvas/GamePlay/Skip"}],
        "children": [
          {"name": "LevelName", "components": [{"type": "Text"}]},
          {"name": "Back", "components": [{"type": "Button", "enabled": false}]},
          {"name": "Hint", "components": [{"type": "Button", "enabled": false}]},
          {"name": "Skip", "components": [{"type": "Button", "enabled": false}]}
        ]},
       {"name": "WinPopup", "active": false, "components": [{"type": "WinPopup"}]},
       {"name": "LosePopup", "active": false, "components": [{"type": "LosePopup"}]},
       {"name": "LevelProgress", "active": false,
        "components": [{"type": "RectTransform"}, {"type": "Canvas"}, {"type": "LevelProgress"}]}
     ]},
    {"name": "UIController",
     "components": [{"type": "UIController", "gamePlay": "Canvas/GamePlay",
                     "winPopup": "Canvas/WinPopup", "losePopup": "Canvas/LosePopup",
                     "hintObj": "Canvas/GamePlay/Hint", "levelProgress": "Canvas/LevelProgress"}]},
    {"name": "Bridge", "components": [{"type": "Bridge"}]},
    {"name": "LevelParent"},
    {"name": "CaptureParent", "transform": {"position": [100, 0]}},
    {"name": "GameController",
     "components": [{"type": "GameController", "levelParent": "LevelParent",
                     "captureParent": "CaptureParent", "canvasScaler": "Canvas")" +
                           extraController + R"(}]}
  ]})";
  eng::SceneDocument document;
  std::string error;
  ASSERT_TRUE(eng::SceneDocument::Parse(text, "main.json", document, error)) << error;
  // A failed build prints the error lines logged so far, since the call itself returns no message
  // here.
  ASSERT_TRUE(eng::BuildScene(document, scene_).has_value()) << ::testing::PrintToString(Errors());
  // The fixture's accessors dereference these two pointers unchecked, so a missing controller is
  // reported here first.
  ASSERT_NE(GameController::instance, nullptr);
  ASSERT_NE(UIController::instance, nullptr);
}

// Lines are stored in the order they were written, so the first match is the earliest. With
// matches in frames 3 and 9, a from of 4 gives 9. The level is not compared, so an error line with
// this text counts too. Frame 0 is a valid result; compare with -1 to detect absence.
int64_t LevelSceneTest::FrameOfLine(const std::string& text, int64_t from) const {
  for (const auto& line : log_) {
    if (line.frame >= from && line.text == text) return line.frame;
  }
  return -1;
}

// Counts exact matches of the whole line, at every log level, since SetUp.
int LevelSceneTest::CountLines(const std::string& text) const {
  int n = 0;
  for (const auto& line : log_) n += line.text == text ? 1 : 0;
  return n;
}

std::vector<std::string> LevelSceneTest::Errors() const {
  std::vector<std::string> out;
  for (const auto& line : log_) {
    if (line.level == eng::LogLevel::Error) out.push_back(line.text);
  }
  return out;
}

// Null when there is no live level, so a test that expects an object should check the pointer
// before using it.
eng::GameObject* LevelSceneTest::InLive(const std::string& path) const {
  eng::GameObject* live = GameController::instance->liveLevel();
  return live ? live->FindChild(path) : nullptr;
}

// Takes the same kind of path as InLive, relative to the level's root, so one path can be used to
// compare both.
eng::GameObject* LevelSceneTest::InCopy(const std::string& path) const {
  eng::GameObject* copy = GameController::instance->captureLevel();
  return copy ? copy->FindChild(path) : nullptr;
}

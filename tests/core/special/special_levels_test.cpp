/*
 * Checks how the JSON table of special levels is loaded and looked up: which level leads to which
 * template path, and which error line a bad table or entry gives. The fixture points the resource
 * root at a temporary folder and collects error lines. Templates have to be written before
 * ControllerOver, which writes the table and then creates the controller that loads it. The
 * looping tests destroy the controller at the end of each pass, before the next one is created.
 * The last test leaves the fixture out and parses the table found under the default resource root.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/special/special_game_controller.h"
#include "engine/core/log.h"
#include "engine/io/resources.h"
#include "engine/io/temp_folder.h"
#include "engine/prefab/template_cache.h"
#include "engine/scene/scene.h"

namespace {

class SpecialLevelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Log::SetStderr(false);
    // The sink holds a pointer to this fixture, so TearDown has to remove it before errors_ is
    // destroyed.
    sink_ = eng::Log::AddSink([this](eng::LogLevel level, const std::string& line) {
      if (level == eng::LogLevel::Error) errors_.push_back(line);
    });
    // The root is global to the process; it is saved so that TearDown can restore it for tests
    // that read the default one.
    oldRoot_ = eng::Resources::Root();
    eng::Resources::SetRoot(root_.path());
  }
  void TearDown() override {
    eng::Resources::SetRoot(oldRoot_);
    eng::Log::RemoveSink(sink_);
    eng::Log::SetStderr(true);
  }
  // How lines name the table in the scratch root, with the ": " that follows.
  static std::string Shown() { return eng::ShownFileFor("SpecialLevel", ".json") + ": "; }
  // A special template of that name in the scratch root.
  void AddTemplate(const std::string& name) {
    // A name may contain folders: "night/bridge" becomes SpecialLevel/night/bridge.json, which is
    // why the parent path is created and not just SpecialLevel. An empty object is enough, since
    // these tests only need the file to exist.
    std::filesystem::path file = root_.File("SpecialLevel/" + name + ".json");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "{}";
  }
  // The controller created over a table file with this text (null: no file).
  SpecialGameController& ControllerOver(const char* text) {
    // Clears the table of an earlier pass, without which the null case would still find a file.
    // Removing a file that is not there is no error.
    std::filesystem::remove(root_.File("SpecialLevel.json"));
    // The temporary stream closes at the end of this statement, so the full text is on disk before
    // the component is added.
    if (text) std::ofstream(root_.File("SpecialLevel.json")) << text;
    return *scene_.CreateObject("Special")->AddComponent<SpecialGameController>();
  }

  // Declared before scene_ so that it outlives it: members are destroyed in reverse order.
  eng::TempFolder root_;
  eng::Scene scene_;
  std::vector<std::string> errors_;
  std::string oldRoot_;
  int sink_ = 0;
};

TEST_F(SpecialLevelsTest, LookupsFollowTheTable) {
  struct Case {
    const char* table;
    int level;
    const char* path;  // "" when the level is ordinary
  };
  // An entry whose template does not exist is skipped with an error, so all names used below need
  // a file.
  for (const char* name : {"first", "second", "lv5_gem", "night/bridge"}) AddTemplate(name);
  const char* twoForOne =
      R"({"specialLevels": [{"name": "first", "referenceLevel": 7},
                            {"name": "second", "referenceLevel": 7}], "other": 1})";
  const char* extraKeys =
      R"({"specialLevels": [{"name": "lv5_gem", "referenceLevel": 5, "note": "x"}]})";
  const char* inFolder = R"({"specialLevels": [{"name": "night/bridge", "referenceLevel": 270}]})";
  // When two entries name level 7, the first in the table wins. Unknown keys, beside the list or
  // inside an entry, are ignored without an error, and 270 is accepted as the upper end of the
  // range.
  for (Case c : {Case{R"({"specialLevels": []})", 7, ""}, Case{twoForOne, 7, "SpecialLevel/first"},
                 Case{twoForOne, 8, ""}, Case{extraKeys, 5, "SpecialLevel/lv5_gem"},
                 Case{inFolder, 270, "SpecialLevel/night/bridge"}, Case{inFolder, 1, ""}}) {
    SCOPED_TRACE(testing::Message() << c.table << " level " << c.level);
    SpecialGameController& special = ControllerOver(c.table);
    EXPECT_EQ(SpecialGameController::instance, &special);
    EXPECT_EQ(special.IsSpecialLevel(c.level), *c.path != '\0');
    // Asking for the path of an ordinary level logs an error, which would break the check below,
    // so only special levels are asked for.
    if (*c.path) {
      EXPECT_EQ(special.GetSpecialLevelPath(c.level), c.path);
    }
    EXPECT_TRUE(errors_.empty()) << errors_.front();
    // The instance pointer must be null as soon as this call returns, with no frame run in
    // between.
    scene_.DestroyImmediate(special.gameObject());
    EXPECT_EQ(SpecialGameController::instance, nullptr);
  }
}

// The table holds level 3 only, so asking for 4 takes the failure path: an empty string and
// exactly one logged line.
TEST_F(SpecialLevelsTest, PathForAnOrdinaryLevelIsEmptyAndLogged) {
  AddTemplate("a");
  SpecialGameController& special =
      ControllerOver(R"({"specialLevels": [{"name": "a", "referenceLevel": 3}]})");
  EXPECT_EQ(special.GetSpecialLevelPath(4), "");
  EXPECT_EQ(errors_, std::vector<std::string>{"Special level null"});
}

TEST_F(SpecialLevelsTest, AnUnusableTableIsOneErrorAndEveryLevelIsOrdinary) {
  struct Case {
    const char* text;  // null: no file
    const char* line;
  };
  for (Case c :
       {Case{nullptr, "cannot read the file; no level uses a special template"},
        Case{"{\"specialLevels\": [\n  {\"name\": \"a\",, \"referenceLevel\": 3}]}",
             "malformed JSON: parse error at line 2, column 16: "
             "syntax error while parsing object key - unexpected ','; expected string literal; "
             "no level uses a special template"},
        Case{"{\"specialLevels\": [],\n \"specialLevels\": [1]}",
             "malformed JSON: duplicate key \"specialLevels\" at "
             "line 2, column 2; no level uses a special template"},
        Case{"{\"levels\": []}",
             "expected an object with a \"specialLevels\" array; no "
             "level uses a special template"},
        Case{"[1, 2]",
             "expected an object with a \"specialLevels\" array; no "
             "level uses a special template"}}) {
    SCOPED_TRACE(c.text ? c.text : "no file");
    // The whole list is compared below, so lines from the previous pass must not remain.
    errors_.clear();
    SpecialGameController& special = ControllerOver(c.text);
    EXPECT_EQ(errors_, std::vector<std::string>{Shown() + c.line});
    EXPECT_TRUE(special.specialLevels.empty());
    EXPECT_FALSE(special.IsSpecialLevel(3));
    scene_.DestroyImmediate(special.gameObject());
  }
}

TEST_F(SpecialLevelsTest, ABadEntryIsOneLineAtLoadAndTheRestOfTheTableWorks) {
  struct Case {
    const char* entry;  // on line 3 of the table, from column 3
    const char* at;     // the text the line points at within the entry; "" the entry itself
    const char* message;
  };
  // Both templates exist, so the entries named lv3 can fail only because of their level.
  AddTemplate("good");
  AddTemplate("lv3");
  // The level must be a whole number from 1 to 270, so 0, 999 and 3.5 are refused. 4294967307 is
  // 2^32 + 11 and would become 11 if cut to 32 bits. Names that step out of the folder are refused
  // for their form, before any question of whether a file exists. The message shows a name with
  // its backslashes doubled, as JSON writes it.
  for (Case c : {
           Case{R"({"name": "lv3", "referenceLevel": 4294967307})", "4294967307",
                "specialLevels[1].referenceLevel: expected a level from 1 to 270, got "
                "4294967307"},
           Case{R"({"name": "lv3", "referenceLevel": 0})", "0",
                "specialLevels[1].referenceLevel: expected a level from 1 to 270, got 0"},
           Case{R"({"name": "lv3", "referenceLevel": 999})", "999",
                "specialLevels[1].referenceLevel: expected a level from 1 to 270, got 999"},
           Case{R"({"name": "lv3", "referenceLevel": 3.5})", "3.5",
                "specialLevels[1].referenceLevel: expected a level from 1 to 270, got 3.5"},
           Case{R"({"name": "../Level/lv3", "referenceLevel": 3})", "\"../Level/lv3\"",
                "specialLevels[1].name: \"../Level/lv3\" leaves SpecialLevel/ (a name has no "
                "\".\" or \"..\" part, no leading or doubled \"/\" and no backslash)"},
           Case{R"({"name": "/lv3", "referenceLevel": 3})", "\"/lv3\"",
                "specialLevels[1].name: \"/lv3\" leaves SpecialLevel/ (a name has no \".\" or "
                "\"..\" part, no leading or doubled \"/\" and no backslash)"},
           Case{R"({"name": "a\\..\\lv3", "referenceLevel": 3})", "\"a",
                "specialLevels[1].name: \"a\\\\..\\\\lv3\" leaves SpecialLevel/ (a name has no "
                "\".\" or \"..\" part, no leading or doubled \"/\" and no backslash)"},
           Case{R"({"name": "nope", "referenceLevel": 3})", "\"nope\"",
                "specialLevels[1].name: no template SpecialLevel/nope"},
           Case{R"({"name": 4, "referenceLevel": 3})", "4",
                "specialLevels[1].name: expected a template name"},
           Case{R"({"referenceLevel": 3})", "", "specialLevels[1]: missing \"name\""},
           Case{R"("lv3")", "",
                "specialLevels[1]: expected {\"name\": text, \"referenceLevel\": a level from 1 "
                "to 270}"},
       }) {
    SCOPED_TRACE(c.entry);
    errors_.clear();
    std::string entry = c.entry;
    std::string table =
        "{\"specialLevels\": [\n  {\"name\": \"good\", \"referenceLevel\": 7},\n  " + entry +
        "\n]}";
    SpecialGameController& special = ControllerOver(table.c_str());
    // For the entry with level 0, the digit is 34 characters in, so the column is 37. An empty
    // marker leaves column 3, the start of the entry.
    size_t column = 3 + (*c.at ? entry.find(c.at) : 0);
    EXPECT_EQ(errors_,
              std::vector<std::string>{Shown() + "line 3, column " + std::to_string(column) + ": " +
                                       c.message + "; entry skipped"});
    EXPECT_FALSE(special.IsSpecialLevel(3));
    // Catches the large number being cut to 32 bits, which would make level 11 special.
    EXPECT_FALSE(special.IsSpecialLevel(11));
    // The valid entry before the bad one must still work; a bad entry costs only itself.
    EXPECT_EQ(special.GetSpecialLevelPath(7), "SpecialLevel/good");
    scene_.DestroyImmediate(special.gameObject());
  }
}

TEST(ShippedSpecialTable, ParsesAndNamesExistingTemplates) {
  std::string file = eng::Resources::FileFor("SpecialLevel", ".json");
  auto text = eng::Resources::ReadFile(file);
  ASSERT_TRUE(text.has_value()) << file;
  SpecialLevelProblems problems;
  // The parser passes the bare name, so the folder prefix is added here before the file is looked
  // for.
  auto exists = [](const std::string& name) {
    return std::filesystem::exists(
        eng::Resources::FileFor(SpecialGameController::SpecialLevelPath + name, ".json"));
  };
  auto table = ParseSpecialLevels(*text, "SpecialLevel.json", exists, problems);
  ASSERT_TRUE(table.has_value()) << problems.error;
  // A table can parse and still have dropped entries, which are reported apart from
  // problems.error, so both are checked.
  EXPECT_TRUE(problems.skippedEntries.empty()) << problems.skippedEntries.front();
  // An empty list would parse without any problem, so it has to be ruled out separately.
  EXPECT_FALSE(table->specialLevels.empty());
}

}  // namespace

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/special/special_game_controller.h"
#include "engine/core/log.h"
#include "engine/io/resources.h"
#include "engine/io/temp_folder.h"
#include "engine/scene/scene.h"

namespace {

class SpecialLevelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Log::SetStderr(false);
    sink_ = eng::Log::AddSink([this](eng::LogLevel level, const std::string& line) {
      if (level == eng::LogLevel::Error) errors_.push_back(line);
    });
    oldRoot_ = eng::Resources::Root();
    eng::Resources::SetRoot(root_.path());
  }
  void TearDown() override {
    eng::Resources::SetRoot(oldRoot_);
    eng::Log::RemoveSink(sink_);
    eng::Log::SetStderr(true);
  }
  // The controller created over a table file with this text (null: no file).
  SpecialGameController& ControllerOver(const char* text) {
    std::filesystem::remove(root_.File("SpecialLevel.json"));
    if (text) std::ofstream(root_.File("SpecialLevel.json")) << text;
    return *scene_.CreateObject("Special")->AddComponent<SpecialGameController>();
  }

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
  const char* twoForOne =
      R"({"specialLevels": [{"name": "first", "referenceLevel": 7},
                            {"name": "second", "referenceLevel": 7}], "other": 1})";
  const char* outOfRange = R"({"specialLevels": [{"name": "far", "referenceLevel": 999}]})";
  const char* extraKeys =
      R"({"specialLevels": [{"name": "lv5_gem", "referenceLevel": 5, "note": "x"}]})";
  for (Case c : {Case{R"({"specialLevels": []})", 7, ""}, Case{twoForOne, 7, "SpecialLevel/first"},
                 Case{twoForOne, 8, ""}, Case{outOfRange, 270, ""}, Case{outOfRange, 1, ""},
                 Case{extraKeys, 5, "SpecialLevel/lv5_gem"}}) {
    SCOPED_TRACE(testing::Message() << c.table << " level " << c.level);
    SpecialGameController& special = ControllerOver(c.table);
    EXPECT_EQ(SpecialGameController::instance, &special);
    EXPECT_EQ(special.IsSpecialLevel(c.level), *c.path != '\0');
    if (*c.path) {
      EXPECT_EQ(special.GetSpecialLevelPath(c.level), c.path);
    }
    EXPECT_TRUE(errors_.empty()) << errors_.front();
    scene_.DestroyImmediate(special.gameObject());
    EXPECT_EQ(SpecialGameController::instance, nullptr);
  }
}

TEST_F(SpecialLevelsTest, PathForAnOrdinaryLevelIsEmptyAndLogged) {
  SpecialGameController& special =
      ControllerOver(R"({"specialLevels": [{"name": "a", "referenceLevel": 3}]})");
  EXPECT_EQ(special.GetSpecialLevelPath(4), "");
  EXPECT_EQ(errors_, std::vector<std::string>{"Special level null"});
}

TEST_F(SpecialLevelsTest, AnUnusableTableIsOneErrorAndEveryLevelIsOrdinary) {
  for (const char* text : {static_cast<const char*>(nullptr), "{\"specialLevels\": [",
                           "{\"levels\": []}", "[1, 2]", R"({"specialLevels": [{"name": "a"}]})",
                           R"({"specialLevels": [{"name": 4, "referenceLevel": 3}]})"}) {
    SCOPED_TRACE(text ? text : "no file");
    errors_.clear();
    SpecialGameController& special = ControllerOver(text);
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("SpecialLevel.json: "), std::string::npos) << errors_[0];
    EXPECT_TRUE(special.specialLevels.empty());
    EXPECT_FALSE(special.IsSpecialLevel(3));
    scene_.DestroyImmediate(special.gameObject());
  }
}

TEST(ShippedSpecialTable, ParsesAndNamesExistingTemplates) {
  std::string file = eng::Resources::FileFor("SpecialLevel", ".json");
  auto text = eng::Resources::ReadFile(file);
  ASSERT_TRUE(text.has_value()) << file;
  std::string error;
  auto table = ParseSpecialLevels(*text, error);
  ASSERT_TRUE(table.has_value()) << error;
  ASSERT_FALSE(table->specialLevels.empty());
  for (const SpecialLevel& entry : table->specialLevels) {
    EXPECT_TRUE(std::filesystem::exists(
        eng::Resources::FileFor(SpecialGameController::SpecialLevelPath + entry.name, ".json")))
        << entry.name;
    EXPECT_GE(entry.referenceLevel, 1);
    EXPECT_LE(entry.referenceLevel, 270);
  }
}

}  // namespace

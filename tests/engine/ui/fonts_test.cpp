/*
 * Checks how a font name leads to a font file, and what is logged when the file or the name is
 * missing. Fonts::PathOf is tested against the installed fonts and then against a temporary
 * folder, and the last test loads Text components from JSON by font name. Search folders and log
 * sinks are shared by the whole process, so the fixture sets them back after each test.
 */
#include "engine/ui/fonts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/io/temp_folder.h"
#include "engine/prefab/instantiate.h"
#include "engine/scene/scene.h"
#include "engine/ui/register_ui_components.h"
#include "engine/ui/text.h"

namespace eng {
namespace {

const char* kSystemBody = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class FontsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetStderr(false);
    // The sink captures this fixture, so TearDown must remove it before the fixture is destroyed.
    // Only errors are kept; lines of other levels do not affect the counts.
    sink_ = Log::AddSink([this](LogLevel level, const std::string& line) {
      if (level == LogLevel::Error) errors.push_back(line);
    });
  }
  void TearDown() override {
    Fonts::SetSearchFolders({"/usr/share/fonts", "/usr/local/share/fonts"});
    Log::RemoveSink(sink_);
    Log::SetStderr(true);
  }

  TempFolder folder;
  std::vector<std::string> errors;
  int sink_ = 0;
};

TEST_F(FontsTest, TheGameFontsAreFoundWhereDebianInstallsThem) {
  EXPECT_EQ(Fonts::PathOf("body"), kSystemBody);
  EXPECT_EQ(Fonts::PathOf("display"), "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf");
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// Only the body font's file is in the folder searched.
TEST_F(FontsTest, AMissingFontIsOneLineAndItsTextsUseTheBodyFont) {
  // The file sits one level below the search folder, so finding it also shows that subfolders are
  // searched.
  std::filesystem::create_directories(folder.File("truetype"));
  std::filesystem::copy_file(kSystemBody, folder.File("truetype/DejaVuSans.ttf"));
  Fonts::SetSearchFolders({folder.path()});
  std::string body = folder.File("truetype/DejaVuSans.ttf");
  EXPECT_EQ(Fonts::PathOf("display"), body);
  // Asking again must give the same fallback without a second error line.
  EXPECT_EQ(Fonts::PathOf("display"), body);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "font \"display\": Comfortaa-Bold.ttf is not under " + folder.path() +
                           " (Debian package fonts-comfortaa); its texts use the body font");
}

TEST_F(FontsTest, WithoutTheBodyFontTextsShowNothingAndSaySoOnce) {
  Fonts::SetSearchFolders({folder.path()});
  EXPECT_EQ(Fonts::PathOf("display"), "");
  EXPECT_EQ(Fonts::PathOf("body"), "");
  // Body is both the fallback for display and asked for by name, yet the two lookups leave two
  // errors in all, with the one about body second.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[1].find("font \"body\": DejaVuSans.ttf is not under"), std::string::npos);
  EXPECT_NE(errors[1].find("fonts-dejavu-core); texts will not show"), std::string::npos);
}

TEST_F(FontsTest, ContentNamesAFontAndAnUnknownNameFailsTheLoadWithOneLine) {
  ComponentRegistry registry;
  RegisterUiComponents(registry);
  Scene scene;
  struct Case {
    const char* font;         // the field as content writes it
    const char* expectName;   // the text's font after a load that succeeds
    const char* expectError;  // the one line of a load that fails
  };
  // The font text goes into the JSON as it stands, so names carry their own quotes and 12 arrives
  // as a number.
  const Case cases[] = {
      {R"("display")", "display", ""},
      {R"("body")", "body", ""},
      {R"("fancy")", "",
       R"(title.json: .: Text.font: unknown font "fancy" (fonts: body, display))"},
      {"12", "", "title.json: .: Text.font: expected a font name (body, display)"},
  };
  for (const Case& c : cases) {
    errors.clear();
    std::string error;
    auto t = Template::Parse(
        std::string(R"({"components": [{"type": "Text", "font": )") + c.font + "}]}", "title.json",
        "Title", error);
    // Bad font values still parse; they are refused only when the template is instantiated.
    ASSERT_NE(t, nullptr) << error;
    GameObject* made = Instantiate(*t, scene, nullptr, registry);
    // An empty expectName marks a row whose load must fail.
    if (*c.expectName) {
      ASSERT_NE(made, nullptr) << c.font;
      EXPECT_EQ(made->GetComponent<Text>()->font.name, c.expectName);
      EXPECT_TRUE(errors.empty()) << errors.front();
    } else {
      EXPECT_EQ(made, nullptr) << c.font;
      EXPECT_EQ(errors, std::vector<std::string>{c.expectError});
    }
  }
  // A text that names no font uses the body font.
  EXPECT_EQ(Text().font.name, Fonts::kBody);
}

}  // namespace
}  // namespace eng

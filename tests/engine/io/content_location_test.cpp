/*
 * Checks how LocateContent finds the game content from the program's folder, either installed at a
 * relative path or in the source tree when the program runs from the build folder. Each test gets
 * a fresh tree with all layouts side by side, so a wrong choice has something wrong to find.
 * Failed searches must name the places tried in a single line.
 */
#include "engine/io/content_location.h"

#include <filesystem>
#include <fstream>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/io/temp_folder.h"

namespace eng {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

// One tree holding every layout: an installed prefix, a build folder with its source tree, a
// package staged inside the build folder, a folder beside the build whose name starts the same,
// and a prefix whose content folder lacks the marker.
class ContentLocationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* folder :
         {"prefix/games", "build/app", "build-old/app", "elsewhere/games",
          "build/_staging/usr/games", "empty/games", "empty/share/games/tinderloft"}) {
      fs::create_directories(At(folder));
    }
    for (const char* marker : {"prefix/share/games/tinderloft/Main.json", "src/content/Main.json",
                               "build/_staging/usr/share/games/tinderloft/Main.json"}) {
      // The marker's folder is made here, since opening a file for writing does not create
      // folders.
      fs::create_directories(fs::path(At(marker)).parent_path());
      std::ofstream(At(marker)) << "{}";
    }
  }

  // Canonicalizes only the temp root, so a symlink in its path cannot make expected and returned
  // paths differ. The relative part is appended as it is, which lets a case pass a path with "..".
  std::string At(const std::string& relative) const {
    return (fs::weakly_canonical(root_.path()) / relative).string();
  }

  ContentSearch Locate(const std::string& programFolder, const std::string& sourceContent) const {
    ContentPlaces places;
    places.programFolder = At(programFolder);
    // Relative to the program folder: from prefix/games it leads to prefix/share/games/tinderloft.
    places.installedRelative = "../share/games/tinderloft";
    places.buildFolder = At("build");
    places.sourceContent = At(sourceContent);
    places.marker = "Main.json";
    return LocateContent(places);
  }

  TempFolder root_;
};

TEST_F(ContentLocationTest, FindsTheContentOfEachLayout) {
  struct Case {
    const char* name;
    const char* program;
    const char* root;
    const char* builtRoot;
  };
  // root and builtRoot differ only for the build folder, where the content comes from src/content
  // but built files belong in build/content. The staged package also lies inside the build folder,
  // yet its installed content must win.
  const std::vector<Case> cases = {
      {"installed prefix", "prefix/games", "prefix/share/games/tinderloft",
       "prefix/share/games/tinderloft"},
      {"build folder", "build/app", "src/content", "build/content"},
      {"package staged in the build folder", "build/_staging/usr/games",
       "build/_staging/usr/share/games/tinderloft", "build/_staging/usr/share/games/tinderloft"},
      {"program folder given with ..", "prefix/games/../games", "prefix/share/games/tinderloft",
       "prefix/share/games/tinderloft"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ContentSearch search = Locate(c.program, "src/content");
    ASSERT_TRUE(search.found) << search.error;
    EXPECT_EQ(search.found->root, At(c.root));
    EXPECT_EQ(search.found->builtRoot, At(c.builtRoot));
  }
}

TEST_F(ContentLocationTest, NeitherLayoutIsOneLineNamingWhereItLooked) {
  struct Case {
    const char* name;
    const char* program;
    const char* sourceContent;
    std::vector<std::string> names;
  };
  // build-old begins with the same letters as build, so comparing paths as plain text would
  // wrongly take it for the build folder. The "empty" prefix has the content folder but no
  // Main.json, which must count as not found. In the last case the program is in the build folder,
  // so the error must name the source marker too.
  const std::vector<Case> cases = {
      {"outside the build, nothing installed",
       "elsewhere/games",
       "src/content",
       {At("elsewhere/share/games/tinderloft/Main.json"), At("build")}},
      {"beside the build folder, not in it",
       "build-old/app",
       "src/content",
       {At("build-old/share/games/tinderloft/Main.json"), At("build")}},
      {"content folder without its marker",
       "empty/games",
       "src/content",
       {At("empty/share/games/tinderloft/Main.json")}},
      {"in the build folder, source tree gone",
       "build/app",
       "gone/content",
       {At("build/share/games/tinderloft/Main.json"), At("gone/content/Main.json")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ContentSearch search = Locate(c.program, c.sourceContent);
    EXPECT_FALSE(search.found);
    EXPECT_THAT(search.error, HasSubstr("no game content"));
    EXPECT_THAT(search.error, Not(HasSubstr("\n")));
    for (const std::string& name : c.names) EXPECT_THAT(search.error, HasSubstr(name));
  }
}

TEST(RunningProgramFolderTest, IsTheFolderOfThisTest) {
  std::string folder = RunningProgramFolder();
  ASSERT_FALSE(folder.empty());
  // Ties this test to an executable named io_test; renaming that target breaks it.
  EXPECT_TRUE(fs::is_regular_file(fs::path(folder) / "io_test"));
}

}  // namespace
}  // namespace eng

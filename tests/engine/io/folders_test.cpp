/*
 * Checks which persistent and temporary folders come from HOME, the XDG variables and a configured
 * data folder, and that they exist once asked for. The environment and the Folders configuration
 * are shared by the whole process, so each test sets its variables first, then calls Configure,
 * then asks, and a guard object undoes both at the end.
 */
#include "engine/io/folders.h"

#include <stdlib.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "engine/io/temp_folder.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// Sets or unsets environment variables for one test and puts the old values back.
class ScopedEnv {
 public:
  // A null value unsets the variable. The old state is saved before the change, with nullopt for a
  // variable that was absent, so it is later unset again rather than left empty.
  void Set(const char* name, const char* value) {
    const char* old = std::getenv(name);
    saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    // Newest first, so a variable set twice ends at its original value: a changed to b and then c
    // saves a, b and restores b, then a.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second) {
        setenv(it->first.c_str(), it->second->c_str(), 1);
      } else {
        unsetenv(it->first.c_str());
      }
    }
    // Drops the data folder a test configured, so the next test does not inherit it.
    Folders::Configure("");
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// The last two fields are the expected results, also relative to the test's folder.
struct FolderCase {
  const char* name;
  const char* xdgData;   // relative to the test's folder; null: unset
  const char* xdgCache;  // same
  const char* dataDir;   // same; null: no --data-dir
  const char* persistent;
  const char* temporary;
};

class FoldersTest : public ::testing::TestWithParam<FolderCase> {};

TEST_P(FoldersTest, ResolvesAndCreatesOnDemand) {
  const FolderCase& c = GetParam();
  TempFolder root;
  auto under = [&](const char* relative) {
    return relative ? std::optional<std::string>(root.File(relative)) : std::nullopt;
  };
  // Declared after root and so destroyed before it: the environment is restored while the folder
  // object still exists.
  ScopedEnv env;
  env.Set("HOME", root.path().c_str());
  auto data = under(c.xdgData);
  auto cache = under(c.xdgCache);
  env.Set("XDG_DATA_HOME", data ? data->c_str() : nullptr);
  env.Set("XDG_CACHE_HOME", cache ? cache->c_str() : nullptr);
  Folders::Configure(c.dataDir ? root.File(c.dataDir) : "");

  EXPECT_EQ(Folders::Persistent(), root.File(c.persistent));
  EXPECT_EQ(Folders::Temporary(), root.File(c.temporary));
  EXPECT_TRUE(fs::is_directory(Folders::Persistent()));
  EXPECT_TRUE(fs::is_directory(Folders::Temporary()));
}

// A data folder is used as given, without the tinderloft subfolder the other cases add, and holds
// the temporary folder as temp. The lambda names each case in the test output.
INSTANTIATE_TEST_SUITE_P(
    Cases, FoldersTest,
    ::testing::Values(FolderCase{"HomeDefaults", nullptr, nullptr, nullptr,
                                 ".local/share/tinderloft", ".cache/tinderloft"},
                      FolderCase{"XdgVariables", "data", "cache", nullptr, "data/tinderloft",
                                 "cache/tinderloft"},
                      FolderCase{"DataDirWins", "data", "cache", "mine", "mine", "mine/temp"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(FoldersRelativeXdgTest, RelativeXdgPathsAreIgnored) {
  TempFolder root;
  ScopedEnv env;
  env.Set("HOME", root.path().c_str());
  env.Set("XDG_DATA_HOME", "relative/data");
  // An empty variable must act like an unset one, just as the relative path above does.
  env.Set("XDG_CACHE_HOME", "");
  Folders::Configure("");
  EXPECT_EQ(Folders::Persistent(), root.File(".local/share/tinderloft"));
  EXPECT_EQ(Folders::Temporary(), root.File(".cache/tinderloft"));
}

}  // namespace
}  // namespace eng

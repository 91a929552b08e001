#include "engine/io/settings_store.h"

#include <sqlite3.h>

#include <filesystem>
#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/io/temp_folder.h"
#include "tests/engine/io/log_capture.h"

namespace eng {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::SizeIs;

class SettingsStoreTest : public ::testing::Test {
 protected:
  std::unique_ptr<SettingsStore> OpenStore() {
    return std::make_unique<SettingsStore>(SettingsStoreDef{file, 0});
  }
  std::vector<std::string> FilesBesideStore() const {
    std::vector<std::string> names;
    for (auto& entry : fs::directory_iterator(folder.path()))
      names.push_back(entry.path().filename().string());
    return names;
  }

  TempFolder folder;
  std::string file = folder.File("settings.db");
  LogCapture log;
};

TEST_F(SettingsStoreTest, ValuesKeepTheirTypeAcrossReopening) {
  {
    auto store = OpenStore();
    ASSERT_TRUE(store->isOpen());
    EXPECT_TRUE(store->SetInt("level", 57));
    EXPECT_TRUE(store->SetFloat("volume", 0.25f));
    EXPECT_TRUE(store->SetString("entry", "{\"id\": 3}"));
    EXPECT_TRUE(store->SetString("digits", "12"));
    // Keys and values are bound, never spliced into the statement.
    EXPECT_TRUE(store->SetString("it's'; DROP TABLE prefs; --", "x'y"));
  }
  auto store = OpenStore();
  EXPECT_EQ(store->GetInt("level", 1), 57);
  EXPECT_FLOAT_EQ(store->GetFloat("volume", 1), 0.25f);
  EXPECT_EQ(store->GetString("entry"), "{\"id\": 3}");
  EXPECT_EQ(store->GetString("it's'; DROP TABLE prefs; --"), "x'y");
  // A value asked for as another type reads as the default, like an absent key.
  EXPECT_EQ(store->GetInt("digits", -1), -1);
  EXPECT_EQ(store->GetInt("volume", -1), -1);
  EXPECT_FLOAT_EQ(store->GetFloat("level", -1), -1);
  EXPECT_EQ(store->GetString("level", "none"), "none");
  EXPECT_EQ(store->GetInt("absent", 7), 7);
  EXPECT_TRUE(log.Errors().empty());
}

TEST_F(SettingsStoreTest, DeleteKeyAndDeleteAll) {
  auto store = OpenStore();
  store->SetInt("a", 1);
  store->SetInt("b", 2);
  store->SetInt("a", 3);
  EXPECT_EQ(store->GetInt("a"), 3);
  EXPECT_TRUE(store->DeleteKey("a"));
  EXPECT_FALSE(store->HasKey("a"));
  EXPECT_TRUE(store->HasKey("b"));
  EXPECT_TRUE(store->DeleteAll());
  EXPECT_FALSE(store->HasKey("b"));
  EXPECT_TRUE(store->Save());
  store.reset();
  EXPECT_FALSE(OpenStore()->HasKey("b"));
}

struct UnusableFile {
  const char* name;
  void (*make)(const std::string& file);
};

class UnusableStoreFileTest : public SettingsStoreTest,
                              public ::testing::WithParamInterface<UnusableFile> {};

TEST_P(UnusableStoreFileTest, IsMovedAsideAndTheStoreStartsFromDefaults) {
  GetParam().make(file);
  auto before = fs::file_size(file);

  auto store = OpenStore();
  ASSERT_TRUE(store->isOpen());
  ASSERT_THAT(log.Errors(), SizeIs(1));
  EXPECT_THAT(log.Errors()[0], HasSubstr("moved aside"));
  EXPECT_EQ(store->GetInt("LastLevelKey", 1), 1);
  EXPECT_TRUE(store->SetInt("LastLevelKey", 5));
  store.reset();
  EXPECT_EQ(OpenStore()->GetInt("LastLevelKey", 1), 5);

  // The unreadable file is kept, whole, under a timestamped name.
  bool kept = false;
  for (auto& name : FilesBesideStore()) {
    if (name.rfind("settings.db.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos) {
      EXPECT_EQ(fs::file_size(folder.File(name)), before);
      kept = true;
    }
  }
  EXPECT_TRUE(kept);
  EXPECT_THAT(log.Errors(), SizeIs(1));
}

void WriteGarbage(const std::string& file) {
  std::ofstream out(file, std::ios::binary);
  for (int i = 0; i < 5000; ++i) out.put(static_cast<char>((i * 7919) % 251));
}

void WriteOtherDatabase(const std::string& file) {
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  sqlite3_exec(db, "CREATE TABLE scores (name TEXT, points INTEGER)", nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

void DamageStorePages(const std::string& file) {
  {
    SettingsStore store(SettingsStoreDef{file, 0});
    for (int i = 0; i < 400; ++i) store.SetString("key" + std::to_string(i), std::string(50, 'v'));
  }
  // Overwrite the middle of the file, past the header: the database opens, its pages do not.
  std::fstream io(file, std::ios::binary | std::ios::in | std::ios::out);
  io.seekp(4096 + 100);
  for (int i = 0; i < 8000; ++i) io.put(static_cast<char>(i * 31));
}

INSTANTIATE_TEST_SUITE_P(Files, UnusableStoreFileTest,
                         ::testing::Values(UnusableFile{"Garbage", WriteGarbage},
                                           UnusableFile{"OtherSchema", WriteOtherDatabase},
                                           UnusableFile{"DamagedPages", DamageStorePages}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(SettingsStoreTest, FailedWriteReportsFalseAndKeepsTheOldValue) {
  auto store = OpenStore();
  ASSERT_TRUE(store->SetInt("SoundKey", 1));

  // Another connection holds the write lock; with no busy timeout our write fails at once.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  EXPECT_FALSE(store->SetInt("SoundKey", 0));
  EXPECT_FALSE(store->DeleteKey("SoundKey"));
  EXPECT_THAT(log.Errors(), SizeIs(2));
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);

  EXPECT_EQ(store->GetInt("SoundKey", -1), 1);
  EXPECT_TRUE(store->SetInt("SoundKey", 0));
  EXPECT_EQ(store->GetInt("SoundKey", -1), 0);
}

TEST_F(SettingsStoreTest, UnreachableFileIsLeftAloneAndRefusesWrites) {
  SettingsStore store(SettingsStoreDef{folder.File("missing/dir/settings.db"), 0});
  EXPECT_FALSE(store.isOpen());
  EXPECT_THAT(log.Errors(), SizeIs(1));
  EXPECT_EQ(store.GetInt("LastLevelKey", 1), 1);
  EXPECT_FALSE(store.SetInt("LastLevelKey", 2));
  EXPECT_FALSE(store.HasKey("LastLevelKey"));
}

}  // namespace
}  // namespace eng

#include "engine/io/settings_store.h"

#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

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
  // Each call opens the same file, so a second call after closing the first store tests what was
  // persisted. The 0 is the busy timeout: a locked database fails at once instead of waiting.
  std::unique_ptr<SettingsStore> OpenStore() {
    return std::make_unique<SettingsStore>(SettingsStoreDef{file, 0});
  }
  std::vector<std::string> FilesBesideStore() const {
    std::vector<std::string> names;
    for (auto& entry : fs::directory_iterator(folder.path()))
      names.push_back(entry.path().filename().string());
    return names;
  }

  // The order matters: file is initialized from folder, and members are built in the order they
  // are declared.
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
  // Types are not converted, not even between numbers: the float 0.25 asked for as an int gives
  // the default -1, not 0.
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
  // Writing an existing key replaces its value, so a ends at 3 with no second entry.
  store->SetInt("a", 3);
  EXPECT_EQ(store->GetInt("a"), 3);
  EXPECT_TRUE(store->DeleteKey("a"));
  EXPECT_FALSE(store->HasKey("a"));
  EXPECT_TRUE(store->HasKey("b"));
  EXPECT_TRUE(store->DeleteAll());
  EXPECT_FALSE(store->HasKey("b"));
  EXPECT_TRUE(store->Save());
  // Closes the store first, so the check below reads the deletion from the file.
  store.reset();
  EXPECT_FALSE(OpenStore()->HasKey("b"));
}

// make writes an unusable file at the given path; each test case supplies a different way to do
// it.
struct UnusableFile {
  const char* name;
  void (*make)(const std::string& file);
};

class UnusableStoreFileTest : public SettingsStoreTest,
                              public ::testing::WithParamInterface<UnusableFile> {};

TEST_P(UnusableStoreFileTest, IsMovedAsideAndTheStoreStartsFromDefaults) {
  GetParam().make(file);
  // Taken before the store opens, since afterwards this path holds a new file. It is compared with
  // the size of the file moved aside.
  auto before = fs::file_size(file);

  auto store = OpenStore();
  ASSERT_TRUE(store->isOpen());
  ASSERT_THAT(log.Errors(), SizeIs(1));
  EXPECT_THAT(log.Errors()[0], HasSubstr("moved aside"));
  EXPECT_EQ(store->GetInt("LastLevelKey", 1), 1);
  EXPECT_TRUE(store->SetInt("LastLevelKey", 5));
  store.reset();
  // The replacement must be a proper store: it keeps the 5 and is not itself moved aside on the
  // next open, which the final count of one error confirms.
  EXPECT_EQ(OpenStore()->GetInt("LastLevelKey", 1), 5);

  // The unreadable file is kept, whole, under a timestamped name.
  bool kept = false;
  for (auto& name : FilesBesideStore()) {
    // A "-wal" companion may be moved along under a similar name; its size says nothing about the
    // database file, so it is skipped.
    if (name.rfind("settings.db.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos) {
      EXPECT_EQ(fs::file_size(folder.File(name)), before);
      kept = true;
    }
  }
  EXPECT_TRUE(kept);
  EXPECT_THAT(log.Errors(), SizeIs(1));
}

// The formula gives the same bytes on every run, starting 0, 138, so the file lacks the text
// header of an SQLite database.
void WriteGarbage(const std::string& file) {
  std::ofstream out(file, std::ios::binary);
  for (int i = 0; i < 5000; ++i) out.put(static_cast<char>((i * 7919) % 251));
}

// A healthy SQLite database with a foreign table, so it has to be refused for its schema and not
// for its file format.
void WriteOtherDatabase(const std::string& file) {
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  sqlite3_exec(db, "CREATE TABLE scores (name TEXT, points INTEGER)", nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

// The inner block closes the store before its file is overwritten. 400 values of 50 bytes are
// 20000 bytes without their keys, so the file reaches well beyond the damaged range, which runs
// from byte 4196 to 12195. Opening with both in and out keeps the existing content; out alone
// would empty the file.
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

// Another process holding the file's write lock until Release (or until it goes away).
class LockHolder {
 public:
  explicit LockHolder(const std::string& file) {
    int ready[2], release[2];
    if (::pipe(ready) != 0 || ::pipe(release) != 0) return;
    child_ = ::fork();
    if (child_ == 0) {
      ::close(ready[0]);
      ::close(release[1]);
      sqlite3* db = nullptr;
      char byte = 0;
      bool locked = sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
                    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
      if (::write(ready[1], locked ? "1" : "0", 1) != 1) std::_Exit(2);
      if (::read(release[0], &byte, 1) < 0) std::_Exit(2);
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      sqlite3_close(db);
      std::_Exit(0);
    }
    ::close(ready[1]);
    ::close(release[0]);
    release_ = release[1];
    char byte = 0;
    locked_ = ::read(ready[0], &byte, 1) == 1 && byte == '1';
    ::close(ready[0]);
  }
  ~LockHolder() { Release(); }
  bool locked() const { return locked_; }
  void Release() {
    if (release_ < 0) return;
    ::close(release_);
    release_ = -1;
    ::waitpid(child_, nullptr, 0);
  }

 private:
  pid_t child_ = -1;
  int release_ = -1;
  bool locked_ = false;
};

// What another connection reads from the file, past anything the store keeps in memory.
int StoredInFile(const std::string& file, const char* key) {
  sqlite3* db = nullptr;
  int value = -1;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    std::string sql = std::string("SELECT value FROM prefs WHERE key = '") + key + "'";
    sqlite3_exec(
        db, sql.c_str(),
        [](void* out, int, char** values, char**) {
          *static_cast<int*>(out) = values[0] ? std::atoi(values[0]) : -1;
          return 0;
        },
        &value, nullptr);
  }
  sqlite3_close(db);
  return value;
}

TEST_F(SettingsStoreTest, AWriteThatMeetsAnotherProcesssLockIsKeptUntilTheFileTakesIt) {
  // Retries that each give up after 20 ms: the lock below outlasts many of them.
  auto store = std::make_unique<SettingsStore>(SettingsStoreDef{file, 0, 20});
  ASSERT_TRUE(store->SetInts({{"LastLevelKey", 3}, {"CurrentLevelKey", 3}}));
  ASSERT_TRUE(store->SetInt("SoundKey", 1));

  LockHolder holder(file);
  ASSERT_TRUE(holder.locked());
  // Each returns while the lock is still held: the caller never waits for it.
  EXPECT_TRUE(store->SetInts({{"LastLevelKey", 4}, {"CurrentLevelKey", 4}}));
  EXPECT_TRUE(store->SetInt("SoundKey", 0));
  EXPECT_TRUE(store->DeleteKey("CurrentLevelKey"));
  EXPECT_TRUE(store->SetInt("CurrentLevelKey", 4));
  EXPECT_EQ(store->keptWrites(), 5u);
  // Reads see what was written, in the order it was written; the file does not have it yet.
  EXPECT_EQ(store->GetInt("LastLevelKey"), 4);
  EXPECT_EQ(store->GetInt("CurrentLevelKey"), 4);
  EXPECT_EQ(store->GetInt("SoundKey", -1), 0);
  EXPECT_EQ(store->GetString("SoundKey", "other type"), "other type");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(StoredInFile(file, "LastLevelKey"), 3);
  EXPECT_EQ(store->keptWrites(), 5u);

  holder.Release();
  for (int wait = 0; wait < 1000 && store->keptWrites() > 0; ++wait) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(store->keptWrites(), 0u);
  EXPECT_EQ(StoredInFile(file, "LastLevelKey"), 4);
  store.reset();
  // One line when the writes were kept, none for the retries that failed.
  ASSERT_THAT(log.Errors(), SizeIs(1));
  EXPECT_THAT(log.Errors()[0], HasSubstr("kept"));
  EXPECT_THAT(log.Lines().back(), HasSubstr("5 kept values stored"));

  store = OpenStore();
  EXPECT_EQ(store->GetInt("LastLevelKey"), 4);
  EXPECT_EQ(store->GetInt("CurrentLevelKey"), 4);
  EXPECT_EQ(store->GetInt("SoundKey", -1), 0);
}

TEST_F(SettingsStoreTest, WritesStillKeptAtQuitAreNamedInOneLine) {
  auto store = std::make_unique<SettingsStore>(SettingsStoreDef{file, 0, 20});
  ASSERT_TRUE(store->SetInt("LastLevelKey", 3));
  LockHolder holder(file);
  ASSERT_TRUE(holder.locked());
  EXPECT_TRUE(store->SetInt("LastLevelKey", 4));
  store.reset();
  ASSERT_THAT(log.Errors(), SizeIs(2));
  EXPECT_THAT(log.Errors()[1], HasSubstr("1 values written during the run could not be stored"));
  holder.Release();
  EXPECT_EQ(OpenStore()->GetInt("LastLevelKey"), 3);
}

// Runs in a child process (the file-size limit is the process's): a disk that fills up under
// the store, then has room again. Exits 0 when the write was kept and then stored.
void FillTheDiskThenMakeRoom(const std::string& file) {
  std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of ending the process
  std::string failed;
  {
    SettingsStore store(SettingsStoreDef{file, 0, 20});
    store.SetInt("LastLevelKey", 3);
    // The next commit appends to the write-ahead log, past what may be written now.
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    rlimit full = limit;
    full.rlim_cur = static_cast<rlim_t>(fs::file_size(file + "-wal"));
    ::setrlimit(RLIMIT_FSIZE, &full);
    if (!store.SetInt("LastLevelKey", 4)) failed += "the write was refused; ";
    if (store.GetInt("LastLevelKey") != 4) failed += "the write does not read back; ";
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    if (store.keptWrites() != 1) failed += "the write is not kept while the disk is full; ";
    ::setrlimit(RLIMIT_FSIZE, &limit);
    for (int wait = 0; wait < 1000 && store.keptWrites() > 0; ++wait) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  if (SettingsStore(SettingsStoreDef{file, 0}).GetInt("LastLevelKey") != 4) {
    failed += "the write was not stored once there was room";
  }
  if (!failed.empty()) std::fprintf(stderr, "%s\n", failed.c_str());
  std::_Exit(failed.empty() ? 0 : 1);
}

TEST_F(SettingsStoreTest, AWriteOnAFullDiskIsKeptUntilThereIsRoom) {
  EXPECT_EXIT(FillTheDiskThenMakeRoom(file), ::testing::ExitedWithCode(0), "");
}

struct NotAStoreFile {
  const char* name;
  const char* path;  // which of the store's files it stands in for
  void (*make)(const std::string& path);
};

class NotAStoreFileTest : public SettingsStoreTest,
                          public ::testing::WithParamInterface<NotAStoreFile> {};

// Neither opened (a FIFO would block the start for ever) nor moved aside: it is not ours.
TEST_P(NotAStoreFileTest, IsLeftAloneAndTheStoreReadsDefaults) {
  std::string path = file + GetParam().path;
  GetParam().make(path);
  ::alarm(20);  // a start that blocks fails the test instead of hanging it
  SettingsStore store(SettingsStoreDef{file, 0});
  ::alarm(0);
  EXPECT_FALSE(store.isOpen());
  EXPECT_FALSE(store.keepsWrites());
  ASSERT_THAT(log.Errors(), SizeIs(1));
  EXPECT_THAT(log.Errors()[0], HasSubstr("cannot be opened"));
  EXPECT_THAT(log.Errors()[0], HasSubstr(path));
  EXPECT_EQ(store.GetInt("LastLevelKey", 1), 1);
  EXPECT_FALSE(store.SetInt("LastLevelKey", 2));
  std::error_code ec;
  EXPECT_TRUE(fs::symlink_status(path, ec).type() != fs::file_type::not_found);
  EXPECT_THAT(log.Errors(), SizeIs(1));
}

void MakeLinkLoop(const std::string& path) {
  fs::create_symlink(fs::path(path).filename(), path);
}
void MakeFifo(const std::string& path) {
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
}
void MakeSocket(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(path.size(), sizeof address.sun_path);
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  ::close(fd);
}
void MakeDirectory(const std::string& path) {
  fs::create_directory(path);
}
void MakeDeviceLink(const std::string& path) {
  fs::create_symlink("/dev/zero", path);
}

INSTANTIATE_TEST_SUITE_P(
    Files, NotAStoreFileTest,
    ::testing::Values(NotAStoreFile{"LinkLoop", "", MakeLinkLoop},
                      NotAStoreFile{"Fifo", "", MakeFifo}, NotAStoreFile{"Socket", "", MakeSocket},
                      NotAStoreFile{"Directory", "", MakeDirectory},
                      NotAStoreFile{"Device", "", MakeDeviceLink},
                      NotAStoreFile{"FifoAsWriteAheadLog", "-wal", MakeFifo},
                      NotAStoreFile{"LinkLoopAsSharedMemory", "-shm", MakeLinkLoop}),
    [](const auto& param) { return std::string(param.param.name); });

// The parent folders do not exist. The failed open logs one error, after which reads give the
// caller's default and writes return false.
TEST_F(SettingsStoreTest, UnreachableFileIsLeftAloneAndRefusesWrites) {
  SettingsStore store(SettingsStoreDef{folder.File("missing/dir/settings.db"), 0});
  EXPECT_FALSE(store.isOpen());
  EXPECT_THAT(log.Errors(), SizeIs(1));
  EXPECT_EQ(store.GetInt("LastLevelKey", 1), 1);
  EXPECT_FALSE(store.SetInt("LastLevelKey", 2));
  EXPECT_FALSE(store.HasKey("LastLevelKey"));
}

// Runs in a child process: opens the store as a user whom permissions stop (the tests may run
// as root, whom they do not) and exits 0 when it read the stored level, refused writes without
// a line of their own and said once that it is read-only.
void OpenAsAnotherUserAndCheck(const std::string& file) {
  // The group goes first: once the user is no longer root, the process may not change its group.
  // Run by an ordinary user, the check skips this step and the file modes stop that user directly.
  if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
    std::fprintf(stderr, "cannot change user\n");
    // Exit code 2 means the user could not be changed, 1 that a check failed. _Exit runs no
    // destructors, so the child's copies of the fixture's objects do not clean up the parent's
    // files.
    std::_Exit(2);
  }
  LogCapture log;
  std::string failed;
  {
    SettingsStore store(SettingsStoreDef{file, 0});
    if (!store.isOpen() || !store.readOnly()) failed += "not open read-only; ";
    if (store.GetInt("LastLevelKey", 1) != 57) failed += "stored level not read; ";
    if (store.SetInt("LastLevelKey", 58) || store.DeleteKey("LastLevelKey") || store.Save()) {
      failed += "a write reported success; ";
    }
    if (store.GetInt("LastLevelKey", 1) != 57) failed += "the stored level changed; ";
  }
  // Read after the store is closed, so a line written while closing would be counted too.
  std::vector<std::string> errors = log.Errors();
  if (errors.size() != 1 || errors[0].find("opened read-only") == std::string::npos ||
      errors[0].find('\n') != std::string::npos) {
    failed += "expected one line saying read-only, got " + std::to_string(errors.size()) +
              (errors.empty() ? "" : ": " + errors[0]);
  }
  if (!failed.empty()) std::fprintf(stderr, "%s\n", failed.c_str());
  std::_Exit(failed.empty() ? 0 : 1);
}

TEST_F(SettingsStoreTest, AReadableStoreThatCannotBeWrittenOpensReadOnlyAndSaysSoOnce) {
  struct Case {
    const char* what;
    fs::perms folderMode, fileMode;
  };
  using P = fs::perms;
  const P readable = P::owner_read | P::group_read | P::others_read;
  // A folder needs its execute bits for files inside it to be reached; read alone only lists their
  // names.
  const P listable = readable | P::owner_exec | P::group_exec | P::others_exec;
  {
    auto store = OpenStore();
    ASSERT_TRUE(store->SetInt("LastLevelKey", 57));
  }
  // In the first case the file itself is writable, but SQLite cannot create its journal files
  // beside it. In the last the folder is writable and only the file is not. The write bits are
  // given to others as well, because the child may run as a different user.
  for (Case c : {Case{"read-only folder", listable, readable | P::owner_write | P::others_write},
                 Case{"read-only folder and file", listable, readable},
                 Case{"read-only file", listable | P::all, readable}}) {
    SCOPED_TRACE(c.what);
    fs::permissions(file, c.fileMode);
    fs::permissions(folder.path(), c.folderMode);
    // The check runs in a child process, so its change of user and its log lines do not reach this
    // one.
    EXPECT_EXIT(OpenAsAnotherUserAndCheck(file), ::testing::ExitedWithCode(0), "");
    // The folder is made writable again after each case, so files in it can be created and
    // removed.
    fs::permissions(folder.path(), P::owner_all);
    fs::permissions(file, readable | P::owner_write);
  }
  // Nothing was moved aside: writable again, the store holds what it held.
  auto store = OpenStore();
  EXPECT_FALSE(store->readOnly());
  EXPECT_EQ(store->GetInt("LastLevelKey", 1), 57);
  EXPECT_TRUE(store->SetInt("LastLevelKey", 58));
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

}  // namespace
}  // namespace eng

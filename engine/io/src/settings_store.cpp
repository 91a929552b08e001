/*
 * Keeps typed values in one SQLite table, and holds in memory the writes that the file cannot take
 * for the moment. A write goes through Store: with nothing waiting it runs at once in its own
 * transaction, and after a passing failure it joins kept_, which StoreKept empties from the front.
 * With threads, RetryKept does this on a second connection; without them, the next write or the
 * destructor does. Reads look in kept_ before the file, so they see the newest value. mutex_
 * guards the state shared with the retry thread, whose log lines wait for SayRetryLines.
 */
#include "engine/io/settings_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <filesystem>

#include "engine/core/log.h"
#include "timestamp.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// Bumped when the table changes shape; a file with another version is not ours to read.
constexpr int kSchemaVersion = 1;

// BLOB affinity keeps every value in the storage class it was written with, so an int stays
// an int and the text "12" stays text.
constexpr const char* kCreateSchema =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value BLOB) WITHOUT ROWID";

bool IsUnusableFile(int rc) {
  // Extended result codes carry the primary code in the low byte: SQLITE_CORRUPT_VTAB is 267, and
  // 267 & 0xff gives 11, SQLITE_CORRUPT.
  int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Failures that pass by themselves: another process's lock, a full disk, an I/O error, a
// folder or file made read-only for a while. Anything else will fail the same way again.
bool IsPassing(int rc) {
  // The answer decides the fate of a failed write: Store keeps it and StoreKept leaves it in the
  // queue when true; otherwise it is refused or dropped.
  int primary = rc & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_FULL ||
         primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN || primary == SQLITE_PROTOCOL ||
         primary == SQLITE_READONLY;
}

// The page has no threads: there the kept writes are retried at the next write instead.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kRetriesOnThread = false;
#else
constexpr bool kRetriesOnThread = true;
#endif

const char* FileKindName(fs::file_type type) {
  switch (type) {
    case fs::file_type::directory:
      return "a directory";
    case fs::file_type::fifo:
      return "a FIFO";
    case fs::file_type::socket:
      return "a socket";
    case fs::file_type::block:
    case fs::file_type::character:
      return "a device";
    default:
      return "not a regular file";
  }
}

// SQLite opens whatever stands at the name: a FIFO would block the start for ever, a device
// would be read as a database. Only a regular file, or none, is a store file. Empty when it is.
std::string WhyNotAStoreFile(const std::string& file) {
  // The side files are checked too, since SQLite opens them by name next to the database. A
  // missing one is normal.
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    std::string name = file + suffix;
    std::error_code ec;
    fs::file_status status = fs::status(name, ec);
    if (ec && ec != std::errc::no_such_file_or_directory) return name + ": " + ec.message();
    if (status.type() == fs::file_type::not_found || status.type() == fs::file_type::regular)
      continue;
    return name + " is " + FileKindName(status.type()) + ", not a regular file";
  }
  return "";
}

bool Exists(const std::string& name) {
  std::error_code ec;
  return fs::exists(name, ec);
}

// Resets a statement when a read is done with it, so it holds no read lock between calls.
struct ResetOnExit {
  sqlite3_stmt* statement;
  // Runs after the return value is built, so a getter can still copy column text, whose pointer
  // the reset invalidates.
  ~ResetOnExit() {
    // get_ is null while the store is not open, and the getters create this guard before FindRow
    // checks db_.
    if (!statement) return;
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
  }
};

void BindKey(sqlite3_stmt* statement, const std::string& key) {
  // The length is passed explicitly, so a key does not end at an embedded zero byte.
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so the key need not outlive the call.
  sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

// A new file's directory entry must reach the disk too, or a power cut could lose the file.
void SyncDirectoryOf(const std::string& file) {
  fs::path dir = fs::path(file).parent_path();
  // A bare file name has an empty parent path, which means the working folder.
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

std::string AsideName(const std::string& file) {
  std::string base = file + ".corrupt-" + LocalTimestamp("%Y%m%d-%H%M%S");
  std::string name = base;
  // Two stores set aside within the same second get the same base name, so the later one takes
  // "-2", then "-3". The "-wal" name is checked as well because MoveAside renames the log to it.
  for (int n = 2; Exists(name) || Exists(name + "-wal"); ++n) {
    name = base + "-" + std::to_string(n);
  }
  return name;
}

// Shared by the store's own connection and the retry thread's. On false some statements may
// already be prepared, and the caller must finalize them.
bool PrepareWrites(sqlite3* db, sqlite3_stmt*& set, sqlite3_stmt*& remove,
                   sqlite3_stmt*& removeAll) {
  auto prepare = [&](const char* sql, sqlite3_stmt** out) {
    return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) == SQLITE_OK;
  };
  return prepare("INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)", &set) &&
         prepare("DELETE FROM prefs WHERE key = ?1", &remove) &&
         prepare("DELETE FROM prefs", &removeAll);
}

// SQLite's messages may quote the file's path; a path can hold a line break, a log line cannot.
template <class... Args>
std::string StoreLine(const Args&... args) {
  std::string line = LogLine(args...);
  for (char& c : line) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return line;
}

// The file as an SQLite URI, so that query parameters can say how to open it.
std::string FileUri(const std::string& file, const char* parameters) {
  std::string uri = "file:";
  for (char c : file) {
    // These characters have a meaning of their own in a URI: "a?b.db" with "mode=ro" becomes
    // "file:a%3Fb.db?mode=ro", so the name's own "?" does not start the parameters.
    if (c == '%' || c == '?' || c == '#') {
      const char* hex = "0123456789ABCDEF";
      uri += '%';
      uri += hex[(static_cast<unsigned char>(c) >> 4) & 0xf];
      uri += hex[static_cast<unsigned char>(c) & 0xf];
    } else {
      uri += c;
    }
  }
  return uri + "?" + parameters;
}

}  // namespace

SettingsStore::SettingsStore(const SettingsStoreDef& def)
    : file_(def.file),
      busyTimeoutMs_(def.busyTimeoutMs),
      retryBusyTimeoutMs_(def.retryBusyTimeoutMs) {
  // Must come before TryOpen, because opening a FIFO could already block. Returning here leaves
  // db_ null, which is what makes reads give defaults and writes fail.
  if (std::string why = WhyNotAStoreFile(file_); !why.empty()) {
    Log::Error(StoreLine("settings store ", file_, " cannot be opened (", why,
                         "); reading defaults, writes will fail"));
    return;
  }
  std::string why;
  switch (TryOpen(Access::ReadWrite, why)) {
    case OpenResult::Ok:
      break;
    case OpenResult::Unusable:
      MoveAside(why);
      break;
    case OpenResult::Failed:
      // A store the player can still read is better than level 1: their progress shows.
      if (Exists(file_) && TryOpenReadOnly()) {
        Log::Error(StoreLine("settings store ", file_, " cannot be written (", why,
                             "); opened read-only, progress from now on will not be kept"));
        break;
      }
      Log::Error(StoreLine("settings store ", file_, " cannot be opened (", why,
                           "); reading defaults, writes will fail"));
      break;
  }
}

SettingsStore::~SettingsStore() {
  {
    // Set under the lock so that the retry thread cannot check stopping_, miss the change and then
    // sleep through the notification.
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  // The thread makes one last attempt before it ends. Once it is joined nothing else touches
  // kept_, so the code below reads it without the lock.
  if (retries_.joinable()) retries_.join();
  // Without a thread, this is the last chance for the kept writes to reach the file.
  if (!kRetriesOnThread && db_ && !kept_.empty()) {
    sqlite3_busy_timeout(db_, retryBusyTimeoutMs_);
    StoreKept(db_, writes_);
  }
  SayRetryLines();
  if (!kept_.empty()) {
    size_t values = 0;
    for (const WriteGroup& group : kept_) values += group.size();
    Log::Error(StoreLine("settings store ", file_, ": ", values,
                         " values written during the run could not be stored before quitting (",
                         keptWhy_, ")"));
  }
  CloseDb();
}

bool SettingsStore::TryOpenReadOnly() {
  // Plain read-only comes first because immutable=1 makes SQLite skip locking and change
  // detection, which is acceptable only when nothing else can write the file.
  for (Access access : {Access::ReadOnly, Access::Immutable}) {
    std::string why;
    if (TryOpen(access, why) == OpenResult::Ok) {
      readOnly_ = true;
      return true;
    }
  }
  return false;
}

// Opens the file, checks it and prepares the statements. On any result but Ok, db_ is null again
// and why holds the reason, so the caller can try another access mode or move the file.
SettingsStore::OpenResult SettingsStore::TryOpen(Access access, std::string& why) {
  // Asked before opening, since opening for writing may create the file; the answer decides
  // whether the folder needs syncing afterwards.
  bool existed = Exists(file_);
  bool writing = access == Access::ReadWrite;
  int rc = writing
               ? sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                 nullptr)
               : sqlite3_open_v2(
                     FileUri(file_, access == Access::Immutable ? "mode=ro&immutable=1" : "mode=ro")
                         .c_str(),
                     &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  auto fail = [&](int code) {
    // The message is copied before CloseDb because its text belongs to the connection. SQLite may
    // give no connection at all when it runs out of memory, hence the fallback.
    why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
    CloseDb();
    return IsUnusableFile(code) ? OpenResult::Unusable : OpenResult::Failed;
  };
  if (rc != SQLITE_OK) return fail(rc);
  if (writing && sqlite3_db_readonly(db_, "main") == 1) {
    // SQLite falls back to reading a write-protected file; every write would then fail.
    why = "the file is read-only";
    CloseDb();
    return OpenResult::Failed;
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, busyTimeoutMs_);

  // The first statement reads the header: this is where a file that is no database shows.
  std::string journalMode;
  std::string check;
  int userVersion = 0;
  // Runs one statement and hands its first row, if there is one, to read. Both a row and no row
  // come back as SQLITE_OK, which is 0, so a nonzero rc at the call sites means failure.
  auto single = [&](const char* sql, auto&& read) {
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr);
    if (code == SQLITE_OK) {
      code = sqlite3_step(statement);
      if (code == SQLITE_ROW) {
        read(statement);
        code = SQLITE_OK;
      } else if (code == SQLITE_DONE) {
        code = SQLITE_OK;
      }
    }
    sqlite3_finalize(statement);
    return code;
  };
  auto text = [](sqlite3_stmt* s) {
    const unsigned char* t = sqlite3_column_text(s, 0);
    return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
  };
  if (writing) {
    if ((rc = single("PRAGMA journal_mode=WAL", [&](sqlite3_stmt* s) { journalMode = text(s); })))
      return fail(rc);
    // SQLite reports a refused switch by returning the mode still in use, not by an error code, so
    // the answer has to be compared.
    if (journalMode != "wal") {
      why = "journal mode " + journalMode + " instead of wal";
      CloseDb();
      return OpenResult::Failed;
    }
    // This setting belongs to the connection, not the file, which is why RetryKept sets it again
    // on its own.
    if ((rc = sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr)))
      return fail(rc);
  }
  // Yields a single row "ok" for a sound file; otherwise the first row describes a problem and
  // becomes the reason.
  if ((rc = single("PRAGMA quick_check", [&](sqlite3_stmt* s) { check = text(s); })))
    return fail(rc);
  if (check != "ok") {
    why = "integrity check: " + check;
    CloseDb();
    return OpenResult::Unusable;
  }
  if ((rc = single("PRAGMA user_version",
                   [&](sqlite3_stmt* s) { userVersion = sqlite3_column_int(s, 0); })))
    return fail(rc);

  int tables = 0;
  if ((rc = single("SELECT count(*) FROM sqlite_master",
                   [&](sqlite3_stmt* s) { tables = sqlite3_column_int(s, 0); })))
    return fail(rc);
  if (tables == 0 && userVersion == 0 && !writing) {
    // An empty file that cannot be written holds nothing but defaults.
    why = "an empty file that cannot be written";
    CloseDb();
    return OpenResult::Failed;
  }
  // No tables and version 0 is a new or empty database. The table and its version are committed
  // together, so a crash between the two cannot leave a table with version 0, which the next start
  // would reject as "schema version 0, expected 1".
  if (tables == 0 && userVersion == 0) {
    if ((rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr))) return fail(rc);
    std::string create =
        std::string(kCreateSchema) + "; PRAGMA user_version = " + std::to_string(kSchemaVersion);
    rc = sqlite3_exec(db_, create.c_str(), nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      return fail(rc);
    }
    if (!existed) SyncDirectoryOf(file_);
  } else if (userVersion != kSchemaVersion) {
    why = "schema version " + std::to_string(userVersion) + ", expected " +
          std::to_string(kSchemaVersion);
    CloseDb();
    return OpenResult::Unusable;
  }
  if (!Prepare()) {
    // The version matched but the table is not the one we write: someone else's database.
    why = std::string("unexpected schema: ") + sqlite3_errmsg(db_);
    CloseDb();
    return OpenResult::Unusable;
  }
  return OpenResult::Ok;
}

bool SettingsStore::Prepare() {
  auto prepare = [&](const char* sql, sqlite3_stmt** out) {
    return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) == SQLITE_OK;
  };
  return prepare("SELECT value FROM prefs WHERE key = ?1", &get_) &&
         PrepareWrites(db_, writes_.set, writes_.remove, writes_.removeAll);
}

void SettingsStore::WriteStatements::Finalize() {
  // Clearing each pointer makes a repeated call harmless, as finalizing null does nothing.
  for (sqlite3_stmt** statement : {&set, &remove, &removeAll}) {
    sqlite3_finalize(*statement);
    *statement = nullptr;
  }
}

// Works on a half-opened store as well, since SQLite accepts null for both finalize and close.
// Statements go before the connection they belong to.
void SettingsStore::CloseDb() {
  sqlite3_finalize(get_);
  get_ = nullptr;
  writes_.Finalize();
  sqlite3_close_v2(db_);
  db_ = nullptr;
}

// Expects the database to be closed already, as TryOpen leaves it after Unusable. If the rename
// fails the file stays where it is and the store stays closed.
void SettingsStore::MoveAside(const std::string& why) {
  std::string aside = AsideName(file_);
  std::error_code ec;
  fs::rename(file_, aside, ec);
  if (ec) {
    Log::Error(StoreLine("settings store ", file_, " is unreadable (", why,
                         ") and cannot be moved aside (", ec.message(),
                         "); reading defaults, writes will fail"));
    return;
  }
  // The old write-ahead log goes with its database: left here, it would be replayed into the
  // new, empty store. The shared-memory index is only a cache of it.
  std::error_code walError;
  if (Exists(file_ + "-wal")) fs::rename(file_ + "-wal", aside + "-wal", walError);
  // If the log cannot be moved it is deleted, because it must not remain beside the new database.
  if (walError) fs::remove(file_ + "-wal", walError);
  fs::remove(file_ + "-shm", walError);

  std::string reopenWhy;
  if (TryOpen(Access::ReadWrite, reopenWhy) != OpenResult::Ok) {
    Log::Error(StoreLine("settings store ", file_, " is unreadable (", why, "); moved aside to ",
                         aside, ", and a new store cannot be created (", reopenWhy,
                         "); reading defaults, writes will fail"));
    return;
  }
  Log::Error(StoreLine("settings store ", file_, " is unreadable (", why, "); moved aside to ",
                       aside, ", starting from defaults"));
}

// On true, get_ stands on the row and the caller's ResetOnExit must release it. A read error is
// logged and then looks like an absent key.
bool SettingsStore::FindRow(const std::string& key) const {
  if (!db_) return false;
  BindKey(get_, key);
  int rc = sqlite3_step(get_);
  if (rc == SQLITE_ROW) return true;
  if (rc != SQLITE_DONE) {
    Log::Error(StoreLine("settings store ", file_, ": cannot read \"", key, "\" (",
                         sqlite3_errmsg(db_), "); using the default"));
  }
  return false;
}

// Searches from the newest write back, and a DeleteAll matches any key. With a=1, DeleteAll, b=2
// kept in that order, "a" finds the DeleteAll and "b" finds 2. The caller must hold mutex_ for as
// long as it uses the pointer.
const SettingsStore::Write* SettingsStore::KeptWriteOf(const std::string& key) const {
  for (auto group = kept_.rbegin(); group != kept_.rend(); ++group) {
    for (auto write = group->rbegin(); write != group->rend(); ++write) {
      if (write->kind == Write::Kind::DeleteAll || write->key == key) return &*write;
    }
  }
  return nullptr;
}

size_t SettingsStore::keptWrites() const {
  // Called before taking the lock, here and in the getters, because it locks mutex_ itself.
  SayRetryLines();
  std::lock_guard<std::mutex> lock(mutex_);
  size_t values = 0;
  // Counts single writes, not groups: a SetInts of three values adds 3. A group being stored still
  // counts until it is removed from the queue.
  for (const WriteGroup& group : kept_) values += group.size();
  return values;
}

int SettingsStore::GetInt(const std::string& key, int defaultValue) const {
  SayRetryLines();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // A kept write hides the row in the file, which is older. If it is a delete or holds another
    // type, the default is returned without looking in the file.
    if (const Write* kept = KeptWriteOf(key)) {
      const int64_t* value = std::get_if<int64_t>(&kept->value);
      return kept->kind == Write::Kind::Set && value ? static_cast<int>(*value) : defaultValue;
    }
  }
  ResetOnExit reset{get_};
  if (!FindRow(key) || sqlite3_column_type(get_, 0) != SQLITE_INTEGER) return defaultValue;
  sqlite3_int64 value = sqlite3_column_int64(get_, 0);
  // The column holds 64-bit integers; a value such as 3000000000 does not fit an int and gives the
  // default instead of being cut off.
  return value < INT_MIN || value > INT_MAX ? defaultValue : static_cast<int>(value);
}

float SettingsStore::GetFloat(const std::string& key, float defaultValue) const {
  SayRetryLines();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (const Write* kept = KeptWriteOf(key)) {
      const double* value = std::get_if<double>(&kept->value);
      return kept->kind == Write::Kind::Set && value ? static_cast<float>(*value) : defaultValue;
    }
  }
  ResetOnExit reset{get_};
  // Types are not converted: a number written by SetInt reads as the default here.
  if (!FindRow(key) || sqlite3_column_type(get_, 0) != SQLITE_FLOAT) return defaultValue;
  return static_cast<float>(sqlite3_column_double(get_, 0));
}

std::string SettingsStore::GetString(const std::string& key,
                                     const std::string& defaultValue) const {
  SayRetryLines();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (const Write* kept = KeptWriteOf(key)) {
      const std::string* value = std::get_if<std::string>(&kept->value);
      return kept->kind == Write::Kind::Set && value ? *value : defaultValue;
    }
  }
  ResetOnExit reset{get_};
  if (!FindRow(key) || sqlite3_column_type(get_, 0) != SQLITE_TEXT) return defaultValue;
  const char* text = reinterpret_cast<const char*>(sqlite3_column_text(get_, 0));
  // The byte count comes from SQLite, so text with embedded zero bytes returns whole.
  return std::string(text, static_cast<size_t>(sqlite3_column_bytes(get_, 0)));
}

bool SettingsStore::HasKey(const std::string& key) const {
  SayRetryLines();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (const Write* kept = KeptWriteOf(key)) return kept->kind == Write::Kind::Set;
  }
  ResetOnExit reset{get_};
  return FindRow(key);
}

// Writes group in one transaction on db; SQLITE_OK when it is stored.
int SettingsStore::StoreGroup(sqlite3* db, WriteStatements& statements, const WriteGroup& group) {
  // Takes the write lock at the start, so a busy file shows up here before anything has changed
  // and there is nothing to roll back.
  int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return rc;
  using Kind = Write::Kind;
  for (const Write& write : group) {
    sqlite3_stmt* statement = write.kind == Kind::Set      ? statements.set
                              : write.kind == Kind::Delete ? statements.remove
                                                           : statements.removeAll;
    // Resets the statement after each write, so the next one in the group can bind and run it
    // again, and none is still active at COMMIT.
    ResetOnExit reset{statement};
    if (write.kind != Kind::DeleteAll) BindKey(statement, write.key);
    if (write.kind == Kind::Set) {
      if (const auto* number = std::get_if<int64_t>(&write.value)) {
        sqlite3_bind_int64(statement, 2, *number);
      } else if (const auto* real = std::get_if<double>(&write.value)) {
        sqlite3_bind_double(statement, 2, *real);
      } else {
        const std::string& text = std::get<std::string>(write.value);
        sqlite3_bind_text(statement, 2, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
      }
    }
    rc = sqlite3_step(statement);
    if (rc != SQLITE_DONE) break;
    rc = SQLITE_OK;
  }
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  // A failed COMMIT can leave the transaction open, which would make the next BEGIN fail. The
  // result is ignored so that rc keeps the first error.
  if (rc != SQLITE_OK) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  return rc;
}

// Returns true when the group is stored or has been kept for a later attempt, and false when the
// store takes no writes or the failure is not a passing one.
bool SettingsStore::Store(WriteGroup group, const std::string& what) {
  // Opening said once that nothing will be kept.
  if (!db_ || readOnly_) return false;
  // The result is not needed: whatever is still waiting shows in kept_ below.
  if (!kRetriesOnThread) StoreKept(db_, writes_);
  SayRetryLines();
  std::unique_lock<std::mutex> lock(mutex_);
  // Writing directly is allowed only while nothing waits. If an older a=1 were still kept, storing
  // a=2 now would let the later retry put 1 back.
  if (kept_.empty()) {
    int rc = StoreGroup(db_, writes_, group);
    if (rc == SQLITE_OK) return true;
    std::string why = sqlite3_errmsg(db_);
    if (!IsPassing(rc)) {
      Log::Error(StoreLine("settings store ", file_, ": cannot ", what, " (", why, ")"));
      return false;
    }
    // One line for the whole spell: the retries say nothing until the file takes the writes.
    keptWhy_ = why;
    Log::Error(StoreLine("settings store ", file_, ": cannot ", what, " now (", why,
                         "); kept, and written again until it is stored"));
  }
  kept_.push_back(std::move(group));
  // StartRetries locks the same mutex, so it must be released first.
  lock.unlock();
  if (kRetriesOnThread) StartRetries();
  wake_.notify_all();
  return true;
}

bool SettingsStore::StoreKept(sqlite3* db, WriteStatements& statements) {
  // The caller of a write appends while this runs; the groups it stores stay visible to
  // reads until they are in the file, so a read never sees a value go back.
  while (true) {
    WriteGroup group;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (kept_.empty()) break;
      // Copied, not moved, so that KeptWriteOf still finds the group while it is being written
      // without the lock.
      group = kept_.front();
    }
    int rc = StoreGroup(db, statements, group);
    // The group stays at the front, so order is preserved and the next attempt starts with it.
    if (rc != SQLITE_OK && IsPassing(rc)) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    if (rc != SQLITE_OK) {
      // Dropping the group lets those behind it through. The line is queued because this may run
      // on the retry thread, while SayRetryLines logs on the caller's.
      retryLines_.push_back(
          {LogLevel::Error,
           StoreLine("settings store ", file_, ": cannot store ", group.size(), " kept values (",
                     sqlite3_errmsg(db), "); they are dropped")});
    } else {
      storedSinceKept_ += group.size();
    }
    kept_.pop_front();
    // One line sums up the whole spell: groups of 1, 3 and 2 values give "6 kept values stored"
    // when the queue empties, even if that took several calls.
    if (kept_.empty() && storedSinceKept_ > 0) {
      retryLines_.push_back({LogLevel::Info, StoreLine("settings store ", file_, ": ",
                                                       storedSinceKept_, " kept values stored")});
      storedSinceKept_ = 0;
    }
  }
  return true;
}

void SettingsStore::SayRetryLines() const {
  std::vector<std::pair<LogLevel, std::string>> lines;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (retryLines_.empty()) return;
    // The lines are taken out under the lock and logged after it is released, so a slow log sink
    // does not hold up the retry thread.
    lines.swap(retryLines_);
  }
  for (const auto& [level, line] : lines) {
    if (level == LogLevel::Error) {
      Log::Error(line);
    } else {
      Log::Info(line);
    }
  }
}

void SettingsStore::StartRetries() {
  std::lock_guard<std::mutex> lock(mutex_);
  // One thread serves the store's whole life: it stays joinable after the first start, and later
  // failures only need to wake it.
  if (retries_.joinable() || stopping_) return;
  retries_ = std::thread([this] { RetryKept(); });
}

void SettingsStore::RetryKept() {
  // A connection of its own: its busy waits hold no lock the caller's reads need.
  sqlite3* db = nullptr;
  WriteStatements statements;
  auto connect = [&] {
    if (db) return true;
    // Opened without the create flag, so a file that has disappeared is a failure to retry rather
    // than a new, empty database. A failed attempt closes everything, and the next one starts
    // afresh.
    if (sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
        sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) == SQLITE_OK &&
        PrepareWrites(db, statements.set, statements.remove, statements.removeAll)) {
      sqlite3_extended_result_codes(db, 1);
      sqlite3_busy_timeout(db, retryBusyTimeoutMs_);
      return true;
    }
    statements.Finalize();
    sqlite3_close_v2(db);
    db = nullptr;
    return false;
  };
  auto pause = std::chrono::milliseconds(50);
  std::unique_lock<std::mutex> lock(mutex_);
  while (true) {
    wake_.wait(lock, [&] { return stopping_ || !kept_.empty(); });
    // Read before the attempt: a stop that arrives during one leads to another round, so writes
    // kept in the meantime still get a final try.
    bool last = stopping_;
    if (kept_.empty()) break;
    lock.unlock();
    bool done = connect() && StoreKept(db, statements);
    lock.lock();
    if (last) break;
    if (done) {
      pause = std::chrono::milliseconds(50);
      continue;
    }
    // Only stopping cuts the pause short; a new write just joins the queue. Repeated failures wait
    // 50, 100, 200, 400, 800 and then 1000 ms, and a success returns to 50.
    wake_.wait_for(lock, pause, [&] { return stopping_; });
    pause = std::min(pause * 2, std::chrono::milliseconds(1000));
  }
  lock.unlock();
  statements.Finalize();
  sqlite3_close_v2(db);
}

bool SettingsStore::SetInt(const std::string& key, int value) {
  // Widened to the 64-bit type that GetInt looks for in a kept write.
  return Store({Write{Write::Kind::Set, key, int64_t{value}}}, "write \"" + key + "\"");
}

bool SettingsStore::SetInts(const std::vector<std::pair<std::string, int>>& values) {
  WriteGroup group;
  for (const auto& [key, value] : values) {
    // The order matters when a key appears twice: the last value wins, both in the file and in a
    // kept group.
    group.push_back(Write{Write::Kind::Set, key, int64_t{value}});
  }
  return Store(std::move(group), LogLine("write ", values.size(), " values together"));
}

bool SettingsStore::SetFloat(const std::string& key, float value) {
  return Store({Write{Write::Kind::Set, key, double{value}}}, "write \"" + key + "\"");
}

bool SettingsStore::SetString(const std::string& key, const std::string& value) {
  return Store({Write{Write::Kind::Set, key, value}}, "write \"" + key + "\"");
}

bool SettingsStore::DeleteKey(const std::string& key) {
  // Deleting an absent key succeeds as well, since the statement completes without touching a row.
  return Store({Write{Write::Kind::Delete, key, {}}}, "delete \"" + key + "\"");
}

bool SettingsStore::DeleteAll() {
  return Store({Write{Write::Kind::DeleteAll, "", {}}}, "delete all keys");
}

bool SettingsStore::Save() {
  if (!db_ || readOnly_) return false;
  // A passive checkpoint does not wait for other readers or writers, so it may fold back only part
  // of the log. Writes still in kept_ are not part of it.
  int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  if (rc == SQLITE_OK) return true;
  Log::Error(StoreLine("settings store ", file_, ": cannot save (", sqlite3_errmsg(db_), ")"));
  return false;
}

}  // namespace eng

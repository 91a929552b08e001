/*
 * Keeps typed key-value pairs in one SQLite table and serves reads and writes through statements
 * prepared once, when the file opens. The constructor runs TryOpen, whose result decides the rest:
 * use the store, move the file aside and start a new one, or fall back to read-only. Getters go
 * through FindRow and single writes through RunWrite; both share the connection db_ and its
 * statements, which are null when opening failed. A statement must be reset before it is bound
 * again, so its users hold a ResetOnExit.
 */
#include "engine/io/settings_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <climits>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/io/timestamp.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// Bumped when the table changes shape; a file with another version is not ours to read.
constexpr int kSchemaVersion = 1;

// BLOB affinity keeps every value in the storage class it was written with, so an int stays
// an int and the text "12" stays text.
constexpr const char* kCreateSchema =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value BLOB) WITHOUT ROWID";

// Extended result codes keep the primary code in their low byte: SQLITE_CORRUPT_VTAB is 267, and
// 267 & 0xff gives 11, SQLITE_CORRUPT. Without the mask such codes would count as Failed and the
// damaged file would stay in place.
bool IsUnusableFile(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Resets a statement when a read is done with it, so it holds no read lock between calls.
struct ResetOnExit {
  sqlite3_stmt* statement;
  ~ResetOnExit() {
    // Getters create this guard before they know whether the store is open, so the statement can
    // be null.
    if (!statement) return;
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
  }
};

// Parameter 1 is the key in every statement that takes one. SQLITE_TRANSIENT makes SQLite copy the
// bytes, so the key need not outlive the call.
void BindKey(sqlite3_stmt* statement, const std::string& key) {
  sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

// A new file's directory entry must reach the disk too, or a power cut could lose the file.
void SyncDirectoryOf(const std::string& file) {
  fs::path dir = fs::path(file).parent_path();
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Finds a free name by adding "-2", "-3" and so on when two files are set aside within the same
// second. The "-wal" name is tested too, because MoveAside renames the log to it and would
// otherwise overwrite an earlier one.
std::string AsideName(const std::string& file) {
  std::string base = file + ".corrupt-" + LocalTimestamp("%Y%m%d-%H%M%S");
  std::string name = base;
  for (int n = 2; fs::exists(name) || fs::exists(name + "-wal"); ++n) {
    name = base + "-" + std::to_string(n);
  }
  return name;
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
  // Only the characters that would change how the URI is parsed are escaped: '?' starts the
  // parameters, '#' a fragment and '%' an escape. For '#', 0x23, the high half gives '2' and the
  // low half '3', so it becomes "%23".
  std::string uri = "file:";
  for (char c : file) {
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
    : file_(def.file), busyTimeoutMs_(def.busyTimeoutMs) {
  std::string why;
  // Only Unusable touches the file. Failed may be a passing state such as a lock, so the file
  // stays where it is and may open next time.
  switch (TryOpen(Access::ReadWrite, why)) {
    case OpenResult::Ok:
      break;
    case OpenResult::Unusable:
      MoveAside(why);
      break;
    case OpenResult::Failed:
      // A store the player can still read is better than level 1: their progress shows.
      if (fs::exists(file_) && TryOpenReadOnly()) {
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
  CloseDb();
}

// Tries plain read-only first, since an immutable open skips locking and change detection and
// suits only a file nobody is writing. The reasons for these failures are dropped; the constructor
// logs why the read-write open failed.
bool SettingsStore::TryOpenReadOnly() {
  for (Access access : {Access::ReadOnly, Access::Immutable}) {
    std::string why;
    if (TryOpen(access, why) == OpenResult::Ok) {
      readOnly_ = true;
      return true;
    }
  }
  return false;
}

// Opens the file, checks it and prepares the statements. On any result but Ok the connection is
// closed again, db_ is null and why holds the reason, so a caller can try another access mode at
// once.
SettingsStore::OpenResult SettingsStore::TryOpen(Access access, std::string& why) {
  // Taken before the open, which may create the file; it decides later whether the directory needs
  // a sync.
  bool existed = fs::exists(file_);
  bool writing = access == Access::ReadWrite;
  int rc = writing
               ? sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                 nullptr)
               : sqlite3_open_v2(
                     FileUri(file_, access == Access::Immutable ? "mode=ro&immutable=1" : "mode=ro")
                         .c_str(),
                     &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  // The message is read before CloseDb because it belongs to the connection. SQLite can hand back
  // a handle even when opening fails, so closing is needed on this path too; db_ is null only when
  // no handle could be made.
  auto fail = [&](int code) {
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
  // Set before the first statement, so that the checks below also wait for a lock instead of
  // failing at once.
  sqlite3_busy_timeout(db_, busyTimeoutMs_);

  // The first statement reads the header: this is where a file that is no database shows.
  std::string journalMode;
  std::string check;
  int userVersion = 0;
  // Runs one statement and passes its first row, if there is one, to read. No row counts as
  // success and leaves the caller's variable at its initial value. The statement is finalized on
  // every path; finalizing null does nothing.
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
    if (journalMode != "wal") {
      why = "journal mode " + journalMode + " instead of wal";
      CloseDb();
      return OpenResult::Failed;
    }
    // In WAL mode, FULL syncs the log at each commit; with NORMAL a power cut could undo writes
    // already reported as done.
    if ((rc = sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr)))
      return fail(rc);
  }
  if ((rc = single("PRAGMA quick_check", [&](sqlite3_stmt* s) { check = text(s); })))
    return fail(rc);
  // A sound file yields the single row "ok"; otherwise the first row describes a problem, and that
  // one is enough for the message.
  if (check != "ok") {
    why = "integrity check: " + check;
    CloseDb();
    return OpenResult::Unusable;
  }
  if ((rc = single("PRAGMA user_version",
                   [&](sqlite3_stmt* s) { userVersion = sqlite3_column_int(s, 0); })))
    return fail(rc);

  int tables = 0;
  // Tells a new, empty database from a foreign one. Both can have user_version 0, but a foreign
  // one has entries here and ends up in the version check below.
  if ((rc = single("SELECT count(*) FROM sqlite_master",
                   [&](sqlite3_stmt* s) { tables = sqlite3_column_int(s, 0); })))
    return fail(rc);
  if (tables == 0 && userVersion == 0 && !writing) {
    // An empty file that cannot be written holds nothing but defaults.
    why = "an empty file that cannot be written";
    CloseDb();
    return OpenResult::Failed;
  }
  if (tables == 0 && userVersion == 0) {
    // The table and its version are committed together. If a crash could leave the table with
    // version 0, the next open would take the file for another schema and move it aside.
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

// Preparing also checks the schema, since SQLite resolves the table and column names here. The
// chain stops at the first failure and leaves the later statements null, which CloseDb accepts.
bool SettingsStore::Prepare() {
  auto prepare = [&](const char* sql, sqlite3_stmt** out) {
    return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) == SQLITE_OK;
  };
  return prepare("SELECT value FROM prefs WHERE key = ?1", &get_) &&
         prepare("INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)", &set_) &&
         prepare("DELETE FROM prefs WHERE key = ?1", &delete_) &&
         prepare("DELETE FROM prefs", &deleteAll_);
}

// Works on a half-opened or already closed store, because finalizing or closing null does nothing.
// Statements go first and every pointer is cleared, so a second call is harmless and db_ again
// means "open".
void SettingsStore::CloseDb() {
  for (sqlite3_stmt** statement : {&get_, &set_, &delete_, &deleteAll_}) {
    sqlite3_finalize(*statement);
    *statement = nullptr;
  }
  sqlite3_close_v2(db_);
  db_ = nullptr;
}

// Expects the connection to be closed already, as TryOpen leaves it after Unusable. The database
// must be out of the way before the second TryOpen, which then finds no file and creates one.
// There is only this one retry.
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
  if (fs::exists(file_ + "-wal")) fs::rename(file_ + "-wal", aside + "-wal", walError);
  // A log that cannot be moved is deleted, since it must not stay beside the new database.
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

// On true, get_ stands on the row and the caller reads column 0 before its ResetOnExit runs. An
// absent key is silent; only a real read error is logged.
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

int SettingsStore::GetInt(const std::string& key, int defaultValue) const {
  ResetOnExit reset{get_};
  // The type is checked first because SQLite would otherwise convert: the text "12" would read as
  // 12 instead of giving the default.
  if (!FindRow(key) || sqlite3_column_type(get_, 0) != SQLITE_INTEGER) return defaultValue;
  sqlite3_int64 value = sqlite3_column_int64(get_, 0);
  // SQLite integers have 64 bits. A stored 3000000000 is above INT_MAX, 2147483647, and gives the
  // default instead of a wrapped number.
  return value < INT_MIN || value > INT_MAX ? defaultValue : static_cast<int>(value);
}

float SettingsStore::GetFloat(const std::string& key, float defaultValue) const {
  ResetOnExit reset{get_};
  // SetFloat binds a double, so even 2.0 is stored as a float and found here. A 2 written by
  // SetInt is an integer and gives the default.
  if (!FindRow(key) || sqlite3_column_type(get_, 0) != SQLITE_FLOAT) return defaultValue;
  return static_cast<float>(sqlite3_column_double(get_, 0));
}

std::string SettingsStore::GetString(const std::string& key,
                                     const std::string& defaultValue) const {
  ResetOnExit reset{get_};
  if (!FindRow(key) || sqlite3_column_type(get_, 0) != SQLITE_TEXT) return defaultValue;
  const char* text = reinterpret_cast<const char*>(sqlite3_column_text(get_, 0));
  // The length comes from SQLite, not from a terminator, so text with embedded zero bytes comes
  // back whole.
  return std::string(text, static_cast<size_t>(sqlite3_column_bytes(get_, 0)));
}

// True for a value of any type, so a getter of another type may still return its default for this
// key.
bool SettingsStore::HasKey(const std::string& key) const {
  ResetOnExit reset{get_};
  return FindRow(key);
}

// Steps a statement the caller has already bound. The guard resets it on every path, the read-only
// one included, and only after the error message has been read. Outside SetInts the step commits
// by itself.
bool SettingsStore::RunWrite(sqlite3_stmt* statement, const std::string& what) {
  ResetOnExit reset{statement};
  // Opening said once that nothing will be kept.
  if (readOnly_) return false;
  int rc = sqlite3_step(statement);
  if (rc == SQLITE_DONE) return true;
  Log::Error(
      StoreLine("settings store ", file_, ": cannot ", what, " (", sqlite3_errmsg(db_), ")"));
  return false;
}

bool SettingsStore::SetInt(const std::string& key, int value) {
  if (!db_) return false;
  BindKey(set_, key);
  sqlite3_bind_int64(set_, 2, value);
  return RunWrite(set_, "write \"" + key + "\"");
}

bool SettingsStore::SetInts(const std::vector<std::pair<std::string, int>>& values) {
  // Read-only is tested here as well as in RunWrite, because BEGIN IMMEDIATE would fail first and
  // log a line for every call.
  if (!db_ || readOnly_) return false;
  // IMMEDIATE takes the write lock now, so waiting for another process happens before the first
  // value is written. An empty list simply commits nothing; for a repeated key the last value
  // wins.
  if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
    Log::Error(
        StoreLine("settings store ", file_, ": cannot start a write (", sqlite3_errmsg(db_), ")"));
    return false;
  }
  for (const auto& [key, value] : values) {
    BindKey(set_, key);
    sqlite3_bind_int64(set_, 2, value);
    if (!RunWrite(set_, "write \"" + key + "\"")) {
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      return false;
    }
  }
  if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
    Log::Error(StoreLine("settings store ", file_, ": cannot keep ", values.size(),
                         " values written together (", sqlite3_errmsg(db_), ")"));
    // A failed COMMIT can leave the transaction open, and the next BEGIN would then fail.
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  }
  return true;
}

bool SettingsStore::SetFloat(const std::string& key, float value) {
  if (!db_) return false;
  BindKey(set_, key);
  sqlite3_bind_double(set_, 2, value);
  return RunWrite(set_, "write \"" + key + "\"");
}

bool SettingsStore::SetString(const std::string& key, const std::string& value) {
  if (!db_) return false;
  BindKey(set_, key);
  sqlite3_bind_text(set_, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
  return RunWrite(set_, "write \"" + key + "\"");
}

// Deleting an absent key also succeeds: the statement completes without touching a row.
bool SettingsStore::DeleteKey(const std::string& key) {
  if (!db_) return false;
  BindKey(delete_, key);
  return RunWrite(delete_, "delete \"" + key + "\"");
}

bool SettingsStore::DeleteAll() {
  if (!db_) return false;
  return RunWrite(deleteAll_, "delete all keys");
}

bool SettingsStore::Save() {
  if (!db_ || readOnly_) return false;
  // PASSIVE does not wait for readers or writers, so part of the log may remain even on success.
  // Nothing is lost by that, as the log itself is durable.
  int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  if (rc == SQLITE_OK) return true;
  Log::Error(StoreLine("settings store ", file_, ": cannot save (", sqlite3_errmsg(db_), ")"));
  return false;
}

}  // namespace eng

#pragma once
// The key-value settings store: int, float and string values under string keys, kept in one
// SQLite file. Every write is its own durable transaction (write-ahead log, synchronous=FULL),
// so a write that has returned survives the process being killed at any instant.
//
// A file that is not a usable store (not a database, corrupt, another schema) is moved aside
// under a timestamped name, reported as one error line, and the store starts empty. A store
// that can be read but not written (its folder or the file is read-only) is opened read-only:
// one error line says so, the stored values read as they are, and every write reports false
// without a line of its own. Other failures to open (a locked or unreachable file) leave the
// file alone; the store then reads defaults and every write reports false. Every message is
// one line.

#include <string>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

struct SettingsStoreDef {
  /// The database file; created when absent.
  std::string file;
  /// How long a write waits for another process holding the file's lock, in milliseconds.
  int busyTimeoutMs = 2000;
};

class SettingsStore {
 public:
  explicit SettingsStore(const SettingsStoreDef& def);
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  /// Whether the file is open; when not, reads give defaults and writes report false.
  bool isOpen() const { return db_ != nullptr; }
  /// Open for reading only: the file or its folder cannot be written.
  bool readOnly() const { return readOnly_; }
  const std::string& file() const { return file_; }

  /// The value under key, or defaultValue when the key is absent or holds another type.
  int GetInt(const std::string& key, int defaultValue = 0) const;
  float GetFloat(const std::string& key, float defaultValue = 0) const;
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
  bool HasKey(const std::string& key) const;

  /// Each write is durable when it returns true; on false the old value is kept.
  bool SetInt(const std::string& key, int value);
  bool SetFloat(const std::string& key, float value);
  bool SetString(const std::string& key, const std::string& value);
  /// Writes every value in one durable transaction: after a crash at any instant the store
  /// holds all of them or none. On false none was written and the old values are kept.
  bool SetInts(const std::vector<std::pair<std::string, int>>& values);
  bool DeleteKey(const std::string& key);
  bool DeleteAll();
  /// Writes are durable without it; folds the write-ahead log back into the database file.
  bool Save();

 private:
  enum class OpenResult { Ok, Unusable, Failed };
  /// How the file is opened: for writing (created when absent); for reading, sharing the
  /// write-ahead log's index with writers; for reading a file whose folder does not even let
  /// that index be created (nothing else can be writing it then).
  enum class Access { ReadWrite, ReadOnly, Immutable };
  OpenResult TryOpen(Access access, std::string& why);
  bool TryOpenReadOnly();
  void CloseDb();
  void MoveAside(const std::string& why);
  bool Prepare();
  bool RunWrite(sqlite3_stmt* statement, const std::string& what);
  /// Steps a get statement for key; true when a row is ready to read (caller resets).
  bool FindRow(const std::string& key) const;

  std::string file_;
  int busyTimeoutMs_;
  bool readOnly_ = false;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* get_ = nullptr;
  sqlite3_stmt* set_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
};

}  // namespace eng

#pragma once
// The key-value settings store: int, float and string values under string keys, kept in one
// SQLite file. Every write is its own durable transaction (write-ahead log, synchronous=FULL),
// so a write that has been stored survives the process being killed at any instant.
//
// A write the file cannot take at once for a reason that passes (another process holds the
// file's write lock, the disk is full, an I/O error) is kept in memory and written again, off
// the caller's thread, until the file takes it; reads see it in the meantime, and later writes
// queue behind it so that they land in the order they were made. The caller never waits more
// than the short busy timeout below.
//
// Only a regular file (or none, then it is created) is opened: a FIFO, a socket, a device, a
// directory or a symbolic-link loop in place of the file or of its write-ahead log gets the
// "cannot be opened" line below and is left alone.
//
// A file that is not a usable store (not a database, corrupt, another schema) is moved aside
// under a timestamped name, reported as one error line, and the store starts empty. A store
// that can be read but not written (its folder or the file is read-only) is opened read-only:
// one error line says so, the stored values read as they are, and every write reports false
// without a line of its own. Other failures to open (a locked or unreachable file) leave the
// file alone; the store then reads defaults and every write reports false. Every message is
// one line.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/log.h"

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

struct SettingsStoreDef {
  /// The database file; created when absent.
  std::string file;
  /// How long a write on the caller's thread waits for another process holding the file's
  /// lock, in milliseconds, before it is kept and left to the retries.
  int busyTimeoutMs = 5;
  /// How long each retry waits for that lock; the retries run on a thread of their own.
  int retryBusyTimeoutMs = 1000;
};

class SettingsStore {
 public:
  explicit SettingsStore(const SettingsStoreDef& def);
  /// Gives the kept writes a last retry (at most about retryBusyTimeoutMs); what the file
  /// still does not take is named in one line.
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  /// Whether the file is open; when not, reads give defaults and writes report false.
  bool isOpen() const { return db_ != nullptr; }
  /// Open for reading only: the file or its folder cannot be written.
  bool readOnly() const { return readOnly_; }
  /// Whether what the player earns from now on can be kept: open, and not read-only.
  bool keepsWrites() const { return db_ != nullptr && !readOnly_; }
  /// Writes made but not yet taken by the file.
  size_t keptWrites() const;
  const std::string& file() const { return file_; }

  /// The value under key, or defaultValue when the key is absent or holds another type.
  int GetInt(const std::string& key, int defaultValue = 0) const;
  float GetFloat(const std::string& key, float defaultValue = 0) const;
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
  bool HasKey(const std::string& key) const;

  /// True when the write is stored, or kept to be stored as soon as the file takes it (reads
  /// see it either way); on false the old value is kept.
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
  struct Write {
    enum class Kind { Set, Delete, DeleteAll };
    Kind kind;
    std::string key;
    std::variant<int64_t, double, std::string> value;
  };
  /// Stored all together or not at all.
  using WriteGroup = std::vector<Write>;
  /// The prepared writes of one connection.
  struct WriteStatements {
    sqlite3_stmt* set = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;
    void Finalize();
  };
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
  /// Steps a get statement for key; true when a row is ready to read (caller resets).
  bool FindRow(const std::string& key) const;
  /// The newest kept write that touches key, or null (caller holds mutex_).
  const Write* KeptWriteOf(const std::string& key) const;
  /// Writes group in one transaction on db; SQLITE_OK when it is stored.
  static int StoreGroup(sqlite3* db, WriteStatements& statements, const WriteGroup& group);
  /// Stores group now, or keeps it for the retries when the file cannot take it now.
  bool Store(WriteGroup group, const std::string& what);
  /// Writes the kept groups in order on db until one fails for a reason that passes; a group
  /// that can never be stored is named in a line and dropped. False while any is left.
  bool StoreKept(sqlite3* db, WriteStatements& statements);
  void RetryKept();
  void StartRetries();
  /// Logs, on the caller's thread, what the retries had to say: log sinks are not made for
  /// lines from another thread.
  void SayRetryLines() const;

  std::string file_;
  int busyTimeoutMs_;
  int retryBusyTimeoutMs_;
  bool readOnly_ = false;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* get_ = nullptr;
  WriteStatements writes_;

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<WriteGroup> kept_;
  std::string keptWhy_;  // why the first kept write was kept, for the line at quitting
  size_t storedSinceKept_ = 0;
  mutable std::vector<std::pair<LogLevel, std::string>> retryLines_;
  bool stopping_ = false;
  std::thread retries_;
};

}  // namespace eng

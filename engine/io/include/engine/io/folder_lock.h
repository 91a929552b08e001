#pragma once
// One process per data folder: an exclusive lock (flock) on the file "tinderloft.lock" in the
// folder, held as long as this object lives. The kernel drops it when the process ends however
// it ends, so a copy that was killed never keeps the next one out. The lock is not passed on to
// a program this process starts or replaces itself with.

#include <string>

namespace eng {

class FolderLock {
 public:
  /// Takes the lock, without waiting.
  explicit FolderLock(const std::string& folder);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  /// This process holds the lock.
  bool held() const { return fd_ >= 0; }
  /// Another process holds it: this one must leave the folder alone.
  bool heldByAnother() const { return heldByAnother_; }
  /// When not held: the other process ("process 1234"), or why the lock file cannot be used.
  const std::string& why() const { return why_; }
  /// The lock file.
  const std::string& file() const { return file_; }

 private:
  std::string file_;
  int fd_ = -1;
  bool heldByAnother_ = false;
  std::string why_;
};

}  // namespace eng

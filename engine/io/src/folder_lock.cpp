#include "engine/io/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace eng {
namespace {

// The id the holder wrote into the file, as digits only: the file is anyone's to scribble on.
std::string HolderOf(int fd) {
  char text[32] = {};
  ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
  std::string digits;
  for (ssize_t i = 0; i < got && text[i] >= '0' && text[i] <= '9'; ++i) digits += text[i];
  return digits.empty() ? "another process" : "process " + digits;
}

}  // namespace

FolderLock::FolderLock(const std::string& folder) : file_(folder + "/tinderloft.lock") {
  // Never follows a link and never waits on a FIFO: only a regular file is a lock file.
  const int flags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
  int fd = ::open(file_.c_str(), O_RDWR | O_CREAT | flags, 0600);
  // A folder that cannot be written can still hold an earlier run's lock file to lock.
  if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = ::open(file_.c_str(), O_RDONLY | flags);
  if (fd < 0) {
    why_ = file_ + ": " + std::strerror(errno);
    return;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    why_ = file_ + " is not a regular file";
    ::close(fd);
    return;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) {
      heldByAnother_ = true;
      why_ = HolderOf(fd);
    } else {
      why_ = file_ + ": " + std::strerror(errno);
    }
    ::close(fd);
    return;
  }
  fd_ = fd;
  // Who holds it, for the line a second copy gives; a read-only file simply says nothing.
  std::string id = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd_, 0) == 0) {
    [[maybe_unused]] ssize_t written = ::pwrite(fd_, id.data(), id.size(), 0);
  }
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace eng

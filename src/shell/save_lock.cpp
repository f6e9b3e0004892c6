/*
 * Holds an exclusive flock on the folder itself from construction until the destructor closes the
 * descriptor.
 */
#include "shell/save_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace pomute {

SaveLock::SaveLock(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) return;
  int locked;
  do {
    // Blocks until the lock is free; a signal interrupting the wait retries it.
    locked = ::flock(fd_, LOCK_EX);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    ::close(fd_);
    // Keeps the destructor from closing the descriptor twice.
    fd_ = -1;
  }
}

SaveLock::~SaveLock() {
  if (fd_ >= 0) ::close(fd_);  // closing lets the lock go
}

}  // namespace pomute

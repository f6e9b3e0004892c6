// Holding a folder of saved files to oneself for one read-merge-write, so
// that two games sharing it (two windows, a window and a headless run)
// never write back what the other saved a moment before: each reads the
// file as it stands under the lock and merges its own change into it.
#pragma once

#include <filesystem>

namespace pomute {

class SaveLock {
 public:
  // Locks `folder` (creating it when missing), waiting for another game's
  // save in it to finish. A folder that cannot be opened or locked is not
  // an error: the save goes on unlocked, and its own write reports what is
  // wrong.
  explicit SaveLock(const std::filesystem::path& folder);
  ~SaveLock();
  SaveLock(const SaveLock&) = delete;
  SaveLock& operator=(const SaveLock&) = delete;

 private:
  int fd_ = -1;
};

}  // namespace pomute

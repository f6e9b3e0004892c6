#include "shell/data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace pomute {

namespace {

PathKind KindOfMode(mode_t mode) {
  if (S_ISREG(mode)) return PathKind::File;
  if (S_ISDIR(mode)) return PathKind::Folder;
  if (S_ISFIFO(mode)) return PathKind::Fifo;
  if (S_ISSOCK(mode)) return PathKind::Socket;
  // Character and block devices remain. Links do not arrive here, since both callers get the mode
  // from stat or fstat, which follow them.
  return PathKind::Device;
}

// Why a path could not be opened or looked at, from the error of the call.
PathKind KindOfFailure(const std::filesystem::path& path, int error) {
  if (error == ELOOP) return PathKind::LinkLoop;
  if (error == ENXIO) return PathKind::Socket;  // what open() says of a socket
  // A link whose target is gone fails with ENOENT just as an absent name does; lstat looks at the
  // link itself and so tells the two apart.
  if (error == ENOENT || error == ENOTDIR) {
    struct stat link {};
    return ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode) ? PathKind::DanglingLink
                                                                       : PathKind::Missing;
  }
  return PathKind::Unreadable;
}

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int Get() const { return fd_; }
  // Gives up ownership: with -1 left behind, the destructor closes nothing.
  int Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

}  // namespace

PathKind KindOfPath(const std::filesystem::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return KindOfFailure(path, errno);
  return KindOfMode(st.st_mode);
}

std::string DescribeNonFile(PathKind kind) {
  switch (kind) {
    case PathKind::Missing: return "file not found";
    case PathKind::DanglingLink: return "file not found (the link there leads nowhere)";
    case PathKind::LinkLoop: return "is a loop of links, not a file";
    case PathKind::File: return "is a file";
    case PathKind::Folder: return "is a folder, not a file";
    case PathKind::Fifo: return "is a named pipe (FIFO), not a file";
    case PathKind::Device: return "is a device, not a file";
    case PathKind::Socket: return "is a socket, not a file";
    case PathKind::Unreadable: break;
  }
  return "cannot be looked at";
}

int OpenDataFile(const std::filesystem::path& path, const DataFileRules& rules, std::string& why) {
  // Without O_NONBLOCK, opening a named pipe waits until something writes
  // into it; with it, the open returns at once and fstat tells what it is.
  const int flags = O_RDONLY | O_CLOEXEC | O_NOCTTY | (rules.AllowPipes ? 0 : O_NONBLOCK);
  FileDescriptor fd(::open(path.c_str(), flags));
  if (fd.Get() < 0) {
    // Saved at once, since the lstat in KindOfFailure may change errno before the message is made.
    const int error = errno;
    const PathKind kind = KindOfFailure(path, error);
    why = kind == PathKind::Unreadable ? std::string("cannot be opened: ") + std::strerror(error)
                                       : DescribeNonFile(kind);
    return -1;
  }
  struct stat st {};
  if (::fstat(fd.Get(), &st) != 0) {
    why = std::string("cannot be looked at: ") + std::strerror(errno);
    return -1;
  }
  const PathKind kind = KindOfMode(st.st_mode);
  if (kind != PathKind::File && !(kind == PathKind::Fifo && rules.AllowPipes)) {
    why = DescribeNonFile(kind);
    return -1;
  }
  // Only a plain file's size is checked ahead; a pipe is held to the limit by the read loop in
  // ReadDataFile.
  if (kind == PathKind::File && static_cast<uintmax_t>(st.st_size) > rules.MaxBytes &&
      !rules.TakeStartOfLarger) {
    why = TooLarge(std::to_string(st.st_size), rules.MaxBytes);
    return -1;
  }
  // From here the caller must close the descriptor; the earlier returns leave that to fd.
  return fd.Release();
}

std::string TooLarge(const std::string& size, size_t maxBytes) {
  return "is " + size + " bytes, more than the " + std::to_string(maxBytes) + " such a file may hold";
}

bool ReadDataFile(const std::filesystem::path& path, const DataFileRules& rules, std::string& bytes,
                  std::string& why) {
  bytes.clear();
  const FileDescriptor fd(OpenDataFile(path, rules, why));
  if (fd.Get() < 0) return false;

  // Read to the end even of a regular file: its size may have changed since,
  // and some (those under /proc) say 0 yet hold text.
  const size_t limit = rules.TakeStartOfLarger ? rules.MaxBytes : rules.MaxBytes + 1;
  // Room for what the file says it holds (and the byte that would tell
  // it grew), so that a large file is not copied again as the text grows.
  struct stat info {};
  if (::fstat(fd.Get(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
    bytes.reserve(static_cast<size_t>(std::min<uint64_t>(static_cast<uint64_t>(info.st_size) + 1, limit)));
  char chunk[65536];
  while (bytes.size() < limit) {
    const size_t want = std::min(sizeof chunk, limit - bytes.size());
    const ssize_t n = ::read(fd.Get(), chunk, want);
    if (n < 0) {
      if (errno == EINTR) continue;
      why = std::string("cannot be read: ") + std::strerror(errno);
      return false;
    }
    if (n == 0) break;
    bytes.append(chunk, static_cast<size_t>(n));
  }
  if (bytes.size() > rules.MaxBytes) {
    why = TooLarge("over " + std::to_string(rules.MaxBytes), rules.MaxBytes);
    return false;
  }
  return true;
}

// Gives the index where the text proper starts, 3 after a UTF-8 mark. Searching backwards from
// position 0 compares only the start, so a mark further on is not skipped.
size_t SkipByteOrderMark(const std::string& text) {
  return text.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
}

}  // namespace pomute

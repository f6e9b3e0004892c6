#include "shell/atomic_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "shell/data_file.h"

namespace pomute {

namespace {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd = -1) : fd_(fd) {}
  ~FileDescriptor() { Close(); }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int Get() const { return fd_; }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

bool IsTemporaryName(const std::string& name, const std::string& prefix) {
  if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) return false;
  for (size_t i = prefix.size(); i < name.size(); ++i) {
    if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
  }
  return true;
}

// Removes what a crashed save left: temporary files of our naming that no
// save holds locked (a save locks its file from just after its creation to
// its rename) and that have not been written for StrayTemporaryAge, and
// links planted under such names. The age keeps a file another save has
// only just created, and not yet locked, out of reach. Nothing is ever
// opened through a link, and only these names are touched.
void RemoveStrayTemporaries(const std::filesystem::path& folder, const std::string& prefix) {
  const time_t now = ::time(nullptr);
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::filesystem::path stray = it->path();
    if (!IsTemporaryName(stray.filename().string(), prefix)) continue;
    struct stat st {};
    if (::lstat(stray.c_str(), &st) != 0) continue;
    if (S_ISLNK(st.st_mode)) {
      ::unlink(stray.c_str());
      continue;
    }
    if (!S_ISREG(st.st_mode)) continue;
    if (now - st.st_mtime < StrayTemporaryAge.count()) continue;
    const FileDescriptor fd(::open(stray.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (fd.Get() >= 0 && ::flock(fd.Get(), LOCK_EX | LOCK_NB) == 0) ::unlink(stray.c_str());
  }
}

bool WriteAll(int fd, const std::string& contents) {
  const char* data = contents.data();
  size_t left = contents.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, data, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

// New files get the usual permissions, as an ordinary create would give.
mode_t CreationMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

std::string TemporaryPrefix(const std::filesystem::path& path) {
  return path.filename().string() + ".tmp-";
}

ReplacementFile::~ReplacementFile() { Abandon(); }

bool ReplacementFile::Open(const std::filesystem::path& path, std::string& error) {
  Abandon();
  std::filesystem::path folder = path.parent_path();
  if (folder.empty()) folder = ".";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    error = "cannot create the folder " + folder.string() + ": " + ec.message();
    return false;
  }
  // Only a plain file is ever replaced. A link is neither written through
  // (it may have been planted to lead somewhere else) nor replaced (it may
  // be /dev/stdout); a device such as /dev/null is not swapped for a file.
  struct stat existing {};
  if (::lstat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
    error = path.string() + ": " +
            (S_ISLNK(existing.st_mode) ? std::string("is a link, not a file (the game replaces only plain files)")
                                       : DescribeNonFile(KindOfPath(path)));
    return false;
  }
  const std::string prefix = TemporaryPrefix(path);
  RemoveStrayTemporaries(folder, prefix);

  // mkostemp creates the file with O_CREAT | O_EXCL, which refuses any name
  // already taken, links included.
  std::string temp = (folder / (prefix + "XXXXXX")).string();
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    error = "cannot create a temporary file in " + folder.string() + ": " + std::strerror(errno);
    return false;
  }
  fd_ = fd;
  path_ = path;
  folder_ = folder;
  temp_ = temp;
  ::flock(fd_, LOCK_EX);
  if (::fchmod(fd_, CreationMode()) != 0) return Fail(temp_, error);
  return true;
}

bool ReplacementFile::Write(const std::string& bytes, std::string& error) {
  // Under a file-size limit the write fails with EFBIG (the game ignores
  // SIGXFSZ, which would otherwise end it here).
  if (fd_ < 0 || !WriteAll(fd_, bytes)) return Fail(path_.string(), error);
  return true;
}

bool ReplacementFile::Commit(std::string& error) {
  if (fd_ < 0) {
    error = "no file to put in place";
    return false;
  }
  if (::fsync(fd_) != 0) return Fail(path_.string(), error);
  // Renamed while still open and locked, so that no other save takes it
  // for a crash's leftover; fsync has already reported any write error.
  if (::rename(temp_.c_str(), path_.c_str()) != 0)
    return Fail(path_.string() + ": cannot put the new file in place", error);
  ::close(fd_);
  fd_ = -1;
  temp_.clear();

  // The rename itself lives in the folder: flushed too, it survives a power
  // cut. The new file is in place already, so a folder that cannot be
  // flushed (some file systems refuse) is no failure of the save.
  const FileDescriptor dir(::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.Get() >= 0) ::fsync(dir.Get());
  return true;
}

void ReplacementFile::Abandon() {
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
  ::unlink(temp_.c_str());
  temp_.clear();
}

bool ReplacementFile::Fail(const std::string& what, std::string& error) {
  error = what + ": " + std::strerror(errno);
  Abandon();
  return false;
}

bool ReplaceFileAtomically(const std::filesystem::path& path, const std::string& contents,
                           std::string& error) {
  ReplacementFile file;
  return file.Open(path, error) && file.Write(contents, error) && file.Commit(error);
}

}  // namespace pomute

#include "shell/atomic_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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

bool IsLeftover(const struct stat& st, time_t now, std::chrono::seconds age) {
  return S_ISREG(st.st_mode) && now - st.st_mtime >= age.count();
}

// Renames `stray` to the first free FILE.recovered-N name, never over
// anything standing there. Empty when it could not be done.
std::filesystem::path RecoverLeftover(const std::filesystem::path& stray, const std::filesystem::path& path,
                                      const std::string& extension) {
  for (int n = 1; n <= 9999; ++n) {
    const std::filesystem::path name = RecoveredName(path, n, extension);
    // A hard link fails on a name already taken; the leftover's own name
    // then goes. File systems without hard links get a rename once the
    // name is seen free.
    if (::link(stray.c_str(), name.c_str()) == 0) {
      ::unlink(stray.c_str());
      return name;
    }
    if (errno == EEXIST) continue;
    struct stat st {};
    if (::lstat(name.c_str(), &st) == 0) continue;
    if (errno != ENOENT) return {};
    if (::rename(stray.c_str(), name.c_str()) == 0) return name;
    return {};
  }
  return {};
}

// Clears what a crashed writer left: temporary files of our naming that no
// writer holds locked (a writer locks its file from just after its creation
// to its rename) and that have not been written for a while, and links
// planted under such names. A save's leftovers are removed once
// StrayTemporaryAge old; a long output's (`recoverAs` given) are never
// removed but renamed, and each rename is noted in `recovered`. The age
// keeps a file another writer has only just created, and not yet locked,
// out of reach. Nothing is ever opened through a link, and only these names
// are touched.
void ClearStrayTemporaries(const std::filesystem::path& folder, const std::filesystem::path& path,
                           const std::string* recoverAs, std::vector<std::string>& recovered) {
  const std::string prefix = TemporaryPrefix(path);
  const time_t now = ::time(nullptr);
  std::vector<std::filesystem::path> strays;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (IsTemporaryName(it->path().filename().string(), prefix)) strays.push_back(it->path());
  }
  std::sort(strays.begin(), strays.end());
  for (const std::filesystem::path& stray : strays) {
    struct stat st {};
    if (::lstat(stray.c_str(), &st) != 0) continue;
    if (S_ISLNK(st.st_mode)) {
      ::unlink(stray.c_str());
      continue;
    }
    if (!IsLeftover(st, now, recoverAs != nullptr ? LeftoverOutputAge : StrayTemporaryAge)) continue;
    const FileDescriptor fd(::open(stray.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (fd.Get() < 0 || ::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) continue;
    if (recoverAs == nullptr) {
      ::unlink(stray.c_str());
      continue;
    }
    const std::filesystem::path kept = RecoverLeftover(stray, path, *recoverAs);
    if (!kept.empty()) {
      recovered.push_back(stray.filename().string() + ", left unfinished by a game that did not end normally, is kept as " +
                          kept.filename().string());
    }
  }
}

// Writes all of `contents`, or as much as the file takes: `written` says
// how much reached it.
bool WriteAll(int fd, const std::string& contents, size_t& written) {
  written = 0;
  while (written < contents.size()) {
    const ssize_t n = ::write(fd, contents.data() + written, contents.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    written += static_cast<size_t>(n);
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

std::filesystem::path RecoveredName(const std::filesystem::path& path, int n, const std::string& extension) {
  std::filesystem::path name = path;
  name += ".recovered-" + std::to_string(n) + extension;
  return name;
}

ReplacementFile::~ReplacementFile() { Abandon(); }

void ReplacementFile::KeepWhatIsWritten(const std::string& recoveredExtension) {
  keep_ = true;
  recoveredExtension_ = recoveredExtension;
}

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
  recovered_.clear();
  ClearStrayTemporaries(folder, path, keep_ ? &recoveredExtension_ : nullptr, recovered_);

  // mkostemp creates the file with O_CREAT | O_EXCL, which refuses any name
  // already taken, links included.
  std::string temp = (folder / (prefix + "XXXXXX")).string();
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    error = "cannot create a temporary file in " + folder.string() + ": " + std::strerror(errno);
    return false;
  }
  fd_ = fd;
  size_ = 0;
  path_ = path;
  folder_ = folder;
  temp_ = temp;
  ::flock(fd_, LOCK_EX);
  if (::fchmod(fd_, CreationMode()) != 0) {
    Fail(temp_, error);
    Abandon();
    return false;
  }
  return true;
}

bool ReplacementFile::Write(const std::string& bytes, std::string& error) {
  // Under a file-size limit the write fails with EFBIG (the game ignores
  // SIGXFSZ, which would otherwise end it here).
  if (fd_ < 0) return Fail(path_.string(), error);
  size_t written = 0;
  const bool whole = WriteAll(fd_, bytes, written);
  size_ += written;
  if (!whole) return Fail(path_.string(), error);
  return true;
}

bool ReplacementFile::WriteAt(uint64_t offset, const std::string& bytes, std::string& error) {
  size_t done = 0;
  while (fd_ >= 0 && done < bytes.size()) {
    const ssize_t n = ::pwrite(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Fail(path_.string(), error);
    done += static_cast<size_t>(n);
  }
  if (fd_ < 0) return Fail(path_.string(), error);
  return true;
}

bool ReplacementFile::Truncate(uint64_t size, std::string& error) {
  if (fd_ < 0 || ::ftruncate(fd_, static_cast<off_t>(size)) != 0 ||
      ::lseek(fd_, static_cast<off_t>(size), SEEK_SET) < 0)
    return Fail(path_.string(), error);
  size_ = size;
  return true;
}

bool ReplacementFile::Commit(std::string& error) {
  if (fd_ < 0) {
    error = "no file to put in place";
    return false;
  }
  // What was kept goes in place even when the system cannot say it is all
  // on the disk: the file then holds what the system kept.
  std::string unsynced;
  if (::fsync(fd_) != 0) {
    if (!keep_) return Fail(path_.string(), error);
    unsynced = path_.string() + ": " + std::strerror(errno);
  }
  // Renamed while still open and locked, so that no other save takes it
  // for a crash's leftover; fsync has already reported any write error.
  if (::rename(temp_.c_str(), path_.c_str()) != 0) {
    if (!keep_) return Fail(path_.string() + ": cannot put the new file in place", error);
    // Left standing for the next run to recover.
    error = path_.string() + ": cannot put the new file in place (" + std::strerror(errno) + "); it is kept as " +
            temp_;
    ::close(fd_);
    fd_ = -1;
    temp_.clear();
    return false;
  }
  ::close(fd_);
  fd_ = -1;
  temp_.clear();

  // The rename itself lives in the folder: flushed too, it survives a power
  // cut. The new file is in place already, so a folder that cannot be
  // flushed (some file systems refuse) is no failure of the save.
  const FileDescriptor dir(::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.Get() >= 0) ::fsync(dir.Get());
  if (!unsynced.empty()) {
    error = unsynced;
    return false;
  }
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
  // A long output keeps what it wrote, for Commit to put in place.
  if (!keep_ || fd_ < 0) Abandon();
  return false;
}

bool ReplaceFileAtomically(const std::filesystem::path& path, const std::string& contents,
                           std::string& error) {
  ReplacementFile file;
  return file.Open(path, error) && file.Write(contents, error) && file.Commit(error);
}

}  // namespace pomute

#include "audio/wav_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>

#include "audio/tune.h"
#include "shell/data_file.h"

namespace pomute {
namespace {

constexpr size_t kHeaderBytes = 44;

void Put16(char* at, uint32_t v) {
  at[0] = static_cast<char>(v & 0xFFu);
  at[1] = static_cast<char>((v >> 8) & 0xFFu);
}
void Put32(char* at, uint32_t v) {
  Put16(at, v & 0xFFFFu);
  Put16(at + 2, v >> 16);
}

// The header of `samples` samples, or of a stream of unknown length.
std::string Header(std::optional<uint64_t> samples) {
  std::string h(kHeaderBytes, '\0');
  const uint32_t dataBytes =
      samples ? static_cast<uint32_t>(std::min<uint64_t>(*samples * 2, 0xFFFFFFFFu - 36)) : WavWriter::UnknownLength;
  std::memcpy(h.data(), "RIFF", 4);
  Put32(h.data() + 4, samples ? 36 + dataBytes : WavWriter::UnknownLength);
  std::memcpy(h.data() + 8, "WAVEfmt ", 8);
  Put32(h.data() + 16, 16);
  Put16(h.data() + 20, 1);  // PCM
  Put16(h.data() + 22, 1);  // one channel
  Put32(h.data() + 24, SampleRate);
  Put32(h.data() + 28, SampleRate * 2);
  Put16(h.data() + 32, 2);
  Put16(h.data() + 34, 16);
  std::memcpy(h.data() + 36, "data", 4);
  Put32(h.data() + 40, dataBytes);
  return h;
}

// The descriptor a path of the program's own names (/dev/stdout,
// /dev/stderr, /dev/fd/N, /proc/self/fd/N), or nothing.
std::optional<int> OwnDescriptor(const std::string& path) {
  if (path == "/dev/stdout") return STDOUT_FILENO;
  if (path == "/dev/stderr") return STDERR_FILENO;
  for (const std::string prefix : {"/dev/fd/", "/proc/self/fd/"}) {
    if (path.rfind(prefix, 0) != 0 || path.size() == prefix.size()) continue;
    int fd = -1;
    const char* end = path.data() + path.size();
    const auto [ptr, ec] = std::from_chars(path.data() + prefix.size(), end, fd);
    if (ec == std::errc() && ptr == end && fd >= 0) return fd;
  }
  return std::nullopt;
}

std::string Seconds(uint64_t samples) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(samples) / SampleRate);
  return text;
}

}  // namespace

WavWriter::~WavWriter() {
  if (stream_ >= 0) ::close(stream_);
}

bool WavWriter::Open(const std::filesystem::path& path, std::string& error) {
  path_ = path;
  int stream = -1;
  if (const std::optional<int> own = OwnDescriptor(path.string())) {
    stream = ::fcntl(*own, F_DUPFD_CLOEXEC, 3);
    if (stream < 0) {
      error = path.string() + ": " + std::strerror(errno);
      return false;
    }
  } else {
    struct stat st {};
    const bool stands = ::lstat(path.c_str(), &st) == 0;
    if (stands && (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode) || S_ISSOCK(st.st_mode))) {
      // A named pipe waits here for its reader, as any writer to one does.
      stream = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
      if (stream < 0) {
        error = path.string() + ": " + std::strerror(errno);
        return false;
      }
    }
  }
  if (stream >= 0) {
    if (::isatty(stream)) {
      ::close(stream);
      error = path.string() + ": is a terminal; the sound is written to a file, a pipe or a device";
      return false;
    }
    stream_ = stream;
    struct stat st {};
    const int flags = ::fcntl(stream_, F_GETFL);
    streamStart_ = ::lseek(stream_, 0, SEEK_CUR);
    // Behind the standard output may stand a plain file: its header can be
    // kept true (not when appending, where every write goes to the end).
    seekable_ = ::fstat(stream_, &st) == 0 && S_ISREG(st.st_mode) && streamStart_ >= 0 && flags >= 0 &&
                (flags & O_APPEND) == 0;
    if (!WriteStream(Header(seekable_ ? std::optional<uint64_t>(0) : std::nullopt), error)) {
      ::close(stream_);
      stream_ = -1;
      return false;
    }
    open_ = true;
    return true;
  }
  // The sound goes into a folder that is there; none is made for it.
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  struct stat folderStat {};
  if (::stat(folder.c_str(), &folderStat) != 0) {
    error = path.string() + ": " + std::strerror(errno);
    return false;
  }
  file_.KeepWhatIsWritten(".wav");
  if (!file_.Open(path, error)) return false;
  for (const auto& line : file_.Recovered()) std::fprintf(stderr, "pomute: --audio-out: %s\n", line.c_str());
  if (!file_.Write(Header(0), error)) {
    file_.Abandon();
    return false;
  }
  open_ = true;
  return true;
}

void WavWriter::Append(const int16_t* samples, int count) {
  if (!open_ || !error_.empty() || count <= 0) return;
  if constexpr (std::endian::native == std::endian::little) {
    // The file's byte order is the machine's own: the samples go as they stand.
    pending_.append(reinterpret_cast<const char*>(samples), 2 * static_cast<size_t>(count));
  } else {
    const size_t at = pending_.size();
    pending_.resize(at + 2 * static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) Put16(pending_.data() + at + 2 * static_cast<size_t>(i), static_cast<uint16_t>(samples[i]));
  }
  if (pending_.size() >= 2 * static_cast<size_t>(FlushEverySamples)) Flush();
}

bool WavWriter::WriteStream(const std::string& bytes, std::string& error) {
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(stream_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = path_.string() + ": " + std::strerror(errno);
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// Samples first, then the header that counts them: a crash between the two
// leaves a header that counts fewer, which still plays.
void WavWriter::Flush() {
  if (!open_ || !error_.empty() || pending_.empty()) return;
  std::string why;
  if (stream_ >= 0) {
    if (!WriteStream(pending_, why)) {
      CutShort(why);
      return;
    }
    samples_ += pending_.size() / 2;
    pending_.clear();
    if (seekable_) {
      const std::string header = Header(samples_);
      if (::pwrite(stream_, header.data(), header.size(), streamStart_) != static_cast<ssize_t>(header.size()))
        CutShort(path_.string() + ": " + std::strerror(errno));
    }
    return;
  }
  const uint64_t before = file_.Size();
  if (!file_.Write(pending_, why)) {
    // Every whole sample that reached the file stays, counted by the header.
    samples_ += (file_.Size() - before) / 2;
    std::string ignored;
    if (file_.Truncate(kHeaderBytes + 2 * samples_, ignored)) file_.WriteAt(0, Header(samples_), ignored);
    CutShort(why);
    return;
  }
  samples_ += pending_.size() / 2;
  pending_.clear();
  if (!file_.WriteAt(0, Header(samples_), why)) CutShort(why);
}

void WavWriter::CutShort(const std::string& why) {
  error_ = why;
  pending_.clear();
  std::fprintf(stderr, "pomute: --audio-out: %s; the sound stops after %s s (later sound is not written)\n",
               why.c_str(), Seconds(samples_).c_str());
}

bool WavWriter::Finish(std::string& error) {
  if (!open_) return false;
  Flush();
  open_ = false;
  bool ok = error_.empty();
  if (stream_ >= 0) {
    if (::close(stream_) != 0 && ok) {
      error_ = path_.string() + ": " + std::strerror(errno);
      ok = false;
    }
    stream_ = -1;
  } else {
    // Cut short or not, what was kept goes in place.
    std::string why;
    if (!file_.Commit(why)) {
      error = why;
      return false;
    }
  }
  if (!ok) error = error_ + "; the sound holds its first " + Seconds(samples_) + " s";
  return ok;
}

}  // namespace pomute

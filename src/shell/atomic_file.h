// Replacing a file so that it is never left empty or half-written, and a
// link planted beside it is never followed.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>

namespace pomute {

// Writes `contents` to `path` through a fresh temporary file beside it
// (created exclusively, so nothing already standing at its name is ever
// opened), then renames it over `path` and flushes the folder, so that a
// power cut leaves the old file or the new one. Creates the folder when
// missing, and first removes temporary files of its own naming that a crash
// left behind (unlocked, and untouched for StrayTemporaryAge). Only a plain
// file is replaced: a link, folder, device or named pipe at `path` is left
// as it is and refused. On failure the old file is kept, nothing else is
// left, and `error` is set to one line.
bool ReplaceFileAtomically(const std::filesystem::path& path, const std::string& contents,
                           std::string& error);

// The same, written piece by piece: Open makes the locked temporary file
// (with the checks above), Write adds to it straight away (no buffering
// here: what was written survives the program's end however it comes),
// Commit puts it in place. Abandoned (the temporary file removed) when
// closed without Commit, or when any step fails.
class ReplacementFile {
 public:
  ReplacementFile() = default;
  ~ReplacementFile();
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  bool Open(const std::filesystem::path& path, std::string& error);
  bool Write(const std::string& bytes, std::string& error);
  bool Commit(std::string& error);
  void Abandon();

  bool IsOpen() const { return fd_ >= 0; }
  const std::string& TemporaryPath() const { return temp_; }

 private:
  bool Fail(const std::string& what, std::string& error);

  int fd_ = -1;
  std::filesystem::path path_;
  std::filesystem::path folder_;
  std::string temp_;
};

// How long a temporary file of ours must have stood unwritten and unlocked
// before a save takes it for a crash's leftover. Another save's new file
// is a moment old and soon locked; a recording being written is locked
// throughout.
constexpr std::chrono::seconds StrayTemporaryAge{3600};

// The start of the names of the temporary files ReplaceFileAtomically
// makes for `path`; six random letters and digits follow it.
std::string TemporaryPrefix(const std::filesystem::path& path);

}  // namespace pomute

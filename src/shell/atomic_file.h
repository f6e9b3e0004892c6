// Replacing a file so that it is never left empty or half-written, and a
// link planted beside it is never followed.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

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
//
// A long output written as the game runs (a recording, the sound) calls
// KeepWhatIsWritten before Open: then nothing written is ever removed. A
// failed Write keeps the file with what reached it (Size says how much;
// Truncate and WriteAt let the writer end it cleanly) for Commit to put in
// place, a Commit that cannot rename leaves the temporary file standing,
// and the temporary files a crash left beside the path are renamed
// FILE.recovered-N plus the extension given, each said in Recovered.
class ReplacementFile {
 public:
  ReplacementFile() = default;
  ~ReplacementFile();
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  void KeepWhatIsWritten(const std::string& recoveredExtension);

  bool Open(const std::filesystem::path& path, std::string& error);
  bool Write(const std::string& bytes, std::string& error);
  // Overwrites bytes already written (a header), without moving the end.
  bool WriteAt(uint64_t offset, const std::string& bytes, std::string& error);
  // Cuts the file back to `size` bytes; the next Write goes on from there.
  bool Truncate(uint64_t size, std::string& error);
  bool Commit(std::string& error);
  void Abandon();

  bool IsOpen() const { return fd_ >= 0; }
  uint64_t Size() const { return size_; }
  const std::string& TemporaryPath() const { return temp_; }
  // The leftovers Open renamed, a line each: "a recording a crash left,
  // X, is kept as Y".
  const std::vector<std::string>& Recovered() const { return recovered_; }

 private:
  bool Fail(const std::string& what, std::string& error);

  int fd_ = -1;
  uint64_t size_ = 0;
  bool keep_ = false;
  std::string recoveredExtension_;
  std::vector<std::string> recovered_;
  std::filesystem::path path_;
  std::filesystem::path folder_;
  std::string temp_;
};

// How long a temporary file of ours must have stood unwritten and unlocked
// before a save takes it for a crash's leftover. Another save's new file
// is a moment old and soon locked; a recording being written is locked
// throughout.
constexpr std::chrono::seconds StrayTemporaryAge{3600};

// How long an unlocked temporary file of a long output must have stood
// unwritten before it is taken for a crash's leftover and recovered: a
// writer locks its file a moment after making it.
constexpr std::chrono::seconds LeftoverOutputAge{10};

// The name a crash's leftover beside `path` is kept under:
// FILE.recovered-N plus `extension`.
std::filesystem::path RecoveredName(const std::filesystem::path& path, int n, const std::string& extension);

// The start of the names of the temporary files ReplaceFileAtomically
// makes for `path`; six random letters and digits follow it.
std::string TemporaryPrefix(const std::filesystem::path& path);

}  // namespace pomute

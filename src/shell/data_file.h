// Reading the game's data files safely. A data file must be a plain file
// (links are followed) of a sane size: a folder, a named pipe, a device
// such as /dev/zero, a socket or a loop of links in its place is refused at
// once, without reading from it or waiting on it.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace pomute {

// What stands at a path, links followed.
enum class PathKind { Missing, DanglingLink, LinkLoop, File, Folder, Fifo, Device, Socket, Unreadable };

PathKind KindOfPath(const std::filesystem::path& path);

// Says what stands there when it is not a plain file, as the end of a
// message that starts with the path: "is a folder, not a file".
std::string DescribeNonFile(PathKind kind);

struct DataFileRules {
  size_t MaxBytes = 16u << 20;   // a larger file is refused...
  bool TakeStartOfLarger = false;  // ...unless only its first MaxBytes are wanted
  bool AllowPipes = false;         // named pipes are read to their end
};

// Reads the file at `path` into `bytes` under `rules`. On failure returns
// false and sets `why` to what is wrong, without the path: "file not
// found", "is a named pipe (FIFO), not a file", "is 20000000 bytes, ...".
bool ReadDataFile(const std::filesystem::path& path, const DataFileRules& rules, std::string& bytes,
                  std::string& why);

// Opens the file at `path` for reading under the same rules, without
// reading from it, for a reader that takes it piece by piece (and must then
// hold to MaxBytes itself: a pipe's length is known only at its end).
// Returns the descriptor (the caller closes it), or -1 with `why` set.
int OpenDataFile(const std::filesystem::path& path, const DataFileRules& rules, std::string& why);

// What a file of `size` bytes over `maxBytes` is said to be:
// "is 20000000 bytes, more than the 16777216 such a file may hold".
std::string TooLarge(const std::string& size, size_t maxBytes);

// Skips a UTF-8 byte-order mark at the start of a text, which some editors
// put at the start of every file they save.
size_t SkipByteOrderMark(const std::string& text);

}  // namespace pomute

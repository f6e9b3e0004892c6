// Replacing a file so that it is never left empty or half-written, and a
// link planted beside it is never followed.
#pragma once

#include <filesystem>
#include <string>

namespace pomute {

// Writes `contents` to `path` through a fresh temporary file beside it
// (created exclusively, so nothing already standing at its name is ever
// opened), then renames it over `path` and flushes the folder, so that a
// power cut leaves the old file or the new one. Creates the folder when
// missing, and first removes temporary files of its own naming that a crash
// left behind. Only a plain file is replaced: a link, folder, device or
// named pipe at `path` is left as it is and refused. On failure the old
// file is kept, nothing else is left, and `error` is set to one line.
bool ReplaceFileAtomically(const std::filesystem::path& path, const std::string& contents,
                           std::string& error);

// The start of the names of the temporary files ReplaceFileAtomically
// makes for `path`; six random letters and digits follow it.
std::string TemporaryPrefix(const std::filesystem::path& path);

}  // namespace pomute

// BMP decoding through SDL, shared by the window and the headless runner so
// that both see exactly the same pixels.
#pragma once

#include <filesystem>
#include <string>

#include "gfx/surface.h"

namespace pomute {

// Reads the file (a plain file of sane size), checks its header and decodes
// it. On failure returns false and sets error to one line without the path.
bool LoadBmpWithSdl(const std::filesystem::path& path, Surface& out, std::string& error);

// Checks and decodes the bytes of a whole BMP file held in memory.
bool DecodeBmpWithSdl(const std::string& bytes, Surface& out, std::string& error);

}  // namespace pomute

// BMP decoding without SDL, through stb_image: the browser build decodes
// the sheets this way. The header is checked exactly as the SDL loader
// checks it, so a broken file is named in the same words.
#pragma once

#include <filesystem>
#include <string>

#include "gfx/surface.h"

namespace pomute {

// Reads the file (a plain file of sane size), checks its header and decodes
// it. On failure returns false and sets error to one line without the path.
bool LoadBmpWithStb(const std::filesystem::path& path, Surface& out, std::string& error);

// Checks and decodes the bytes of a whole BMP file held in memory.
bool DecodeBmpWithStb(const std::string& bytes, Surface& out, std::string& error);

}  // namespace pomute

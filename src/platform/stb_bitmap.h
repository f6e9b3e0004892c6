// BMP decoding through stb_image, the one decoder of every build: the
// window, the headless runner and the browser see exactly the same pixels,
// and name a broken file in the same words. The header is checked first,
// so a file claiming to be huge costs nothing.
#pragma once

#include <filesystem>
#include <string>

#include "gfx/surface.h"

namespace pomute {

// Reads the file (a plain file of sane size), checks its header and decodes
// it. On failure returns false and sets error to one line without the path.
bool LoadBmpWithStb(const std::filesystem::path& path, Surface& out, std::string& error);

// Checks and decodes the bytes of a whole BMP file held in memory. The
// sheets' own kind (24 bits, uncompressed) takes a quicker way to the
// same pixels.
bool DecodeBmpWithStb(const std::string& bytes, Surface& out, std::string& error);

// Decodes bytes whose header was checked, always through stb.
bool DecodeBmpThroughStb(const std::string& bytes, Surface& out, std::string& error);

}  // namespace pomute

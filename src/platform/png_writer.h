// Saving a picture as a PNG file (for screenshots).
#pragma once

#include <filesystem>
#include <string>

#include "gfx/surface.h"

namespace pomute {

// Saves the picture like every file the game writes: through a temporary
// file and a rename, creating the folder when missing.
bool WritePng(const std::filesystem::path& path, const Surface& picture, std::string& error);

}  // namespace pomute

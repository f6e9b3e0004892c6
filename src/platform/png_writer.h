// Saving a picture as a PNG file (for screenshots).
#pragma once

#include <filesystem>
#include <string>

#include "gfx/surface.h"

namespace pomute {

bool WritePng(const std::filesystem::path& path, const Surface& picture, std::string& error);

}  // namespace pomute

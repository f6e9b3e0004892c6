// BMP decoding through SDL, shared by the window and the headless runner so
// that both see exactly the same pixels.
#pragma once

#include <filesystem>
#include <string>

#include "gfx/surface.h"

namespace pomute {

bool LoadBmpWithSdl(const std::filesystem::path& path, Surface& out, std::string& error);

}  // namespace pomute

// Pad layouts from gamecontrollerdb.txt files (the community format: one
// "GUID,name,a:b0,b:b1,...,platform:Linux," line a pad), so that pads SDL
// does not know by itself are opened as game controllers.
#pragma once

#include <cstddef>
#include <filesystem>
#include <vector>

namespace pomute {

// Many times the size of the whole community file (about 0.7 MB); a larger
// file is skipped rather than read into memory.
constexpr size_t MaxGamepadMappingBytes = 8u << 20;

// Far more layouts for one platform than the community file holds (about
// 600 for Linux among its 2,200 lines); SDL takes them one by one in a time
// that grows with the number it holds, so that 5,000 take about a quarter
// of a second and 100,000 two minutes.
constexpr size_t MaxGamepadMappings = 5000;

// Reads each file that exists, in order; a later file's layout for a pad
// replaces an earlier one. Layouts given in SDL_GAMECONTROLLERCONFIG are
// applied again afterwards, so they win over the files. A file that exists
// but cannot be read, or is larger than MaxGamepadMappingBytes, gives one
// line on stderr and is skipped. Only the first MaxGamepadMappings layouts
// for this platform, over all the files, are read; the rest are skipped
// with one line. Call with
// SDL's game controller system started, before any pad is opened. Returns
// the number of layouts the files held for this platform.
int LoadGamepadMappings(const std::vector<std::filesystem::path>& files);

}  // namespace pomute

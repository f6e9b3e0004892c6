// The eleven sprite sheets, loaded once at start-up from the bitmaps folder
// and only read from afterwards. Element 0 of a pair is the colour sheet,
// element 1 its mask (black where opaque, white where the target shows).
#pragma once

#include <array>
#include <filesystem>
#include <string>

#include "gfx/surface.h"
#include "shell/platform.h"

namespace pomute {

struct SpriteSheets {
  std::array<Surface, 2> Piccharbmp;   // batter, hero, bats, enemies, icons
  std::array<Surface, 2> Picballbmp;   // ball frames, enemy shots
  Surface Picbackbmp;                  // playfield background and diamond
  std::array<Surface, 2> Picblockbmp;  // blocks, intact and breaking
  Surface Pictitlebmp;                 // title screen
  std::array<Surface, 2> Picvaluebmp;  // digits, panel labels, banners
  Surface Picscrollbmp;                // side-scroller background tile
};

// One sheet to load: its file under the program folder and the smallest
// size the game's pictures need.
struct SheetFile {
  const char* RelativePath;
  int MinWidth;
  int MinHeight;
};

// The sheets in loading order, with the surface each one fills.
std::array<std::pair<SheetFile, Surface*>, 11> SheetLoadOrder(SpriteSheets& sheets);

// LoadSheet: fills `surface` from the bitmap at programDir / file. Fails with
// a one-line error naming the file when it is missing, unreadable or
// smaller than the game needs.
bool LoadSheet(Platform& machine, const std::filesystem::path& programDir, const SheetFile& file,
               Surface& surface, std::string& error);

// Loads all eleven sheets in order, stopping at the first that fails.
bool LoadAllSheets(Platform& machine, const std::filesystem::path& programDir,
                   SpriteSheets& sheets, std::string& error);

}  // namespace pomute

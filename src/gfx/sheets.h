// The eleven sprite sheets, loaded once at start-up from the bitmaps folder
// and only read from afterwards. Element 0 of a pair is the colour sheet,
// element 1 its mask (black where opaque, white where the target shows).
// The five that carry words (the block sheet and its mask, the title, the
// value sheet and its mask) come in English too, from the English folder
// inside the bitmaps folder: the same sizes and places, other words.
#pragma once

#include <array>
#include <filesystem>
#include <string>

#include "gfx/surface.h"
#include "shell/language.h"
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

// The sheets in loading order, with the surface each one fills, in the
// set of the given language.
std::array<std::pair<SheetFile, Surface*>, 11> SheetLoadOrder(SpriteSheets& sheets,
                                                              Language words = Language::Japanese);

// LoadSheet: fills `surface` from the bitmap at programDir / file. Fails with
// a one-line error naming the file when it is missing, unreadable or
// smaller than the game needs.
bool LoadSheet(Platform& machine, const std::filesystem::path& programDir, const SheetFile& file,
               Surface& surface, std::string& error);

// Loads all eleven sheets in order, in the set of `words`, stopping at the
// first that fails.
bool LoadAllSheets(Platform& machine, const std::filesystem::path& programDir,
                   SpriteSheets& sheets, std::string& error, Language words = Language::Japanese);

}  // namespace pomute

// The playfield of the block-breaking modes drawn from a picture of its
// own: the background with the standing blocks over it, kept composed
// from frame to frame and brought up to date cell by cell when the board
// changes. Of the back buffer only the bands of rows that the frame before
// drew over (the ball, the batter, the banners, the breaking blocks), and
// those whose blocks changed, are copied again; the picture comes out the
// same as copying the background whole and each standing block over it.
#pragma once

#include <array>
#include <cstdint>

#include "gfx/surface.h"
#include "shell/game_state.h"

namespace pomute {

struct SpriteSheets;

// Copies the bands `bands` of the top-left width x (bands) of `picture`
// into the same place of `back`, neighbouring bands in one copy.
void CopyBands(Surface& back, const Surface& picture, int width, Surface::BandSet bands);

// Keeps the top of a back buffer showing a still picture under sprites
// that move: each Draw copies again only the bands of rows written since
// the last one, or the whole when someone else has taken the back
// buffer's bands since or the picture is another.
class StillPicture {
 public:
  // Makes the top-left width x height of `back` show the same of
  // `picture`, as copying it whole would.
  void Draw(Surface& back, const Surface& picture, int width, int height);

 private:
  const Surface* back_ = nullptr;
  uint64_t backTakes_ = 0;
  const Surface* picture_ = nullptr;
  uint64_t pictureVersion_ = 0;
};

// The side-scroller's background: a tile that repeats every 768 pixels,
// shown from one of its columns. A row of the tile that repeats the row
// above it is copied from the row just drawn above it in the back buffer,
// which is far quicker than from the tile at an offset; and rows that
// already show what they must (the view has not moved, or the row is one
// colour throughout) are left as they are unless drawn over since.
class RepeatingBackdrop {
 public:
  static constexpr int Width = 768;
  static constexpr int Height = 512;

  // Whether `tile` covers the whole view (768 x 512 at least).
  static bool Usable(const Surface& tile);
  // Draws the view whose left column is the tile's column `from`
  // (0..767): its columns from `from` on, then those before.
  void Draw(Surface& back, const Surface& tile, int from);

 private:
  std::array<bool, Height> sameAsAbove_{};
  std::array<bool, Height> oneColour_{};
  const Surface* tile_ = nullptr;
  uint64_t tileVersion_ = 0;
  // The back buffer as this last left it, and the column it showed from.
  const Surface* back_ = nullptr;
  uint64_t backTakes_ = 0;
  int from_ = -1;
};

class PlayfieldCache {
 public:
  static constexpr int Size = 512;
  // What a cell shows under the sprites.
  static constexpr int16_t NoBlock = -1;      // the background
  static constexpr int16_t UniformTile = 1000;  // the one tile of the uniform stages
  // Otherwise the column of the block sheet's upper row.

  // Whether the sheets can draw the whole playfield (a background of at
  // least 512 x 512); otherwise the cache is of no use.
  static bool Usable(const SpriteSheets& sheets);

  // Makes the 512 x 512 playfield of `back` show the background with
  // cells[i] over cell i (as above), as copying them all would.
  void Draw(Surface& back, const SpriteSheets& sheets, const std::array<int16_t, StageGrid::Cells>& cells);

 private:
  // Brings the cells of the composed picture up to date; the bands that changed.
  Surface::BandSet Compose(const SpriteSheets& sheets, const std::array<int16_t, StageGrid::Cells>& cells);

  Surface layer_;
  std::array<int16_t, StageGrid::Cells> shown_{};
  uint64_t backgroundVersion_ = 0;
  uint64_t blocksVersion_ = 0;
  uint64_t tileVersion_ = 0;
  // The back buffer as this cache last left it.
  const Surface* back_ = nullptr;
  uint64_t backTakes_ = 0;
};

}  // namespace pomute

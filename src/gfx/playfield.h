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

/*
 * Three ways of keeping a back buffer right while copying as little as possible. Each Draw first
 * asks whether the buffer is still as it left it, by address and take count, then takes the bands
 * written since and repaints those, or everything if the buffer is not known. It ends by taking
 * the bands again, which drops the marks of its own copying, and notes the new take count. Sprites
 * must therefore be drawn after Draw, so that their marks are there for the next one.
 */
#include "gfx/playfield.h"

#include <algorithm>
#include <cstring>

#include "gfx/sheets.h"

namespace pomute {

namespace {

constexpr int CellWidth = 64;
constexpr int CellHeight = 16;

}  // namespace

// Joins a run of set bits into one Blit: with bits 2, 3 and 4 set and 16-row bands, b is 2 and end
// 5, so rows 32 to 79 go in one copy.
void CopyBands(Surface& back, const Surface& picture, int width, Surface::BandSet bands) {
  for (int b = 0; b < Surface::Bands;) {
    if ((bands & (Surface::BandSet{1} << b)) == 0) {
      ++b;
      continue;
    }
    int end = b;
    while (end < Surface::Bands && (bands & (Surface::BandSet{1} << end)) != 0) ++end;
    const int y = b * Surface::BandHeight;
    const int h = (end - b) * Surface::BandHeight;
    Blit(back, 0, y, width, h, picture, 0, y, RasterOp::Copy);
    b = end;
  }
}

void StillPicture::Draw(Surface& back, const Surface& picture, int width, int height) {
  // Must be worked out before the bands are taken below, since taking them moves the count. The
  // address alone would not do: assigning to a Surface changes its pixels in place, and that
  // raises the count too.
  const bool known = back_ == &back && back.Takes() == backTakes_ && picture_ == &picture &&
                     picture.Version() == pictureVersion_;
  Surface::BandSet bands = back.TakeWrittenBands();
  if (!known) bands = Surface::AllBands;
  // Only the rows asked for: the last band may reach below them.
  if (height < Surface::Bands * Surface::BandHeight) bands &= Surface::BandsOf(0, height);
  // CopyBands copies whole bands and would run past a height that ends inside one, so such a
  // height gets one exact copy as soon as any band needs it.
  if (bands == Surface::AllBands || height % Surface::BandHeight != 0) {
    if (bands != 0) Blit(back, 0, 0, width, height, picture, 0, 0, RasterOp::Copy);
  } else {
    CopyBands(back, picture, width, bands);
  }
  back.TakeWrittenBands();
  back_ = &back;
  backTakes_ = back.Takes();
  picture_ = &picture;
  pictureVersion_ = picture.Version();
}

bool RepeatingBackdrop::Usable(const Surface& tile) { return tile.Width() >= Width && tile.Height() >= Height; }

void RepeatingBackdrop::Draw(Surface& back, const Surface& tile, int from) {
  bool known = back_ == &back && back.Takes() == backTakes_;
  // The tile's rows are compared only when the tile or its version changes. Row 0 never counts as
  // same as above, so the copy from y - 1 below stays inside the buffer.
  if (tile_ != &tile || tileVersion_ != tile.Version()) {
    for (int y = 0; y < Height; ++y) {
      const Pixel* row = tile.Row(y);
      sameAsAbove_[static_cast<size_t>(y)] = y > 0 && std::memcmp(row, tile.Row(y - 1), sizeof(Pixel) * Width) == 0;
      oneColour_[static_cast<size_t>(y)] = std::all_of(row, row + Width, [&](Pixel p) { return p == row[0]; });
    }
    tile_ = &tile;
    tileVersion_ = tile.Version();
    known = false;
  }
  const Surface::BandSet written = known ? back.TakeWrittenBands() : Surface::AllBands;
  const bool moved = !known || from != from_;
  for (int y = 0; y < Height; ++y) {
    const bool drawnOver = (written & Surface::BandsOf(y, y + 1)) != 0;
    // A row of one colour looks the same from any column, so scrolling alone does not touch it.
    if (!drawnOver && (!moved || oneColour_[static_cast<size_t>(y)])) continue;
    if (sameAsAbove_[static_cast<size_t>(y)]) {
      // Relies on going from top to bottom: row y - 1 is already right for this view, whether just
      // redrawn or left alone.
      Blit(back, 0, y, Width, 1, back, 0, y - 1, RasterOp::Copy);
    } else {
      // With from at 200, tile columns 0 to 199 land at x 568 to 767 and columns 200 to 767 at x 0
      // to 567. At 0 this first copy is empty.
      Blit(back, Width - from, y, from, 1, tile, 0, y, RasterOp::Copy);
      Blit(back, 0, y, Width - from, 1, tile, from, y, RasterOp::Copy);
    }
  }
  back.TakeWrittenBands();
  back_ = &back;
  backTakes_ = back.Takes();
  from_ = from;
}

bool PlayfieldCache::Usable(const SpriteSheets& sheets) {
  return sheets.Picbackbmp.Width() >= Size && sheets.Picbackbmp.Height() >= Size;
}

Surface::BandSet PlayfieldCache::Compose(const SpriteSheets& sheets,
                                         const std::array<int16_t, StageGrid::Cells>& cells) {
  const Surface& background = sheets.Picbackbmp;
  const Surface& blocks = sheets.Picblockbmp[0];
  const Surface& tile = sheets.Piccharbmp[0];
  Surface::BandSet changed = 0;
  // An empty layer_ has width 0, so the first call builds it too.
  if (layer_.Width() != Size || backgroundVersion_ != background.Version() ||
      blocksVersion_ != blocks.Version() || tileVersion_ != tile.Version()) {
    layer_ = Surface(Size, Size);
    Blit(layer_, 0, 0, Size, Size, background, 0, 0, RasterOp::Copy);
    // Matches the bare background just copied. Left at zero, a cell that wants block 0 would pass
    // as already drawn.
    shown_.fill(NoBlock);
    backgroundVersion_ = background.Version();
    blocksVersion_ = blocks.Version();
    tileVersion_ = tile.Version();
    changed = Surface::AllBands;
  }
  for (int r = 0; r < StageGrid::Rows; ++r) {
    for (int c = 0; c < StageGrid::Cols; ++c) {
      const int i = StageGrid::Index(r, c);
      const int16_t want = cells[static_cast<size_t>(i)];
      if (want == shown_[static_cast<size_t>(i)]) continue;
      const int x = CellWidth * c;
      const int y = CellHeight * r;
      // The background goes back first, so a negative value, such as a block now gone, needs no
      // further step.
      Blit(layer_, x, y, CellWidth, CellHeight, background, x, y, RasterOp::Copy);
      if (want == UniformTile) {
        Blit(layer_, x, y, CellWidth, CellHeight, tile, 256, 32, RasterOp::Copy);
      } else if (want >= 0) {
        // Block 3 is taken from x 192 of the sheet; at row 2, column 5 it lands at (320, 32).
        Blit(layer_, x, y, CellWidth, CellHeight, blocks, CellWidth * want, 0, RasterOp::Copy);
      }
      shown_[static_cast<size_t>(i)] = want;
      changed |= Surface::BandsOf(y, y + CellHeight);
    }
  }
  return changed;
}

void PlayfieldCache::Draw(Surface& back, const SpriteSheets& sheets,
                          const std::array<int16_t, StageGrid::Cells>& cells) {
  static_assert(CellHeight == Surface::BandHeight && StageGrid::Rows == Surface::Bands);
  const bool known = back_ == &back && back.Takes() == backTakes_;
  // Compose runs even when the whole buffer will be copied, because layer_ has to be up to date
  // before CopyBands reads it.
  Surface::BandSet bands = back.TakeWrittenBands() | Compose(sheets, cells);
  if (!known) bands = Surface::AllBands;
  CopyBands(back, layer_, Size, bands);
  // What this frame draws over the playfield from here on is marked anew.
  back.TakeWrittenBands();
  back_ = &back;
  backTakes_ = back.Takes();
}

}  // namespace pomute

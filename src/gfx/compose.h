// Composing the window's picture straight into pixels that are not ours:
// the back buffer with the status panel over it and the overlay, if any,
// over both, each pixel drawn as a scale x scale square, into any 32-bit
// 0x00RRGGBB target (a window's own pixels, a locked texture). Saves
// composing into a picture of our own and copying that again.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "gfx/overlay_layer.h"
#include "gfx/screen.h"

namespace pomute {

// Writes the presented picture, scaled by `scale` (1 or more), into the
// 768 * scale x 512 * scale rectangle whose top-left pixel is `target`;
// rows lie `pitchPixels` pixels apart.
void ComposeInto(const Screen& screen, Pixel* target, std::ptrdiff_t pitchPixels, int scale);

// The presented picture, overlay and all, into out (made 768 x 512).
void ComposeShown(const Screen& screen, Surface& out);

// Lays `layer` over `picture` (768 x 512) in place.
void LayOver(Surface& picture, const OverlayLayer& layer);

// Whether any box of the layer covers row y, and laying row y of the layer
// over one 768-pixel row of the picture: for those who compose row by row.
bool RowCovered(const OverlayLayer& layer, int y);
void LayRowOver(Pixel* row, const OverlayLayer& layer, int y);

// Composing frame after frame into pixels that keep what was written to
// them (a window's own pixels, a picture shared with the display): only
// the rows whose picture or overlay changed since the last frame are
// written again, and the rows written are told as bands. A still picture
// costs a comparison of its rows, and an overlay over it no blending at
// all. The target must hold what the last call wrote, untouched; once it
// has lost that (cleared, remade, written by someone else), Forget.
class RowComposer {
 public:
  struct Band {
    int First, End;  // rows First .. End - 1 of the picture
  };
  enum class Rows {
    All,      // every row of the picture
    Covered,  // only the rows the overlay lies over; the rest are left alone
  };

  // Writes the rows of the presented picture, scaled by `scale`, that
  // differ from what the target holds, as ComposeInto would write them;
  // returns those rows, top to bottom, as few bands as they make.
  const std::vector<Band>& Compose(const Screen& screen, Pixel* target, std::ptrdiff_t pitchPixels, int scale,
                                   Rows rows);

  // Whether the overlay lay over row y in the last Compose.
  bool Covered(int y) const { return covered_[static_cast<size_t>(y)] != 0; }

  // The target no longer holds what was written: every row is written on
  // the next call.
  void Forget() { known_.fill(0); }

  // A stretch of a row that the overlay's boxes cover.
  struct Span {
    int From = 0, To = 0;
    bool operator==(const Span&) const = default;
  };
  using RowSpans = std::array<Span, OverlayLayer::MaxBoxes>;

 private:
  bool RowChanged(const Screen& screen, const OverlayLayer* layer, const Pixel* out, int y, const RowSpans& spans,
                  int count) const;
  void WriteRow(const Screen& screen, const OverlayLayer* layer, Pixel* out, std::ptrdiff_t pitchPixels, int y,
                const RowSpans& spans, int count);

  int scale_ = 0;
  // Per row of the picture: whether the target holds it, whether the
  // overlay covered it, and then with which stretches and pixels.
  std::array<uint8_t, Screen::Height> known_{};
  std::array<uint8_t, Screen::Height> covered_{};
  std::vector<RowSpans> spans_;
  std::vector<uint8_t> spanCounts_;
  // The picture under the overlay (scaled targets: every row) and the
  // overlay's own rows, as last written, 768 pixels a row; made when first
  // needed, and left unwritten (so taking no memory) in the rows never used.
  std::unique_ptr<Pixel[]> under_;
  std::unique_ptr<Pixel[]> over_;
  std::vector<Band> bands_;
};

}  // namespace pomute

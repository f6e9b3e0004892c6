#include "gfx/compose.h"

#include <algorithm>
#include <cstring>

namespace pomute {

namespace {

// One picture row, each of its `count` pixels written `scale` times.
void WidenRow(Pixel* out, const Pixel* in, int count, int scale) {
  if (scale == 1) {
    std::memcpy(out, in, static_cast<size_t>(count) * sizeof(Pixel));
    return;
  }
  for (int x = 0; x < count; ++x) {
    std::fill_n(out, scale, in[x]);
    out += scale;
  }
}

}  // namespace

void ComposeInto(const Screen& screen, Pixel* target, std::ptrdiff_t pitchPixels, int scale) {
  scale = std::max(1, scale);
  // The panel surface is one pixel larger than the part it covers; only
  // the covered part shows.
  const int backWidth = screen.PanelVisible ? Screen::PanelX : Screen::Width;
  const int panelWidth = Screen::Width - backWidth;
  const size_t rowBytes = static_cast<size_t>(Screen::Width) * static_cast<size_t>(scale) * sizeof(Pixel);
  for (int y = 0; y < Screen::Height; ++y) {
    Pixel* out = target + static_cast<std::ptrdiff_t>(y) * scale * pitchPixels;
    WidenRow(out, screen.BackBuffer.Row(y), backWidth, scale);
    if (panelWidth > 0) WidenRow(out + static_cast<std::ptrdiff_t>(backWidth) * scale, screen.Picture1.Row(y), panelWidth, scale);
    for (int copy = 1; copy < scale; ++copy) std::memcpy(out + copy * pitchPixels, out, rowBytes);
  }
}

}  // namespace pomute

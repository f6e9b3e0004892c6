#include "gfx/compose.h"

#include <algorithm>
#include <array>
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

struct Span {
  int From, To;
};

// The stretches of row y that the layer's boxes cover, each pixel once,
// left to right; returns how many.
int CoveredSpans(const OverlayLayer& layer, int y, std::array<Span, OverlayLayer::MaxBoxes>& spans) {
  int count = 0;
  for (int i = 0; i < layer.BoxCount(); ++i) {
    const LayerBox& b = layer.Box(i);
    if (y >= b.Y && y < b.Y + b.Height && b.Width > 0) spans[static_cast<size_t>(count++)] = Span{b.X, b.X + b.Width};
  }
  std::sort(spans.begin(), spans.begin() + count, [](const Span& a, const Span& b) { return a.From < b.From; });
  int merged = 0;
  for (int i = 0; i < count; ++i) {
    if (merged > 0 && spans[static_cast<size_t>(i)].From <= spans[static_cast<size_t>(merged - 1)].To) {
      Span& last = spans[static_cast<size_t>(merged - 1)];
      last.To = std::max(last.To, spans[static_cast<size_t>(i)].To);
    } else {
      spans[static_cast<size_t>(merged++)] = spans[static_cast<size_t>(i)];
    }
  }
  return merged;
}

// Lays row y of the layer over a composed row (scaled by `scale`); `out`
// already holds the picture under it.
void LayScaledRowOver(Pixel* out, const OverlayLayer& layer, int y, int scale) {
  std::array<Span, OverlayLayer::MaxBoxes> spans;
  const int count = CoveredSpans(layer, y, spans);
  const Pixel* over = layer.Row(y);
  for (int i = 0; i < count; ++i) {
    for (int x = spans[static_cast<size_t>(i)].From; x < spans[static_cast<size_t>(i)].To; ++x) {
      if ((over[x] >> 24) == 0) continue;
      Pixel* at = out + static_cast<std::ptrdiff_t>(x) * scale;
      std::fill_n(at, scale, Blend(*at, over[x]));
    }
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
  const OverlayLayer* layer = screen.Overlay != nullptr && !screen.Overlay->Empty() ? screen.Overlay : nullptr;
  for (int y = 0; y < Screen::Height; ++y) {
    Pixel* out = target + static_cast<std::ptrdiff_t>(y) * scale * pitchPixels;
    WidenRow(out, screen.BackBuffer.Row(y), backWidth, scale);
    if (panelWidth > 0) WidenRow(out + static_cast<std::ptrdiff_t>(backWidth) * scale, screen.Picture1.Row(y), panelWidth, scale);
    if (layer != nullptr) LayScaledRowOver(out, *layer, y, scale);
    for (int copy = 1; copy < scale; ++copy) std::memcpy(out + copy * pitchPixels, out, rowBytes);
  }
}

void ComposeShown(const Screen& screen, Surface& out) {
  if (out.Width() != Screen::Width || out.Height() != Screen::Height) out = Surface(Screen::Width, Screen::Height);
  ComposeInto(screen, out.Row(0), Screen::Width, 1);
}

void LayOver(Surface& picture, const OverlayLayer& layer) {
  for (int y = 0; y < std::min(picture.Height(), OverlayLayer::Height); ++y) LayScaledRowOver(picture.Row(y), layer, y, 1);
}

bool RowCovered(const OverlayLayer& layer, int y) {
  for (int i = 0; i < layer.BoxCount(); ++i) {
    const LayerBox& b = layer.Box(i);
    if (y >= b.Y && y < b.Y + b.Height && b.Width > 0) return true;
  }
  return false;
}

void LayRowOver(Pixel* row, const OverlayLayer& layer, int y) { LayScaledRowOver(row, layer, y, 1); }

}  // namespace pomute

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

using Span = RowComposer::Span;

// The stretches of row y that the layer's boxes cover, each pixel once,
// left to right; returns how many.
int CoveredSpans(const OverlayLayer& layer, int y, RowComposer::RowSpans& spans) {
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

// Lays the covered stretches of one overlay row over a composed row
// (scaled by `scale`); `out` already holds the picture under it.
void LaySpansOver(Pixel* out, const Pixel* over, const RowComposer::RowSpans& spans, int count, int scale) {
  for (int i = 0; i < count; ++i) {
    for (int x = spans[static_cast<size_t>(i)].From; x < spans[static_cast<size_t>(i)].To; ++x) {
      if ((over[x] >> 24) == 0) continue;
      Pixel* at = out + static_cast<std::ptrdiff_t>(x) * scale;
      std::fill_n(at, scale, Blend(*at, over[x]));
    }
  }
}

// Lays row y of the layer over a composed row (scaled by `scale`); `out`
// already holds the picture under it.
void LayScaledRowOver(Pixel* out, const OverlayLayer& layer, int y, int scale) {
  RowComposer::RowSpans spans;
  const int count = CoveredSpans(layer, y, spans);
  LaySpansOver(out, layer.Row(y), spans, count, scale);
}

// Whether two stretches of pixels are the same. Compared a block at a
// time without a branch inside the block, which compilers turn into
// vector code: some C libraries (the browser build's) compare bytes one by
// one.
bool SameRow(const Pixel* a, const Pixel* b, int count) {
  constexpr int kBlock = 32;
  int x = 0;
  for (; x + kBlock <= count; x += kBlock) {
    Pixel differ = 0;
    for (int i = 0; i < kBlock; ++i) differ |= a[x + i] ^ b[x + i];
    if (differ != 0) return false;
  }
  for (; x < count; ++x) {
    if (a[x] != b[x]) return false;
  }
  return true;
}

// Row y of a kept picture, made (unwritten) when first needed.
Pixel* KeepRow(std::unique_ptr<Pixel[]>& rows, int y) {
  if (!rows) rows.reset(new Pixel[static_cast<size_t>(Screen::Width) * Screen::Height]);
  return rows.get() + static_cast<std::ptrdiff_t>(y) * Screen::Width;
}
const Pixel* KeptRow(const std::unique_ptr<Pixel[]>& rows, int y) {
  return rows.get() + static_cast<std::ptrdiff_t>(y) * Screen::Width;
}

// The width of the back buffer's part of a row; the panel has the rest.
int BackWidth(const Screen& screen) { return screen.PanelVisible ? Screen::PanelX : Screen::Width; }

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

const std::vector<RowComposer::Band>& RowComposer::Compose(const Screen& screen, Pixel* target,
                                                          std::ptrdiff_t pitchPixels, int scale, Rows rows) {
  scale = std::max(1, scale);
  if (scale != scale_) {
    Forget();
    scale_ = scale;
  }
  if (spans_.empty()) {
    spans_.resize(Screen::Height);
    spanCounts_.resize(Screen::Height, 0);
  }
  const OverlayLayer* layer = screen.Overlay != nullptr && !screen.Overlay->Empty() ? screen.Overlay : nullptr;
  bands_.clear();
  for (int y = 0; y < Screen::Height; ++y) {
    const auto row = static_cast<size_t>(y);
    RowSpans spans;
    const int count = layer != nullptr ? CoveredSpans(*layer, y, spans) : 0;
    const uint8_t covered = count > 0 ? 1 : 0;
    if (rows == Rows::Covered && covered == 0) {
      known_[row] = 0;
      covered_[row] = 0;
      continue;
    }
    Pixel* out = target + static_cast<std::ptrdiff_t>(y) * scale * pitchPixels;
    if (known_[row] != 0 && covered_[row] == covered && !RowChanged(screen, layer, out, y, spans, count)) continue;
    WriteRow(screen, layer, out, pitchPixels, y, spans, count);
    known_[row] = 1;
    covered_[row] = covered;
    if (!bands_.empty() && bands_.back().End == y) {
      bands_.back().End = y + 1;
    } else {
      bands_.push_back(Band{y, y + 1});
    }
  }
  return bands_;
}

// Whether row y, which the target holds, would now be written otherwise.
bool RowComposer::RowChanged(const Screen& screen, const OverlayLayer* layer, const Pixel* out, int y,
                             const RowSpans& spans, int count) const {
  const auto row = static_cast<size_t>(y);
  const int backWidth = BackWidth(screen);
  const int panelWidth = Screen::Width - backWidth;
  if (count > 0) {
    if (spanCounts_[row] != count || !std::equal(spans.begin(), spans.begin() + count, spans_[row].begin()))
      return true;
    if (!SameRow(layer->Row(y), KeptRow(over_, y), Screen::Width)) return true;
  }
  // Unscaled and uncovered, the target's row is the picture's own; else
  // the picture under it was kept.
  const Pixel* held = count == 0 && scale_ == 1 ? out : KeptRow(under_, y);
  return !SameRow(screen.BackBuffer.Row(y), held, backWidth) ||
         (panelWidth > 0 && !SameRow(screen.Picture1.Row(y), held + backWidth, panelWidth));
}

void RowComposer::WriteRow(const Screen& screen, const OverlayLayer* layer, Pixel* out, std::ptrdiff_t pitchPixels,
                           int y, const RowSpans& spans, int count) {
  const auto row = static_cast<size_t>(y);
  const int backWidth = BackWidth(screen);
  const int panelWidth = Screen::Width - backWidth;
  if (count == 0 && scale_ == 1) {
    WidenRow(out, screen.BackBuffer.Row(y), backWidth, 1);
    if (panelWidth > 0) WidenRow(out + backWidth, screen.Picture1.Row(y), panelWidth, 1);
    return;
  }
  Pixel* under = KeepRow(under_, y);
  std::memcpy(under, screen.BackBuffer.Row(y), static_cast<size_t>(backWidth) * sizeof(Pixel));
  if (panelWidth > 0)
    std::memcpy(under + backWidth, screen.Picture1.Row(y), static_cast<size_t>(panelWidth) * sizeof(Pixel));
  WidenRow(out, under, Screen::Width, scale_);
  if (count > 0) {
    Pixel* over = KeepRow(over_, y);
    std::memcpy(over, layer->Row(y), static_cast<size_t>(Screen::Width) * sizeof(Pixel));
    spans_[row] = spans;
    spanCounts_[row] = static_cast<uint8_t>(count);
    LaySpansOver(out, over, spans, count, scale_);
  }
  const size_t rowBytes = static_cast<size_t>(Screen::Width) * static_cast<size_t>(scale_) * sizeof(Pixel);
  for (int copy = 1; copy < scale_; ++copy) std::memcpy(out + copy * pitchPixels, out, rowBytes);
}

}  // namespace pomute

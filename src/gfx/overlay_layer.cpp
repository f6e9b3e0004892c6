/*
 * Holds a picture of ARGB pixels laid over the screen, along with the boxes of it that are in use.
 * Use clips and records a box before drawing; Fill and CopyOpaque write pixels but record nothing.
 * Clearing and copying go by the recorded boxes alone, so a pixel drawn outside them would survive
 * Clear and be missing from a copy.
 */
#include "gfx/overlay_layer.h"

#include <algorithm>
#include <cstring>
#include <cstdlib>

namespace pomute {
namespace {

// The zeroed pixels come from calloc, so their owner must release them with free, not delete.
Pixel* ClearPixels() {
  void* p = std::calloc(static_cast<size_t>(OverlayLayer::Width) * OverlayLayer::Height, sizeof(Pixel));
  if (p == nullptr) std::abort();  // out of memory, as a picture's own allocation would end
  return static_cast<Pixel*>(p);
}

}  // namespace

OverlayLayer::OverlayLayer() : pixels_(ClearPixels()) {}

OverlayLayer::OverlayLayer(const OverlayLayer& other) : OverlayLayer() { *this = other; }

OverlayLayer& OverlayLayer::operator=(const OverlayLayer& other) {
  if (this == &other) return *this;
  if (!pixels_) pixels_.reset(ClearPixels());
  // Only what a box can hold differs from clear: the rest stays untouched.
  Clear();
  for (int i = 0; i < other.count_; ++i) {
    const LayerBox& box = other.boxes_[static_cast<size_t>(i)];
    for (int y = box.Y; y < box.Y + box.Height; ++y)
      std::memcpy(Row(y) + box.X, other.Row(y) + box.X, static_cast<size_t>(box.Width) * sizeof(Pixel));
  }
  // Taken over last, since Clear above needs this layer's old boxes to know what to wipe.
  boxes_ = other.boxes_;
  count_ = other.count_;
  return *this;
}

void OverlayLayer::Clear() {
  for (int i = 0; i < count_; ++i) Fill(boxes_[static_cast<size_t>(i)], 0);
  count_ = 0;
}

LayerBox OverlayLayer::Use(int x, int y, int width, int height) {
  const int left = std::max(0, x);
  const int top = std::max(0, y);
  const int right = std::min(Width, x + width);
  const int bottom = std::min(Height, y + height);
  // Use(-10, 5, 30, 20) gives X 0, Y 5, Width 20, Height 20; a box wholly outside gets size 0 and
  // takes no slot.
  LayerBox box{left, top, std::max(0, right - left), std::max(0, bottom - top)};
  if (box.Width == 0 || box.Height == 0) return box;
  if (count_ < MaxBoxes) {
    boxes_[static_cast<size_t>(count_++)] = box;
    return box;
  }
  // Out of boxes: the last one grows to take this one in as well.
  LayerBox& last = boxes_[MaxBoxes - 1];
  const int l = std::min(last.X, box.X);
  const int t = std::min(last.Y, box.Y);
  const int r = std::max(last.X + last.Width, box.X + box.Width);
  const int b = std::max(last.Y + last.Height, box.Y + box.Height);
  // The union of {0, 0, 10, 10} and {20, 5, 10, 10} is {0, 0, 30, 15}: it may cover unused pixels,
  // but Clear still reaches every used one.
  last = LayerBox{l, t, r - l, b - t};
  return box;
}

void OverlayLayer::Fill(const LayerBox& box, Pixel argb) {
  for (int y = std::max(0, box.Y); y < std::min(Height, box.Y + box.Height); ++y) {
    Pixel* row = Row(y);
    std::fill(row + std::max(0, box.X), row + std::min(Width, box.X + box.Width), argb);
  }
}

void OverlayLayer::CopyOpaque(int dx, int dy, const Surface& from, int sx, int sy, int width, int height) {
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Composing skips pixels whose top byte is 0, so 0x00RRGGBB source pixels need Opaque to
      // show.
      if (from.Contains(sx + x, sy + y)) Set(dx + x, dy + y, Opaque(from.At(sx + x, sy + y)));
    }
  }
}

}  // namespace pomute

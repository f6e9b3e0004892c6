/*
 * Keeps the layer's pixels and the list of boxes that says where they matter. Use comes before
 * drawing, because Clear wipes only the listed boxes: a pixel set outside them would survive and
 * appear once a later box covered it.
 */
#include "gfx/overlay_layer.h"

#include <algorithm>

namespace pomute {

void OverlayLayer::Clear() {
  for (int i = 0; i < count_; ++i) Fill(boxes_[static_cast<size_t>(i)], 0);
  count_ = 0;
}

LayerBox OverlayLayer::Use(int x, int y, int width, int height) {
  const int left = std::max(0, x);
  const int top = std::max(0, y);
  const int right = std::min(Width, x + width);
  const int bottom = std::min(Height, y + height);
  LayerBox box{left, top, std::max(0, right - left), std::max(0, bottom - top)};
  // A box wholly off the layer takes no slot, so Empty stays true.
  if (box.Width == 0 || box.Height == 0) return box;
  if (count_ < MaxBoxes) {
    boxes_[static_cast<size_t>(count_++)] = box;
    return box;
  }
  // Out of boxes: the last one grows to take this one in as well.
  LayerBox& last = boxes_[MaxBoxes - 1];
  // The union of 0..10 and 50..60 is 0..60, gap included. The caller still gets its own box back,
  // not the grown one.
  const int l = std::min(last.X, box.X);
  const int t = std::min(last.Y, box.Y);
  const int r = std::max(last.X + last.Width, box.X + box.Width);
  const int b = std::max(last.Y + last.Height, box.Y + box.Height);
  last = LayerBox{l, t, r - l, b - t};
  return box;
}

void OverlayLayer::Fill(const LayerBox& box, Pixel argb) {
  for (int y = std::max(0, box.Y); y < std::min(Height, box.Y + box.Height); ++y) {
    Pixel* row = pixels_.Row(y);
    std::fill(row + std::max(0, box.X), row + std::min(Width, box.X + box.Width), argb);
  }
}

void OverlayLayer::CopyOpaque(int dx, int dy, const Surface& from, int sx, int sy, int width, int height) {
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (from.Contains(sx + x, sy + y)) Set(dx + x, dy + y, Opaque(from.At(sx + x, sy + y)));
    }
  }
}

}  // namespace pomute

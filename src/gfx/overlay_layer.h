// A picture with transparency that lies over the window's picture without
// touching it: the words, menus and markers that talk to the player. It
// holds something only inside a few boxes; composing looks at those boxes
// alone, so a layer with little on it costs little, and a screen without
// one costs nothing.
#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "gfx/surface.h"

namespace pomute {

// 0xAARRGGBB: alpha 0 shows what lies under, 255 hides it.
constexpr Pixel Argb(int a, int r, int g, int b) {
  return (static_cast<Pixel>(a & 255) << 24) | Rgb(r, g, b);
}
constexpr Pixel Opaque(Pixel rgb) { return 0xFF000000u | (rgb & 0x00FFFFFFu); }

struct LayerBox {
  int X = 0, Y = 0, Width = 0, Height = 0;
};

class OverlayLayer {
 public:
  static constexpr int Width = 768;
  static constexpr int Height = 512;
  static constexpr int MaxBoxes = 24;

  OverlayLayer();
  OverlayLayer(const OverlayLayer& other);
  OverlayLayer& operator=(const OverlayLayer& other);
  OverlayLayer(OverlayLayer&&) noexcept = default;
  OverlayLayer& operator=(OverlayLayer&&) noexcept = default;

  // Makes the layer empty again (only what the boxes held is cleared).
  void Clear();
  bool Empty() const { return count_ == 0; }

  // Marks a box as holding something (clipped to the layer) and returns
  // it clipped; past MaxBoxes the boxes grow into one.
  LayerBox Use(int x, int y, int width, int height);

  // Drawing, clipped to the layer; every pixel drawn must lie in a box
  // made with Use, or composing never shows it.
  void Fill(const LayerBox& box, Pixel argb);
  void Set(int x, int y, Pixel argb) {
    if (Contains(x, y)) Row(y)[x] = argb;
  }
  Pixel At(int x, int y) const { return Row(y)[x]; }
  // Copies an opaque picture's rectangle onto the layer, made opaque.
  void CopyOpaque(int dx, int dy, const Surface& from, int sx, int sy, int width, int height);

  const Pixel* Row(int y) const { return pixels_.get() + static_cast<std::ptrdiff_t>(y) * Width; }
  int BoxCount() const { return count_; }
  const LayerBox& Box(int i) const { return boxes_[static_cast<size_t>(i)]; }

 private:
  static bool Contains(int x, int y) { return x >= 0 && y >= 0 && x < Width && y < Height; }
  Pixel* Row(int y) { return pixels_.get() + static_cast<std::ptrdiff_t>(y) * Width; }

  struct Free {
    void operator()(Pixel* p) const { std::free(p); }
  };
  // Zeroed memory the system hands out untouched: only the pages of the
  // rows ever drawn on are made, so a layer that holds a few boxes costs
  // the memory of those rows alone.
  std::unique_ptr<Pixel, Free> pixels_;
  std::array<LayerBox, MaxBoxes> boxes_{};
  int count_ = 0;
};

// One pixel of the layer over one of the picture under it.
inline Pixel Blend(Pixel under, Pixel over) {
  const uint32_t a = over >> 24;
  if (a == 0) return under;
  if (a == 255) return over & 0x00FFFFFFu;
  const uint32_t keep = 255 - a;
  auto channel = [&](int shift) {
    const uint32_t mixed = (((over >> shift) & 255) * a + ((under >> shift) & 255) * keep + 127) / 255;
    return mixed << shift;
  };
  return channel(16) | channel(8) | channel(0);
}

}  // namespace pomute

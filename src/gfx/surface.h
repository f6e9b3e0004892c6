// Our own 32-bit pixel buffers (0x00RRGGBB) and the raster blits the game
// draws with: copy, AND and OR, unscaled and nearest-neighbour scaled,
// clipped to the target. Source pixels beyond a sheet's edge draw nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

namespace pomute {

using Pixel = uint32_t;

// Every pixel of a surface is written as soon as it is made, so the
// memory of a large one is asked of the system in one go rather than a page
// at a time as the writing first touches it (about half the cost).
void PreparePages(void* p, std::size_t bytes);

// Pixel rows start on a page boundary. Block copies between two pictures
// whose addresses differ by a few bytes short of a page run many times
// slower on common processors; aligned buffers never meet that case.
template <typename T>
struct PageAlignedAllocator {
  using value_type = T;
  static constexpr std::align_val_t Alignment{4096};
  PageAlignedAllocator() = default;
  template <typename U>
  PageAlignedAllocator(const PageAlignedAllocator<U>&) {}
  T* allocate(std::size_t n) {
    void* p = ::operator new(n * sizeof(T), Alignment);
    PreparePages(p, n * sizeof(T));
    return static_cast<T*>(p);
  }
  void deallocate(T* p, std::size_t) { ::operator delete(p, Alignment); }
  template <typename U>
  bool operator==(const PageAlignedAllocator<U>&) const { return true; }
};

constexpr Pixel Rgb(int r, int g, int b) {
  return (static_cast<Pixel>(r & 255) << 16) | (static_cast<Pixel>(g & 255) << 8) |
         static_cast<Pixel>(b & 255);
}

constexpr Pixel Black = Rgb(0, 0, 0);
constexpr Pixel White = Rgb(255, 255, 255);

// A surface also keeps account of what was written into it, so that a
// picture redrawn every frame can copy again only what the frame before
// drew over: the bands of BandHeight rows written since the last
// TakeWrittenBands, and a version that changes with every write.
class Surface {
 public:
  static constexpr int BandHeight = 16;
  // Bands counted; rows further down all count as the last band.
  static constexpr int Bands = 32;
  using BandSet = uint32_t;
  static constexpr BandSet AllBands = ~BandSet{0};

  Surface() = default;
  Surface(int width, int height, Pixel fill = Black)
      : width_(width), height_(height),
        pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill) {}
  Surface(const Surface& other);
  Surface(Surface&& other) noexcept;
  Surface& operator=(const Surface& other);
  Surface& operator=(Surface&& other) noexcept;

  int Width() const { return width_; }
  int Height() const { return height_; }

  Pixel At(int x, int y) const { return pixels_[Offset(x, y)]; }
  void Set(int x, int y, Pixel p) {
    Wrote(y, y + 1);
    pixels_[Offset(x, y)] = p;
  }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  // Whoever takes a row to write into it counts as writing it.
  Pixel* Row(int y) {
    Wrote(y, y + 1);
    return pixels_.data() + Offset(0, y);
  }
  const Pixel* Row(int y) const { return pixels_.data() + Offset(0, y); }
  const std::vector<Pixel, PageAlignedAllocator<Pixel>>& Pixels() const { return pixels_; }

  void Fill(Pixel p);

  // Notes rows [from, to) as written: their bands, and a new version.
  void Wrote(int from, int to) {
    written_ |= BandsOf(from, to);
    version_ = NextVersion();
  }
  // The bands written since the last call (all of them for a new surface).
  BandSet TakeWrittenBands() {
    const BandSet bands = written_;
    written_ = 0;
    ++takes_;
    return bands;
  }
  // How many times TakeWrittenBands was called: whoever took the bands
  // last knows the surface only while this stays as he left it.
  uint64_t Takes() const { return takes_; }
  // Differs after every write, and between any two surfaces.
  uint64_t Version() const { return version_; }

  // The bands that rows [from, to) fall in.
  static BandSet BandsOf(int from, int to) {
    if (to <= from || to <= 0) return 0;
    const int first = from < 0 ? 0 : (from / BandHeight < Bands ? from / BandHeight : Bands - 1);
    const int last = (to - 1) / BandHeight < Bands ? (to - 1) / BandHeight : Bands - 1;
    const BandSet upToLast = last == Bands - 1 ? AllBands : (BandSet{1} << (last + 1)) - 1;
    return upToLast & ~((BandSet{1} << first) - 1);
  }

  // Pixels of row y for the blits, which note what they write themselves.
  Pixel* RowToWrite(int y) { return pixels_.data() + Offset(0, y); }

 private:
  static uint64_t NextVersion();

  std::size_t Offset(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
  }

  int width_ = 0;
  int height_ = 0;
  std::vector<Pixel, PageAlignedAllocator<Pixel>> pixels_;
  BandSet written_ = AllBands;
  uint64_t takes_ = 0;
  uint64_t version_ = NextVersion();
};

enum class RasterOp { Copy, And, Or };

// BitBlt: the w x h rectangle at (sx, sy) of src onto (dx, dy) of dst.
void Blit(Surface& dst, int dx, int dy, int w, int h, const Surface& src, int sx, int sy,
          RasterOp op);

// StretchBlt: the sw x sh rectangle at (sx, sy) of src scaled onto the
// dw x dh rectangle at (dx, dy) of dst, sampling the nearest source pixel
// without blending, so black-and-white masks stay black and white.
void StretchBlit(Surface& dst, int dx, int dy, int dw, int dh, const Surface& src, int sx, int sy,
                 int sw, int sh, RasterOp op);

}  // namespace pomute

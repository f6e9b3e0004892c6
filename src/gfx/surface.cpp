#include "gfx/surface.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#endif

namespace pomute {

void PreparePages(void* p, std::size_t bytes) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__) && defined(MADV_POPULATE_WRITE)
  // Only worth a call for more than a few pages (the sheets and the
  // pictures, all made at start-up); a kernel that does not know the
  // request leaves the pages to be touched one by one, as before.
  constexpr std::size_t kPage = 4096;
  if (bytes >= 16 * kPage) madvise(p, bytes / kPage * kPage, MADV_POPULATE_WRITE);
#else
  (void)p;
  (void)bytes;
#endif
}

uint64_t Surface::NextVersion() {
  static std::atomic<uint64_t> last{0};
  return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

Surface::Surface(const Surface& other)
    : width_(other.width_), height_(other.height_), pixels_(other.pixels_) {}

Surface::Surface(Surface&& other) noexcept
    : width_(other.width_), height_(other.height_), pixels_(std::move(other.pixels_)) {
  other.width_ = other.height_ = 0;
  other.pixels_.clear();
  other.Wrote(0, Bands * BandHeight);
}

Surface& Surface::operator=(const Surface& other) {
  if (this != &other) {
    width_ = other.width_;
    height_ = other.height_;
    pixels_ = other.pixels_;
    Wrote(0, Bands * BandHeight);
    ++takes_;
  }
  return *this;
}

Surface& Surface::operator=(Surface&& other) noexcept {
  if (this != &other) {
    width_ = other.width_;
    height_ = other.height_;
    pixels_ = std::move(other.pixels_);
    other.width_ = other.height_ = 0;
    other.pixels_.clear();
    other.Wrote(0, Bands * BandHeight);
    ++other.takes_;
    Wrote(0, Bands * BandHeight);
    ++takes_;
  }
  return *this;
}

void Surface::Fill(Pixel p) {
  Wrote(0, height_);
  if (pixels_.empty()) return;
  // One row by hand, the rest as block copies of it: far quicker than a
  // pixel-by-pixel fill of the whole picture.
  std::fill(pixels_.begin(), pixels_.begin() + width_, p);
  for (int y = 1; y < height_; ++y) std::memcpy(RowToWrite(y), pixels_.data(), static_cast<size_t>(width_) * sizeof(Pixel));
}

namespace {

// Copies n pixels. A block copy whose target lies a few bytes past its
// source, counted within a page, runs many times slower on common
// processors (each load waits on the store just before it, which it seems
// to hit); such a run is copied from its end in pieces, each loaded whole
// before it is stored.
void CopyRun(Pixel* d, const Pixel* s, int64_t n) {
  const auto ahead = (reinterpret_cast<uintptr_t>(d) - reinterpret_cast<uintptr_t>(s)) & 4095u;
  constexpr int64_t Piece = 32;
  if (ahead == 0 || ahead > 64 || n <= Piece) {
    std::memcpy(d, s, static_cast<size_t>(n) * sizeof(Pixel));
    return;
  }
  for (int64_t end = n; end > 0; end -= Piece) {
    const int64_t from = end > Piece ? end - Piece : 0;
    std::memcpy(d + from, s + from, static_cast<size_t>(end - from) * sizeof(Pixel));
  }
}

// Applies op to a run of n pixels.
void ApplyRun(Pixel* d, const Pixel* s, int64_t n, RasterOp op) {
  switch (op) {
    case RasterOp::Copy:
      CopyRun(d, s, n);
      break;
    case RasterOp::And:
      for (int64_t i = 0; i < n; ++i) d[i] &= s[i];
      break;
    case RasterOp::Or:
      for (int64_t i = 0; i < n; ++i) d[i] |= s[i];
      break;
  }
}

Pixel Apply(Pixel d, Pixel s, RasterOp op) {
  switch (op) {
    case RasterOp::Copy: return s;
    case RasterOp::And: return d & s;
    case RasterOp::Or: return d | s;
  }
  return d;
}

// The range of offsets [lo, hi) along one axis for which both the target
// position d + i and the source position s + i lie inside their surfaces.
void ClipAxis(int64_t d, int64_t s, int64_t n, int64_t dstSize, int64_t srcSize, int64_t& lo,
              int64_t& hi) {
  lo = std::max<int64_t>({0, -d, -s});
  hi = std::min<int64_t>({n, dstSize - d, srcSize - s});
}

}  // namespace

void Blit(Surface& dst, int dx, int dy, int w, int h, const Surface& src, int sx, int sy,
          RasterOp op) {
  int64_t x0, x1, y0, y1;
  ClipAxis(dx, sx, w, dst.Width(), src.Width(), x0, x1);
  ClipAxis(dy, sy, h, dst.Height(), src.Height(), y0, y1);
  if (x0 >= x1 || y0 >= y1) return;
  dst.Wrote(static_cast<int>(dy + y0), static_cast<int>(dy + y1));
  for (int64_t j = y0; j < y1; ++j) {
    Pixel* d = dst.RowToWrite(static_cast<int>(dy + j)) + (dx + x0);
    const Pixel* s = src.Row(static_cast<int>(sy + j)) + (sx + x0);
    ApplyRun(d, s, x1 - x0, op);
  }
}

void StretchBlit(Surface& dst, int dx, int dy, int dw, int dh, const Surface& src, int sx, int sy,
                 int sw, int sh, RasterOp op) {
  if (dw == sw && dh == sh) {
    Blit(dst, dx, dy, dw, dh, src, sx, sy, op);
    return;
  }
  if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
  const int64_t x0 = std::max<int64_t>(0, -static_cast<int64_t>(dx));
  const int64_t x1 = std::min<int64_t>(dw, static_cast<int64_t>(dst.Width()) - dx);
  const int64_t y0 = std::max<int64_t>(0, -static_cast<int64_t>(dy));
  const int64_t y1 = std::min<int64_t>(dh, static_cast<int64_t>(dst.Height()) - dy);
  if (x0 >= x1 || y0 >= y1) return;
  dst.Wrote(static_cast<int>(dy + y0), static_cast<int>(dy + y1));

  // Source column of every target column, -1 where it lies off the sheet.
  std::vector<int> columns(static_cast<size_t>(x1 - x0));
  for (int64_t i = x0; i < x1; ++i) {
    const int64_t c = sx + i * sw / dw;
    columns[static_cast<size_t>(i - x0)] = (c >= 0 && c < src.Width()) ? static_cast<int>(c) : -1;
  }
  for (int64_t j = y0; j < y1; ++j) {
    const int64_t r = sy + j * sh / dh;
    if (r < 0 || r >= src.Height()) continue;
    Pixel* d = dst.RowToWrite(static_cast<int>(dy + j)) + dx;
    const Pixel* s = src.Row(static_cast<int>(r));
    for (int64_t i = x0; i < x1; ++i) {
      const int c = columns[static_cast<size_t>(i - x0)];
      if (c >= 0) d[i] = Apply(d[i], s[c], op);
    }
  }
}

}  // namespace pomute

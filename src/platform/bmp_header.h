// Checks a BMP file's header before the file is decoded, so that a small
// file claiming a huge picture is refused at once instead of making the
// decoder allocate gigabytes. Free of SDL: every back end that decodes
// bitmaps calls it first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace pomute {

// The largest bitmap the game takes: far more than any of its sheets needs.
constexpr int64_t kMaxBmpSide = 16384;
constexpr int64_t kMaxBmpPixels = 16384 * 1024;
constexpr size_t kMaxBmpFileBytes = 128u << 20;

// What the header says.
struct BmpHeader {
  uint32_t DataOffset = 0;  // where the pixels start
  uint32_t HeaderSize = 0;  // 12 for the old OS/2 header, 40 or more otherwise
  int64_t Width = 0;
  int64_t Height = 0;       // always positive; TopDown tells the row order
  bool TopDown = false;
  uint16_t BitsPerPixel = 0;
  uint32_t Compression = 0;  // 0 none, 1 RLE8, 2 RLE4, 3 bit fields
};

// Checks the bytes of a whole BMP file in memory: the file starts like a
// BMP, claims a size within the limits above, and is long enough to hold
// its pixels. Returns "" when it may be decoded, or one line saying what is
// wrong (without the file's name). Fills `header` when given.
std::string CheckBmpHeader(const unsigned char* bytes, size_t size, BmpHeader* header = nullptr);

// Reads and checks the header of the file at `path`, which must be a plain
// file of at most kMaxBmpFileBytes. Returns "" or one line as above.
std::string CheckBmpFile(const std::filesystem::path& path, BmpHeader* header = nullptr);

}  // namespace pomute

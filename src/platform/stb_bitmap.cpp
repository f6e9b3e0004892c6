#include "platform/stb_bitmap.h"

#include <stb/stb_image.h>

#include <bit>
#include <cstring>
#include <memory>

#include "platform/bmp_header.h"
#include "shell/data_file.h"

namespace pomute {

bool LoadBmpWithStb(const std::filesystem::path& path, Surface& out, std::string& error) {
  error = CheckBmpFile(path);
  if (!error.empty()) return false;
  // One buffer for every file read: the sheets are read one after the
  // other at start-up, and memory the process already holds costs far
  // less to fill than memory new to it.
  // Room from the start for a whole screen's picture, the largest sheet,
  // and the one byte more that the reading asks room for (to see the file
  // did not grow), so the buffer is not made again as the sheets grow: a
  // string asked for a little more than it holds doubles.
  thread_local std::string bytes;
  constexpr size_t kWholeScreenFile = 54 + size_t{768} * 512 * 3 + 1;
  if (bytes.capacity() < kWholeScreenFile) bytes.reserve(kWholeScreenFile);
  const bool read = ReadDataFile(path, DataFileRules{kMaxBmpFileBytes}, bytes, error);
  return read && DecodeBmpWithStb(bytes, out, error);
}

namespace {

// Four bytes B, G, R, x as loaded into a word: its pixel.
inline Pixel LittleEndianBgr(uint32_t word) {
  if constexpr (std::endian::native == std::endian::little) {
    return word & 0xFFFFFFu;
  } else {
    return Rgb(static_cast<int>((word >> 8) & 255), static_cast<int>((word >> 16) & 255),
               static_cast<int>(word >> 24));
  }
}

// The sheets as the art tool saves them: 24 bits a pixel, uncompressed,
// with the plain 40-byte header. Decoded here row by row, to the very
// pixels stb gives them, at a fraction of its per-pixel cost; false for
// any other kind of file, which stb decodes.
bool DecodePlainTrueColour(const std::string& bytes, const BmpHeader& header, Surface& out) {
  if (header.HeaderSize != 40 || header.BitsPerPixel != 24 || header.Compression != 0) return false;
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  if ((data[26] | (data[27] << 8)) != 1) return false;  // one plane, or stb's refusal
  const int width = static_cast<int>(header.Width);
  const int height = static_cast<int>(header.Height);
  const size_t stride = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
  // The header check made sure the file holds every row.
  Surface result(width, height);
  for (int row = 0; row < height; ++row) {
    const unsigned char* p = data + header.DataOffset + stride * static_cast<size_t>(row);
    Pixel* line = result.Row(header.TopDown ? row : height - 1 - row);
    // Blue, green, red: read four bytes at once, the fourth (the next
    // pixel's) dropped; the row's last pixel alone, its fourth byte maybe
    // past the file's end.
    for (int x = 0; x + 1 < width; ++x, p += 3) {
      uint32_t bgr;
      std::memcpy(&bgr, p, sizeof bgr);
      line[x] = LittleEndianBgr(bgr);
    }
    if (width > 0) line[width - 1] = Rgb(p[2], p[1], p[0]);
  }
  out = std::move(result);
  return true;
}

}  // namespace

bool DecodeBmpWithStb(const std::string& bytes, Surface& out, std::string& error) {
  // Checked again on the very bytes decoded: the file may have changed.
  BmpHeader header;
  error = CheckBmpHeader(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), &header);
  if (!error.empty()) return false;
  if (DecodePlainTrueColour(bytes, header, out)) return true;
  return DecodeBmpThroughStb(bytes, out, error);
}

bool DecodeBmpThroughStb(const std::string& bytes, Surface& out, std::string& error) {
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int size = static_cast<int>(bytes.size());
  int width = 0;
  int height = 0;
  int channels = 0;
  std::unique_ptr<stbi_uc, void (*)(void*)> rgb(
      stbi_load_from_memory(data, size, &width, &height, &channels, 3), stbi_image_free);
  if (!rgb) {
    const char* reason = stbi_failure_reason();
    error = std::string("cannot be read as a bitmap") + (reason != nullptr ? std::string(" (") + reason + ")" : "");
    return false;
  }
  Surface result(width, height);
  const stbi_uc* p = rgb.get();
  for (int y = 0; y < height; ++y) {
    Pixel* row = result.Row(y);
    for (int x = 0; x < width; ++x, p += 3) row[x] = Rgb(p[0], p[1], p[2]);
  }
  out = std::move(result);
  return true;
}

}  // namespace pomute

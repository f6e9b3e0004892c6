/*
 * Packs a surface into 8-bit RGB, encodes it as a PNG in memory and only then hands the bytes to
 * ReplaceFileAtomically, so a failed encoding never reaches the file.
 */
#include "platform/png_writer.h"

#include <stb/stb_image_write.h>

#include <vector>

#include "shell/atomic_file.h"

namespace pomute {

bool WritePng(const std::filesystem::path& path, const Surface& picture, std::string& error) {
  const int w = picture.Width();
  const int h = picture.Height();
  std::vector<unsigned char> rgb(static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
  size_t k = 0;
  for (int y = 0; y < h; ++y) {
    const Pixel* row = picture.Row(y);
    for (int x = 0; x < w; ++x) {
      // Each cast keeps the low eight bits: 0x00123456 gives 0x12, 0x34, 0x56.
      rgb[k++] = static_cast<unsigned char>(row[x] >> 16);
      rgb[k++] = static_cast<unsigned char>(row[x] >> 8);
      rgb[k++] = static_cast<unsigned char>(row[x]);
    }
  }
  std::string png;
  // Captures nothing, as stb takes a plain function pointer; the string arrives through context.
  const auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
  };
  if (stbi_write_png_to_func(append, &png, w, h, 3, rgb.data(), w * 3) == 0) {
    error = path.string() + ": cannot encode the picture as PNG";
    return false;
  }
  return ReplaceFileAtomically(path, png, error);
}

}  // namespace pomute

#include "platform/png_writer.h"

#include <stb/stb_image_write.h>

#include <vector>

namespace pomute {

bool WritePng(const std::filesystem::path& path, const Surface& picture, std::string& error) {
  const int w = picture.Width();
  const int h = picture.Height();
  std::vector<unsigned char> rgb(static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
  size_t k = 0;
  for (int y = 0; y < h; ++y) {
    const Pixel* row = picture.Row(y);
    for (int x = 0; x < w; ++x) {
      rgb[k++] = static_cast<unsigned char>(row[x] >> 16);
      rgb[k++] = static_cast<unsigned char>(row[x] >> 8);
      rgb[k++] = static_cast<unsigned char>(row[x]);
    }
  }
  if (stbi_write_png(path.c_str(), w, h, 3, rgb.data(), w * 3) == 0) {
    error = path.string() + ": cannot write the PNG file";
    return false;
  }
  return true;
}

}  // namespace pomute

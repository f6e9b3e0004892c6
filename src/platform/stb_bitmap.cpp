/*
 * Turns a BMP file into a Surface in two stages: the file is checked and read whole, then its
 * bytes are checked again and decoded by stb_image. The caller's surface is assigned only after
 * the last pixel is converted, so a failure leaves it as it was.
 */
#include "platform/stb_bitmap.h"

#include <stb/stb_image.h>

#include <memory>

#include "platform/bmp_header.h"
#include "shell/data_file.h"

namespace pomute {

bool LoadBmpWithStb(const std::filesystem::path& path, Surface& out, std::string& error) {
  error = CheckBmpFile(path);
  if (!error.empty()) return false;
  std::string bytes;
  if (!ReadDataFile(path, DataFileRules{kMaxBmpFileBytes}, bytes, error)) return false;
  return DecodeBmpWithStb(bytes, out, error);
}

bool DecodeBmpWithStb(const std::string& bytes, Surface& out, std::string& error) {
  // Checked again on the very bytes decoded: the file may have changed.
  error = CheckBmpHeader(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  if (!error.empty()) return false;
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int size = static_cast<int>(bytes.size());
  int width = 0;
  int height = 0;
  int channels = 0;
  // The final 3 asks for R, G, B bytes whatever the file holds; channels receives the file's own
  // count and is not needed.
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
    // stb_image packs rows without padding, top row first, so p runs on from row to row: in a
    // picture 10 wide, pixel (2, 1) starts at byte 36.
    for (int x = 0; x < width; ++x, p += 3) row[x] = Rgb(p[0], p[1], p[2]);
  }
  out = std::move(result);
  return true;
}

}  // namespace pomute

/*
 * Loads bitmaps through SDL's BMP reader for runs that have no window.
 */
#include "platform/headless_platform.h"

#include "platform/sdl_bitmap.h"

namespace pomute {

bool HeadlessPlatform::LoadBitmap(const std::filesystem::path& path, Surface& out,
                                  std::string& error) {
  return LoadBmpWithSdl(path, out, error);
}

}  // namespace pomute

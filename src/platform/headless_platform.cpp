/*
 * Supplies the headless runner's bitmap loading by handing each request to the stb loader.
 */
#include "platform/headless_platform.h"

#include "platform/stb_bitmap.h"

namespace pomute {

bool HeadlessPlatform::LoadBitmap(const std::filesystem::path& path, Surface& out,
                                  std::string& error) {
  return LoadBmpWithStb(path, out, error);
}

}  // namespace pomute

#include "platform/sdl_bitmap.h"

#include <SDL.h>

namespace pomute {

bool LoadBmpWithSdl(const std::filesystem::path& path, Surface& out, std::string& error) {
  SDL_Surface* loaded = SDL_LoadBMP(path.c_str());
  if (loaded == nullptr) {
    error = SDL_GetError();
    if (error.empty()) error = "cannot be read as a bitmap";
    return false;
  }
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
  SDL_FreeSurface(loaded);
  if (rgb == nullptr) {
    error = std::string("cannot convert the bitmap: ") + SDL_GetError();
    return false;
  }
  Surface result(rgb->w, rgb->h);
  SDL_LockSurface(rgb);
  for (int y = 0; y < rgb->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(rgb->pixels) +
                                                      static_cast<ptrdiff_t>(y) * rgb->pitch);
    Pixel* dst = result.Row(y);
    for (int x = 0; x < rgb->w; ++x) dst[x] = row[x] & 0x00FFFFFFu;
  }
  SDL_UnlockSurface(rgb);
  SDL_FreeSurface(rgb);
  out = std::move(result);
  return true;
}

}  // namespace pomute

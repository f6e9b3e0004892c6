/*
 * Turns a BMP, from a file or from memory, into a Surface of 0x00RRGGBB pixels. Loading a file
 * ends in the in-memory decoder, where SDL parses the bytes and converts them to one 32-bit
 * layout. The caller's surface is assigned last, so a failure leaves it as it was.
 */
#include "platform/sdl_bitmap.h"

#include <SDL.h>

#include "platform/bmp_header.h"
#include "shell/data_file.h"

namespace pomute {

bool LoadBmpWithSdl(const std::filesystem::path& path, Surface& out, std::string& error) {
  // The header is checked before the rest is read, so a file claiming to be
  // huge costs nothing.
  error = CheckBmpFile(path);
  if (!error.empty()) return false;
  std::string bytes;
  if (!ReadDataFile(path, DataFileRules{kMaxBmpFileBytes}, bytes, error)) return false;
  return DecodeBmpWithSdl(bytes, out, error);
}

bool DecodeBmpWithSdl(const std::string& bytes, Surface& out, std::string& error) {
  // Checked again on the very bytes decoded: the file may have changed.
  error = CheckBmpHeader(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  if (!error.empty()) return false;
  SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  // The 1 makes SDL close the stream, on failure too; the stream reads from bytes without copying
  // them.
  SDL_Surface* loaded = stream != nullptr ? SDL_LoadBMP_RW(stream, 1) : nullptr;
  if (loaded == nullptr) {
    error = SDL_GetError();
    if (error.empty()) error = "cannot be read as a bitmap";
    return false;
  }
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
  // Freed before the result is tested, so both outcomes release it.
  SDL_FreeSurface(loaded);
  if (rgb == nullptr) {
    error = std::string("cannot convert the bitmap: ") + SDL_GetError();
    return false;
  }
  Surface result(rgb->w, rgb->h);
  SDL_LockSurface(rgb);
  for (int y = 0; y < rgb->h; ++y) {
    // The pitch counts bytes and may include padding, hence the byte pointer.
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(rgb->pixels) +
                                                      static_cast<ptrdiff_t>(y) * rgb->pitch);
    Pixel* dst = result.Row(y);
    // RGB888 leaves the top byte unused, so it is cleared.
    for (int x = 0; x < rgb->w; ++x) dst[x] = row[x] & 0x00FFFFFFu;
  }
  SDL_UnlockSurface(rgb);
  SDL_FreeSurface(rgb);
  out = std::move(result);
  return true;
}

}  // namespace pomute

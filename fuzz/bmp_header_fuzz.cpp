// Bitmaps on arbitrary bytes: the header check refuses with one line, or
// the file decodes to exactly the size its header claims (and never to
// more than a sheet may have).
#include <cstdint>

#include "fuzz_support.h"
#include "platform/bmp_header.h"
#include "platform/stb_bitmap.h"

using namespace pomute;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  BmpHeader header;
  const std::string problem = CheckBmpHeader(data, size, &header);
  if (!problem.empty()) {
    fuzz::CheckMessage(problem);
    return 0;
  }
  if (header.Width <= 0 || header.Height <= 0 || header.Width * header.Height > kMaxBmpPixels)
    fuzz::Fail("a header past the limits passed", std::to_string(header.Width) + " x " + std::to_string(header.Height));
  Surface picture;
  std::string error;
  if (DecodeBmpWithStb(std::string(reinterpret_cast<const char*>(data), size), picture, error)) {
    if (picture.Width() != header.Width || picture.Height() != header.Height)
      fuzz::Fail("decoded to another size than the header's", std::to_string(picture.Width()) + " x " +
                                                                 std::to_string(picture.Height()));
  } else if (error.find('\n') != std::string::npos) {
    fuzz::Fail("a decoder message of more than one line", error);
  }
  return 0;
}

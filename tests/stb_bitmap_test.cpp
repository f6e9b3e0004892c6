// The browser build decodes bitmaps with stb_image, the window with SDL:
// both must give the same pixels for every sheet, and refuse a broken file
// in the same words.
#include <gtest/gtest.h>

#include <functional>

#include "platform/sdl_bitmap.h"
#include "platform/stb_bitmap.h"
#include "test_support.h"

namespace pomute {
namespace {

// A BMP of `bits` per pixel (1, 4, 8, 24 or 32, uncompressed), bottom-up or
// top-down; `value(x, y)` gives a palette index for up to 8 bits and
// 0x00RRGGBB for 24 and 32.
std::string MakeBmp(int w, int h, int bits, bool topDown, const std::function<uint32_t(int, int)>& value) {
  const int colours = bits <= 8 ? 1 << bits : 0;
  const int stride = (w * bits + 31) / 32 * 4;
  const uint32_t offset = 54 + 4 * colours;
  std::string b = "BM";
  auto u16 = [&](uint32_t v) { b.push_back(char(v & 255)); b.push_back(char((v >> 8) & 255)); };
  auto u32 = [&](uint32_t v) { u16(v & 0xFFFF); u16(v >> 16); };
  u32(offset + static_cast<uint32_t>(stride * h)); u32(0); u32(offset);
  u32(40); u32(static_cast<uint32_t>(w)); u32(static_cast<uint32_t>(topDown ? -h : h));
  u16(1); u16(static_cast<uint32_t>(bits)); u32(0); u32(static_cast<uint32_t>(stride * h));
  u32(2835); u32(2835); u32(static_cast<uint32_t>(colours)); u32(0);
  for (int i = 0; i < colours; ++i) u32(static_cast<uint32_t>((i * 77) & 255) | static_cast<uint32_t>((255 - i) << 8) | static_cast<uint32_t>(i * 13 % 256) << 16);
  for (int row = 0; row < h; ++row) {
    const int y = topDown ? row : h - 1 - row;
    std::string line(static_cast<size_t>(stride), '\0');
    for (int x = 0; x < w; ++x) {
      const uint32_t v = value(x, y);
      if (bits < 8) {
        const int bit = x * bits;
        line[static_cast<size_t>(bit / 8)] |= char(v << (8 - bits - bit % 8));
      } else {
        for (int k = 0; k < bits / 8; ++k) line[static_cast<size_t>(x * bits / 8 + k)] = char(v >> (8 * k));
      }
    }
    b += line;
  }
  return b;
}

void ExpectSamePixels(const Surface& a, const Surface& b, const std::string& what) {
  ASSERT_EQ(a.Width(), b.Width()) << what;
  ASSERT_EQ(a.Height(), b.Height()) << what;
  int differing = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) differing += a.At(x, y) != b.At(x, y);
  EXPECT_EQ(differing, 0) << what << ": pixels differ, first at "
                          << [&] {
                               for (int y = 0; y < a.Height(); ++y)
                                 for (int x = 0; x < a.Width(); ++x)
                                   if (a.At(x, y) != b.At(x, y))
                                     return std::to_string(x) + "," + std::to_string(y);
                               return std::string("-");
                             }();
}

TEST(StbBitmap, EveryShippedSheetDecodesLikeSdl) {
  int sheets = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(POMUTE_DATA_DIR "/ビットマップ")) {
    if (entry.is_directory()) continue;  // the English set
    Surface viaStb, viaSdl;
    std::string error;
    ASSERT_TRUE(LoadBmpWithStb(entry.path(), viaStb, error)) << entry.path() << ": " << error;
    ASSERT_TRUE(LoadBmpWithSdl(entry.path(), viaSdl, error)) << entry.path() << ": " << error;
    ExpectSamePixels(viaStb, viaSdl, entry.path().filename().string());
    ++sheets;
  }
  EXPECT_EQ(sheets, 11 + 5);  // and the English five that carry words
}

// 16-bit pictures are left out: the two libraries widen a 5-bit channel to
// 8 bits with different roundings (16 becomes 132 in one, 131 in the other).
TEST(StbBitmap, PalettedAndTrueColourPicturesDecodeLikeSdl) {
  auto pattern = [](int x, int y) { return static_cast<uint32_t>(x * 2654435761u ^ y * 40503u); };
  const struct {
    int bits;
    bool topDown;
    uint32_t mask;
  } cases[] = {
      {1, false, 1}, {4, false, 15}, {8, false, 255}, {8, true, 255},
      {24, false, 0xFFFFFF}, {24, true, 0xFFFFFF}, {32, false, 0xFFFFFF},
  };
  for (const auto& c : cases) {
    const std::string what = std::to_string(c.bits) + " bits" + (c.topDown ? ", top-down" : "");
    const std::string bytes = MakeBmp(13, 7, c.bits, c.topDown, [&](int x, int y) { return pattern(x, y) & c.mask; });
    Surface viaStb, viaSdl;
    std::string stbError, sdlError;
    ASSERT_TRUE(DecodeBmpWithSdl(bytes, viaSdl, sdlError)) << what << ": " << sdlError;
    ASSERT_TRUE(DecodeBmpWithStb(bytes, viaStb, stbError)) << what << ": " << stbError;
    ExpectSamePixels(viaStb, viaSdl, what);
  }
}

TEST(StbBitmap, BrokenFilesAreRefusedInTheSameWords) {
  const std::string good = MakeBmp(4, 4, 24, false, [](int, int) { return 0x123456u; });
  std::string shortened = good.substr(0, good.size() - 5);
  std::string notBmp = good;
  notBmp[0] = 'P';
  std::string hugeClaim = good;
  hugeClaim[18 + 2] = 1;  // width 65540
  for (const auto& [name, bytes] : {std::pair<const char*, std::string>{"cut short", shortened},
                                    {"not BM", notBmp},
                                    {"huge", hugeClaim},
                                    {"empty", ""},
                                    {"header only", good.substr(0, 30)}}) {
    Surface out;
    std::string stbError, sdlError;
    EXPECT_FALSE(DecodeBmpWithStb(bytes, out, stbError)) << name;
    EXPECT_FALSE(DecodeBmpWithSdl(bytes, out, sdlError)) << name;
    EXPECT_EQ(stbError, sdlError) << name;
    EXPECT_FALSE(stbError.empty()) << name;
  }
}

}  // namespace
}  // namespace pomute

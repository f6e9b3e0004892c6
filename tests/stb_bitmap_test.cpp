// The one bitmap decoder of every build: the pixels of every kind of BMP
// the sheets may be saved as, and broken files refused in one line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "platform/bmp_header.h"
#include "platform/stb_bitmap.h"
#include "test_support.h"

namespace pomute {
namespace {

// A BMP of `bits` per pixel (1, 4, 8, 24 or 32, uncompressed), bottom-up or
// top-down; `value(x, y)` gives a palette index for up to 8 bits and
// 0x00RRGGBB for 24 and 32.
std::string MakeBmp(int w, int h, int bits, bool topDown, const std::function<uint32_t(int, int)>& value) {
  const int colours = bits <= 8 ? 1 << bits : 0;
  // Rows are padded to a multiple of four bytes: 13 pixels of 24 bits take 39 bytes and are stored
  // in 40.
  const int stride = (w * bits + 31) / 32 * 4;
  // The two headers take 14 + 40 = 54 bytes and each palette entry four, so 8-bit pixels start at
  // 1078.
  const uint32_t offset = 54 + 4 * colours;
  std::string b = "BM";
  auto u16 = [&](uint32_t v) { b.push_back(char(v & 255)); b.push_back(char((v >> 8) & 255)); };
  auto u32 = [&](uint32_t v) { u16(v & 0xFFFF); u16(v >> 16); };
  u32(offset + static_cast<uint32_t>(stride * h)); u32(0); u32(offset);
  // A negative height is how a BMP says that its rows run from the top down.
  u32(40); u32(static_cast<uint32_t>(w)); u32(static_cast<uint32_t>(topDown ? -h : h));
  u16(1); u16(static_cast<uint32_t>(bits)); u32(0); u32(static_cast<uint32_t>(stride * h));
  u32(2835); u32(2835); u32(static_cast<uint32_t>(colours)); u32(0);
  // Green is 255 - i, so no two entries share a colour and a wrongly read index always shows as a
  // wrong pixel.
  for (int i = 0; i < colours; ++i) u32(static_cast<uint32_t>((i * 77) & 255) | static_cast<uint32_t>((255 - i) << 8) | static_cast<uint32_t>(i * 13 % 256) << 16);
  for (int row = 0; row < h; ++row) {
    // Bottom-up files store the lowest row first: with h = 7, the first row written is y = 6.
    const int y = topDown ? row : h - 1 - row;
    std::string line(static_cast<size_t>(stride), '\0');
    for (int x = 0; x < w; ++x) {
      const uint32_t v = value(x, y);
      if (bits < 8) {
        const int bit = x * bits;
        // The leftmost pixel sits in the highest bits. At 4 bits, x = 0 is shifted by 4 and x = 1
        // by 0, and the OR keeps the neighbour already in that byte.
        line[static_cast<size_t>(bit / 8)] |= char(v << (8 - bits - bit % 8));
      } else {
        // Low byte first turns 0x00RRGGBB into blue, green, red, and a fourth byte at 32 bits.
        for (int k = 0; k < bits / 8; ++k) line[static_cast<size_t>(x * bits / 8 + k)] = char(v >> (8 * k));
      }
    }
    b += line;
  }
  return b;
}

// The colour MakeBmp gives palette entry i.
Pixel PaletteColour(uint32_t i) {
  return Rgb(static_cast<int>(i * 13 % 256), static_cast<int>(255 - i), static_cast<int>((i * 77) & 255));
}

TEST(StbBitmap, PalettedAndTrueColourPicturesDecodeToTheirPixels) {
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
    auto value = [&](int x, int y) { return pattern(x, y) & c.mask; };
    Surface out;
    std::string error;
    ASSERT_TRUE(DecodeBmpWithStb(MakeBmp(13, 7, c.bits, c.topDown, value), out, error)) << what << ": " << error;
    ASSERT_EQ(out.Width(), 13) << what;
    ASSERT_EQ(out.Height(), 7) << what;
    int differing = 0;
    std::string first;
    for (int y = 0; y < 7; ++y) {
      for (int x = 0; x < 13; ++x) {
        const Pixel want = c.bits <= 8 ? PaletteColour(value(x, y)) : value(x, y);
        if (out.At(x, y) == want) continue;
        if (differing++ == 0) first = std::to_string(x) + "," + std::to_string(y);
      }
    }
    EXPECT_EQ(differing, 0) << what << ": pixels differ, first at " << first;
  }
}

// The sheets' own kind takes a way of its own to its pixels: every shipped
// sheet must come out as stb alone decodes it.
TEST(StbBitmap, ShippedSheetsDecodeAsStbAloneDecodesThem) {
  int sheets = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(std::filesystem::path(POMUTE_DATA_DIR))) {
    if (entry.path().extension() != ".bmp") continue;
    ++sheets;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Surface quick;
    Surface stb;
    std::string error;
    ASSERT_TRUE(DecodeBmpWithStb(bytes, quick, error)) << entry.path() << ": " << error;
    ASSERT_TRUE(DecodeBmpThroughStb(bytes, stb, error)) << entry.path() << ": " << error;
    ASSERT_EQ(quick.Width(), stb.Width()) << entry.path();
    ASSERT_EQ(quick.Height(), stb.Height()) << entry.path();
    EXPECT_TRUE(quick.Pixels() == stb.Pixels()) << entry.path();
  }
  EXPECT_GT(sheets, 0);
}

TEST(StbBitmap, BrokenFilesAreRefusedInOneLine) {
  const std::string good = MakeBmp(4, 4, 24, false, [](int, int) { return 0x123456u; });
  std::string notBmp = good;
  notBmp[0] = 'P';
  std::string hugeClaim = good;
  hugeClaim[18 + 2] = 1;  // width 65540
  std::string runLength = MakeBmp(4, 4, 8, false, [](int, int) { return 3u; });
  runLength[30] = 1;  // RLE8, which the decoder does not read
  const struct {
    const char* Name;
    std::string Bytes;
    bool ByTheHeader;  // refused by the header check, before decoding
  } cases[] = {
      {"cut short", good.substr(0, good.size() - 5), true},
      {"not BM", notBmp, true},
      {"huge", hugeClaim, true},
      {"empty", "", true},
      {"header only", good.substr(0, 30), true},
      {"run-length coded", runLength, false},
  };
  for (const auto& c : cases) {
    Surface out;
    std::string error;
    EXPECT_FALSE(DecodeBmpWithStb(c.Bytes, out, error)) << c.Name;
    EXPECT_FALSE(error.empty()) << c.Name;
    EXPECT_EQ(error.find('\n'), std::string::npos) << c.Name << ": " << error;
    const std::string header =
        CheckBmpHeader(reinterpret_cast<const unsigned char*>(c.Bytes.data()), c.Bytes.size());
    if (c.ByTheHeader) {
      EXPECT_EQ(error, header) << c.Name;
    }
  }
}

}  // namespace
}  // namespace pomute

// Bitmaps a hostile or unlucky user could put in place of a sheet: each is
// refused quickly with one line naming the file, before any pixel memory
// is taken.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "bounded_run.h"
#include "platform/bmp_header.h"
#include "shell/frame_loop.h"
#include "test_support.h"

namespace pomute {
namespace {

// A 54-byte BMP header with these fields, followed by `pixelBytes` zeros.
std::string BmpBytes(int32_t width, int32_t height, uint16_t bits, size_t pixelBytes,
                     uint32_t compression = 0, uint32_t headerSize = 40) {
  std::string b = "BM";
  // Low byte first, as BMP fields are stored. The masks make negative sizes work too: -64 arrives
  // as 0xFFFFFFC0 and goes out as C0 FF FF FF.
  auto u16 = [&](uint32_t v) { b.push_back(char(v & 255)); b.push_back(char((v >> 8) & 255)); };
  auto u32 = [&](uint32_t v) { u16(v & 0xFFFF); u16(v >> 16); };
  // The size field follows pixelBytes, so it agrees with the real length even when the pixels are
  // too few for the claimed picture. The pixel offset is 54: 14 bytes of file header and 40 of
  // picture header.
  u32(static_cast<uint32_t>(54 + pixelBytes)); u32(0); u32(54);
  // A headerSize other than 40 changes only this field; 40 bytes are still written, so the offset
  // of 54 stays true.
  u32(headerSize); u32(static_cast<uint32_t>(width)); u32(static_cast<uint32_t>(height));
  u16(1); u16(bits); u32(compression); u32(0); u32(2835); u32(2835); u32(0); u32(0);
  return b + std::string(pixelBytes, '\0');
}

TEST(BitmapFile, HostileFilesAreRefusedAtOnceWithOneLineNamingThem) {
  testing::ScratchDir scratch;
  const std::filesystem::path target = "ビットマップ/ボール.bmp";
  // Each expected text is a fragment of the error. For the file cut short, a row of 64 pixels at
  // 24 bits takes 192 bytes, so 16 rows and the 54-byte header need 3126, while the file holds 54
  // + 100 = 154.
  const struct {
    const char* name;
    std::function<void(const std::filesystem::path&)> plant;
    const char* expected;
  } cases[] = {
      {"a tiny file claiming 32767 x 32767 pixels",
       [](auto& p) { testing::WriteFile(p, BmpBytes(32767, 32767, 24, 0)); },
       "ボール.bmp: cannot read the bitmap: claims 32767 x 32767 pixels, more than a sheet may have"},
      {"1 x 2,000,000,000 pixels",
       [](auto& p) { testing::WriteFile(p, BmpBytes(1, 2000000000, 24, 0)); },
       "claims 1 x 2000000000 pixels"},
      {"the most negative height",
       [](auto& p) { testing::WriteFile(p, BmpBytes(64, INT32_MIN, 24, 0)); },
       "claims 64 x -2147483648 pixels"},
      {"a negative width",
       [](auto& p) { testing::WriteFile(p, BmpBytes(-64, 16, 24, 64 * 16 * 3)); },
       "claims -64 x 16 pixels, which is no picture"},
      {"a sane size whose pixels are cut short",
       [](auto& p) { testing::WriteFile(p, BmpBytes(64, 16, 24, 100)); },
       "is cut short: 154 bytes, but 64 x 16 pixels at 24 bits need 3126"},
      {"an unknown picture header",
       [](auto& p) { testing::WriteFile(p, BmpBytes(64, 16, 24, 64 * 16 * 3, 0, 7)); },
       "has a picture header of 7 bytes"},
      {"a few bytes", [](auto& p) { testing::WriteFile(p, "BM\x01\x02"); },
       "is 4 bytes long, too short for a bitmap's header"},
      {"pixels said to start past the end",
       [](auto& p) {
         std::string b = BmpBytes(1, 1, 24, 4);
         // Byte 10 is the low byte of the pixel offset, turning 54 into 255. The 4 pixel bytes are
         // one full padded row, so the offset is the only thing wrong with this file.
         b[10] = char(0xFF);
         testing::WriteFile(p, b);
       },
       "says its pixels start at byte 255, outside the 58-byte file"},
      {"a folder", [](auto& p) { std::filesystem::create_directories(p); },
       "ボール.bmp: is a folder, not a file"},
      {"a named pipe", [](auto& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
       "ボール.bmp: is a named pipe (FIFO), not a file"},
      {"a link to /dev/zero", [](auto& p) { std::filesystem::create_symlink("/dev/zero", p); },
       "ボール.bmp: is a device, not a file"},
      {"a loop of links",
       [](auto& p) {
         // Both targets are bare names, resolved from the link's own folder. The first link may be
         // made before its target exists.
         std::filesystem::create_symlink(p.filename().string() + ".2", p);
         std::filesystem::create_symlink(p.filename(), p.string() + ".2");
       },
       "ボール.bmp: is a loop of links, not a file"},
      {"a link to nothing", [](auto& p) { std::filesystem::create_symlink("gone.bmp", p); },
       "ボール.bmp: file not found (the link there leads nowhere)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::ScratchDir dir;
    testing::MakeDataFolder(dir.Path());
    // The name must be free, since a link or a pipe cannot be made over an existing file.
    std::filesystem::remove(dir.Path() / target);
    // A failed ASSERT in a plant leaves only that lambda; the case still goes on to start-up.
    c.plant(dir.Path() / target);
    // The time limit matters for the pipe and /dev/zero: opening a pipe to read can wait forever
    // for a writer, and the device never ends.
    const auto run = testing::RunBounded([&] {
      testing::FakePlatform machine;
      auto game = std::make_unique<Game>(machine, dir.Path());
      std::string error;
      // A start-up that succeeds yields "started", which matches no expected fragment, so a file
      // let through fails the case.
      return StartUp(*game, 1, error) ? std::string("started") : error;
    });
    if (!run.Finished) {
      ADD_FAILURE() << "start-up did not end within the time limit";
      // Without a finished run there is no message to compare; the remaining cases still run.
      continue;
    }
    EXPECT_NE(run.Result.find(c.expected), std::string::npos) << run.Result;
    EXPECT_EQ(run.Result.find('\n'), std::string::npos) << run.Result;
  }
}

TEST(BitmapFile, TheHeaderCheckAcceptsWhatTheGameWrites) {
  testing::ScratchDir dir;
  const struct {
    std::string bytes;
    // Height is the expected size without its sign, which moves to topDown: -2 gives 2 and true.
    // In the 1-bit case, 9 pixels need 2 bytes, padded to 4 a row.
    int64_t width, height;
    bool topDown;
  } cases[] = {
      {BmpBytes(64, 16, 24, 64 * 16 * 3), 64, 16, false},
      {BmpBytes(3, -2, 24, 2 * 12), 3, 2, true},  // rows padded to 12 bytes
      {BmpBytes(9, 2, 1, 2 * 4), 9, 2, false},
      // Run-length packed pixels have no size known beforehand.
      {BmpBytes(64, 16, 8, 2, 1), 64, 16, false},
  };
  for (const auto& c : cases) {
    BmpHeader header;
    const auto* bytes = reinterpret_cast<const unsigned char*>(c.bytes.data());
    // An empty string means accepted. The length is passed separately because the bytes contain
    // zeros.
    EXPECT_EQ(CheckBmpHeader(bytes, c.bytes.size(), &header), "");
    EXPECT_EQ(header.Width, c.width);
    EXPECT_EQ(header.Height, c.height);
    EXPECT_EQ(header.TopDown, c.topDown);
    testing::WriteFile(dir.Path() / "a.bmp", c.bytes);
    // The same bytes must also pass when read from disk.
    EXPECT_EQ(CheckBmpFile(dir.Path() / "a.bmp"), "");
  }
  for (const auto& entry : std::filesystem::recursive_directory_iterator(POMUTE_DATA_DIR "/ビットマップ")) {
    // Skipping a folder does not stop the iterator from descending into it. Anything else found
    // there must pass as a bitmap, so a stray file of another type would fail the test.
    if (entry.is_directory()) continue;  // the English set
    EXPECT_EQ(CheckBmpFile(entry.path()), "") << entry.path();
  }
}

}  // namespace
}  // namespace pomute

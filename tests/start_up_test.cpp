/*
 * Checks that start-up turns a data folder into a game standing on the title, and that bad data
 * stops it with a message. Most tests share a fixture that fills a scratch folder; each then
 * damages or replaces files as needed, calls StartUp and reads the game's state or the error text.
 * The last test starts from the shipped data instead and goes one frame further, to the drawn
 * picture.
 */
#include <gtest/gtest.h>

#include "shell/frame_loop.h"
#include "test_support.h"

namespace pomute {
namespace {

// The members' order matters: the game is built from the machine and the folder's path, so both
// must be declared before it and outlive it. The data files are written in the constructor's body,
// after the game exists but before a test calls StartUp.
struct StartUpFixture : ::testing::Test {
  testing::FakePlatform machine;
  testing::ScratchDir dir;
  std::unique_ptr<Game> game = std::make_unique<Game>(machine, dir.Path());
  std::string error;

  StartUpFixture() { testing::MakeDataFolder(dir.Path()); }
};

TEST_F(StartUpFixture, LeavesTheGameOnTheTitleWithTwoLivesAndEverythingElseZero) {
  ASSERT_TRUE(StartUp(*game, 5, error)) << error;
  const GameState& s = game->State;
  EXPECT_EQ(s.GameMode, ModeTitle);
  EXPECT_EQ(s.Player.Lives, 2);
  EXPECT_EQ(s.StageNo, 0);
  EXPECT_EQ(s.Player.Score, 0);
  EXPECT_EQ(s.TitleReady, 0);
  EXPECT_EQ(s.BestStages + s.BestCount + s.BestHidden + s.BestExtra + s.BestHybrid, 0);
  EXPECT_FALSE(game->Picture.PanelVisible);
  // Entries from high stage numbers show that loading got well past the start of each stage table.
  EXPECT_EQ(s.Stages[21].Kind[StageGrid::Index(2, 0)], 2);
  EXPECT_EQ(s.HybridStages[21].Top[StageGrid::Index(31, 0)], 496);
  EXPECT_EQ(s.ExtraStages[8].Kind[StageGrid::Index(2, 7)], 2);
  EXPECT_EQ(game->Sheets.Pictitlebmp.Width(), 768);
}

TEST_F(StartUpFixture, IsReproducibleForAGivenSeed) {
  ASSERT_TRUE(StartUp(*game, 1234, error)) << error;
  // The first draw after start-up is compared, so both games must have used the generator equally
  // often while starting.
  const double first = game->State.Random.Next();
  auto other = std::make_unique<Game>(machine, dir.Path());
  ASSERT_TRUE(StartUp(*other, 1234, error)) << error;
  EXPECT_EQ(other->State.Random.Next(), first);
  EXPECT_GE(first, 0.0);
  EXPECT_LT(first, 1.0);
}

TEST_F(StartUpFixture, StopsAtTheFirstBadFileWithOneLineNamingIt) {
  const struct {
    const char* file;
    std::string bytes;  // empty: remove the file
    const char* expected;
  } cases[] = {
      {"ビットマップ/選手.bmp", "", "選手.bmp: bitmap not found"},
      {"ビットマップ/ボール_mask.bmp", "BM this is no bitmap", "ボール_mask.bmp: cannot read the bitmap"},
      {"データ/エキストラブロックデータ.txt", "", "エキストラブロックデータ.txt: file not found"},
      {"データ/ハイブリッドブロックデータ.txt", "1,2,3", "ends after 3 values"},
  };
  for (const auto& c : cases) {
    // A folder of its own for each case, so that the file damaged by one case cannot cause the
    // next one's failure.
    testing::ScratchDir fresh;
    testing::MakeDataFolder(fresh.Path());
    if (c.bytes.empty()) {
      std::filesystem::remove(fresh.Path() / c.file);
    } else {
      testing::WriteFile(fresh.Path() / c.file, c.bytes);
    }
    Game broken(machine, fresh.Path());
    EXPECT_FALSE(StartUp(broken, 1, error)) << c.file;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}

// The five pictures that carry words come from the set of the game's
// language, the others from the one folder both share.
TEST_F(StartUpFixture, LoadsThePicturesWithWordsFromTheSetOfItsLanguage) {
  const struct {
    const char* removed;
    Language failing;
  } cases[] = {
      {"ビットマップ/タイトル.bmp", Language::Japanese},
      {"ビットマップ/英語/タイトル.bmp", Language::English},
      {"ビットマップ/英語/数字等_mask.bmp", Language::English},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.removed);
    testing::ScratchDir fresh;
    testing::MakeDataFolder(fresh.Path());
    std::filesystem::remove(fresh.Path() / c.removed);
    // Both languages start from the same damaged folder: only the one whose set lost the picture
    // may fail.
    for (const Language words : {Language::Japanese, Language::English}) {
      Game started(machine, fresh.Path());
      started.Words = words;
      const bool ok = StartUp(started, 1, error);
      EXPECT_EQ(ok, words != c.failing);
      if (ok) {
        EXPECT_EQ(started.Picture.Words, words) << "the paused marker speaks the same language";
      } else {
        // Cutting off the bitmap folder's prefix leaves the English set's own folder in the
        // expected text, which tells its title picture from the Japanese one.
        EXPECT_NE(error.find(std::string(c.removed).substr(std::string("ビットマップ/").size()) + ": bitmap not found"),
                  std::string::npos)
            << error;
      }
    }
  }
}

TEST_F(StartUpFixture, RefusesABitmapSmallerThanTheGameNeeds) {
  // The height is enough, so the width alone, 2000 against 2672, causes the refusal.
  testing::WriteBmp(dir.Path() / "ビットマップ/数字等.bmp", Surface(2000, 32));
  EXPECT_FALSE(StartUp(*game, 1, error));
  EXPECT_NE(error.find("数字等.bmp: the bitmap is 2000 x 32 pixels but must be at least 2672 x 32"),
            std::string::npos)
      << error;
}

TEST_F(StartUpFixture, ReadsPaletteBitmapsAsWell) {
  // An 8-bit palette bitmap of 2 x 1: palette entry 1 is pure red.
  std::string b = "BM";
  // Bitmap numbers are little-endian: the low byte goes first, and in u32 the low half.
  auto u16 = [&](uint32_t v) { b.push_back(char(v & 255)); b.push_back(char(v >> 8)); };
  auto u32 = [&](uint32_t v) { u16(v & 0xFFFF); u16(v >> 16); };
  // The file is 66 bytes long, and its pixels start at byte 62, after both headers and two palette
  // entries.
  u32(14 + 40 + 8 + 4); u32(0); u32(14 + 40 + 8);
  u32(40); u32(2); u32(1); u16(1); u16(8); u32(0); u32(4); u32(0); u32(0); u32(2); u32(0);
  // Palette entries are stored blue, green, red, reserved. The explicit length of 4 keeps the zero
  // bytes, at which a plain literal would end.
  b += std::string("\0\0\0\0", 4) + std::string("\0\0\xff\0", 4);
  // The row's two pixels, entries 1 and 0, are padded to four bytes as the format requires.
  b += std::string("\1\0\0\0", 4);
  testing::WriteFile(dir.Path() / "tiny.bmp", b);
  Surface out;
  ASSERT_TRUE(machine.LoadBitmap(dir.Path() / "tiny.bmp", out, error)) << error;
  EXPECT_EQ(out.Width(), 2);
  EXPECT_EQ(out.At(0, 0), Rgb(255, 0, 0));
  EXPECT_EQ(out.At(1, 0), Black);
}

}  // namespace
}  // namespace pomute

namespace pomute {
namespace {

TEST(ShippedData, StartsTheGameAndShowsTheTitle) {
  testing::FakePlatform machine;
  auto game = std::make_unique<Game>(machine, POMUTE_DATA_DIR);
  std::string error;
  ASSERT_TRUE(StartUp(*game, 1, error)) << error;
  ASSERT_TRUE(RunFrame(*game));
  // Away from the cursor the picture is the title bitmap as it stands.
  EXPECT_EQ(game->Picture.BackBuffer.At(400, 300), game->Sheets.Pictitlebmp.At(400, 300));
  EXPECT_EQ(game->Picture.BackBuffer.At(767, 0), game->Sheets.Pictitlebmp.At(767, 0));
}

}  // namespace
}  // namespace pomute

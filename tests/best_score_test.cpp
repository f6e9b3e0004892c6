#include <gtest/gtest.h>

#include <sys/stat.h>

#include "shell/best_score.h"
#include "test_support.h"

namespace pomute {
namespace {

TEST(BestScoreFile, IsTheDigitsFollowedByCarriageReturnAndLineFeed) {
  EXPECT_EQ(BestScoreText(57), std::string("57\r\n"));
  EXPECT_EQ(BestScoreText(0), std::string("0\r\n"));
  EXPECT_EQ(BestScoreText(-12), std::string("-12\r\n"));
}

TEST(ReadBestScore, ReadsTheFirstNumberAndNeverFailsOnABadFile) {
  struct Case {
    const char* bytes;
    int16_t expected;
  };
  const Case cases[] = {
      {"57\r\n", 57},
      {"  \r\n 123\r\n", 123},
      {"-40\r\n", -40},
      {"12 34\r\n", 12},
      {"88abc", 88},
      {"", 0},
      {"\r\n", 0},
      {"abc", 0},
      {"-", 0},
      {"40000\r\n", 32767},
      {"-40000\r\n", -32768},
      {"99999999999999999999999\r\n", 32767},
  };
  testing::ScratchDir dir;
  for (const auto& c : cases) {
    testing::WriteFile(dir.Path() / "best.txt", c.bytes);
    EXPECT_EQ(ReadBestScore(dir.Path() / "best.txt"), c.expected) << '"' << c.bytes << '"';
  }
  EXPECT_EQ(ReadBestScore(dir.Path() / "missing.txt"), 0);
  EXPECT_EQ(ReadBestScore(dir.Path() / "no_folder" / "best.txt"), 0);
  EXPECT_EQ(ReadBestScore(dir.Path()), 0) << "a folder instead of a file";
}

struct SaveFixture : ::testing::Test {
  testing::ScratchDir dir;
  GameState s;
  std::filesystem::path File() const { return dir.Path() / "user_data" / "打点王.txt"; }
};

TEST_F(SaveFixture, WritesOnlyAScoreThatBeatsTheBestHeld) {
  s.GameMode = ModeStages;
  s.BestStages = 5;
  s.Player.Score = 5;
  EXPECT_TRUE(SaveBestScore(s, dir.Path()));
  EXPECT_FALSE(std::filesystem::exists(File())) << "an equal score is not written";

  s.Player.Score = 6;
  EXPECT_TRUE(SaveBestScore(s, dir.Path()));
  EXPECT_EQ(testing::ReadFile(File()), "6\r\n");
  EXPECT_EQ(s.BestStages, 5) << "the best in memory changes only when the title reads it";
}

TEST_F(SaveFixture, ComparesWithTheBestReadEvenIfTheFileChangedSince) {
  s.GameMode = ModeStages;
  s.BestStages = 0;
  testing::WriteFile(File(), "900\r\n");
  s.Player.Score = 1;
  EXPECT_TRUE(SaveBestScore(s, dir.Path()));
  EXPECT_EQ(testing::ReadFile(File()), "1\r\n");
}

TEST_F(SaveFixture, EachModeWritesItsOwnFileAndModesWithoutABestWriteNothing) {
  const std::pair<int16_t, const char*> modes[] = {
      {ModeStages, "打点王.txt"},           {ModeBlockCount, "ブロック数.txt"},
      {ModeHidden, "ポムテ打点王.txt"},     {ModeExtra, "エキストラ打点王.txt"},
      {ModeHybrid, "ハイブリッド打点王.txt"},
  };
  int score = 10;
  for (const auto& [mode, name] : modes) {
    s.GameMode = mode;
    s.Player.Score = ++score;
    EXPECT_TRUE(SaveBestScore(s, dir.Path()));
    EXPECT_EQ(testing::ReadFile(dir.Path() / "user_data" / name), std::to_string(score) + "\r\n");
  }
  for (int16_t mode : {ModeTitle, ModeBaseball, ModeScroller}) {
    testing::ScratchDir other;
    s.GameMode = mode;
    EXPECT_TRUE(SaveBestScore(s, other.Path()));
    EXPECT_FALSE(std::filesystem::exists(other.Path() / "user_data"));
  }
}

TEST_F(SaveFixture, LeavesNoTemporaryFileBehind) {
  s.GameMode = ModeExtra;
  s.Player.Score = 3;
  testing::WriteFile(dir.Path() / "user_data" / "エキストラ打点王.txt", "1\r\n");
  ASSERT_TRUE(SaveBestScore(s, dir.Path()));
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path() / "user_data")) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 1);
}

TEST_F(SaveFixture, AFailedSaveKeepsTheOldFileAndReportsIt) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  s.GameMode = ModeStages;
  s.Player.Score = 9;
  testing::WriteFile(File(), "4\r\n");
  ::chmod((dir.Path() / "user_data").c_str(), 0555);
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(SaveBestScore(s, dir.Path()));
  const std::string said = ::testing::internal::GetCapturedStderr();
  ::chmod((dir.Path() / "user_data").c_str(), 0755);
  EXPECT_NE(said.find("best score"), std::string::npos) << said;
  EXPECT_EQ(testing::ReadFile(File()), "4\r\n");
}

TEST_F(SaveFixture, AFolderInTheWayIsReportedNotFatal) {
  // "user_data" is a plain file, so the folder cannot be made.
  testing::WriteFile(dir.Path() / "user_data", "not a folder");
  s.GameMode = ModeStages;
  s.Player.Score = 9;
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(SaveBestScore(s, dir.Path()));
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("user_data"), std::string::npos) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

}  // namespace
}  // namespace pomute

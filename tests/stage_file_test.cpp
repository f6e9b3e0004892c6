#include <gtest/gtest.h>

#include "engine/stage_file.h"
#include "test_support.h"

namespace pomute {
namespace {

using testing::ScratchDir;
using testing::WriteFile;

struct StageFileFixture : ::testing::Test {
  ScratchDir dir;
  std::array<StageGrid, 2> set{};
  std::string error;

  bool Load(const std::string& text, int boards = 2) {
    WriteFile(dir.Path() / "stages.txt", text);
    return LoadStageFile(dir.Path() / "stages.txt", set.data(), boards, error);
  }
};

// Board b's kind at (r, c), distinct for every cell.
int KindOf(int b, int r, int c) { return (b * 7 + r * 3 + c) % 22; }

TEST_F(StageFileFixture, ReadsBoardsRowByRowAndColumnByColumn) {
  ASSERT_TRUE(Load(testing::StageFileText(2, KindOf))) << error;
  for (int b = 0; b < 2; ++b)
    for (int r = 0; r < 32; ++r)
      for (int c = 0; c < 8; ++c) {
        const int i = StageGrid::Index(r, c);
        ASSERT_EQ(set[b].Kind[i], KindOf(b, r, c)) << b << " " << r << " " << c;
        ASSERT_EQ(set[b].Top[i], 16 * r);
        ASSERT_EQ(set[b].Bottom[i], 0);
        ASSERT_EQ(set[b].Breaking[i], 0);
      }
}

TEST_F(StageFileFixture, AnyMixOfSeparatorsGivesTheSameBoards) {
  std::string oneLine, spaced;
  for (int b = 0; b < 2; ++b)
    for (int r = 0; r < 32; ++r)
      for (int c = 0; c < 8; ++c) {
        oneLine += std::to_string(KindOf(b, r, c)) + ",";
        spaced += "  " + std::to_string(KindOf(b, r, c)) + ((c % 3 == 0) ? "\n\n" : " ,\t");
      }
  ASSERT_TRUE(Load(testing::StageFileText(2, KindOf))) << error;
  const auto byRows = set;
  ASSERT_TRUE(Load(oneLine)) << error;
  EXPECT_EQ(set[1].Kind, byRows[1].Kind);
  ASSERT_TRUE(Load(spaced)) << error;
  EXPECT_EQ(set[0].Kind, byRows[0].Kind);
  EXPECT_EQ(set[1].Kind, byRows[1].Kind);
}

TEST_F(StageFileFixture, IgnoresWhateverFollowsTheLastBoardNeeded) {
  ASSERT_TRUE(Load(testing::StageFileText(2, KindOf) + "this is not read, 99999\n", 2)) << error;
  ASSERT_TRUE(Load(testing::StageFileText(3, KindOf), 2)) << error;
}

TEST_F(StageFileFixture, KeepsKindsOutsideTheTableAsRead) {
  ASSERT_TRUE(Load(testing::StageFileText(2, [](int, int r, int c) {
    return r == 0 && c == 0 ? -5 : (r == 31 && c == 7 ? 300 : 0);
  }))) << error;
  EXPECT_EQ(set[0].Kind[0], -5);
  EXPECT_EQ(set[0].Kind[255], 300);
}

TEST_F(StageFileFixture, RefusesABadFileWithOneLineNamingTheFileAndThePlace) {
  const std::string good = testing::StageFileText(2, KindOf);
  // Value 9 stands on line 2 of the good text (eight values per line).
  std::string notNumber = good;
  notNumber.replace(notNumber.find("\r\n") + 2, 1, "x");
  std::string tooBig = good;
  tooBig.replace(tooBig.find("\r\n") + 2, 1, "40000");
  std::string real = good;
  real.replace(real.find("\r\n") + 2, 1, "1.5");
  const struct {
    std::string text;
    const char* expected;
  } cases[] = {
      {testing::StageFileText(1, KindOf), "ends after 256 values (line 34), but 2 boards need 512"},
      {"", "ends after 0 values"},
      {notNumber, "value 9 (line 2): 'x"},
      {tooBig, "value 9 (line 2): '40000' lies outside -32768..32767"},
      {real, "value 9 (line 2): '1.5' is not a decimal integer"},
  };
  for (const auto& c : cases) {
    set = {};
    EXPECT_FALSE(Load(c.text));
    EXPECT_NE(error.find("stages.txt"), std::string::npos) << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
    EXPECT_EQ(set[0].Kind[0], 0) << "nothing half-loaded";
  }
  EXPECT_FALSE(LoadStageFile(dir.Path() / "missing.txt", set.data(), 1, error));
  EXPECT_NE(error.find("missing.txt: file not found"), std::string::npos) << error;
}

TEST(CopyStage, CopiesTheWholeBoardAndLeavesTheStoredOneAlone) {
  GameState s;
  s.Stages[3].Kind[StageGrid::Index(31, 7)] = 2;
  s.Stages[3].Top[StageGrid::Index(31, 7)] = 496;
  s.Grid.Breaking[5] = 4;
  CopyStage(s, s.Stages.data(), 3);
  EXPECT_EQ(s.Grid.Breaking[5], 0) << "breaking blocks do not survive a copy";
  EXPECT_EQ(s.Grid.Bottom[255], 0);
  ComputeBlockEdges(s);
  EXPECT_EQ(s.Grid.Kind[255], 2);
  EXPECT_EQ(s.Grid.Top[255], 496);
  EXPECT_EQ(s.Grid.Bottom[255], 512);
  s.Grid.Kind[255] = 0;
  EXPECT_EQ(s.Stages[3].Kind[255], 2);
  EXPECT_EQ(s.Stages[3].Bottom[255], 0);
}

}  // namespace
}  // namespace pomute

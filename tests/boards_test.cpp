// The shipped stage files: their shape, and every board held to the rules
// that make it playable.
#include <gtest/gtest.h>

#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "board_rules.h"
#include "engine/stage_file.h"
#include "shell/number_reader.h"

namespace pomute {
namespace {

using testing::FirstBatterRow;
using testing::KindAt;

const std::filesystem::path DataDir = POMUTE_DATA_DIR;

struct StageSet {
  const char* File;
  int Boards;
  int Played;  // boards 0 .. Played-1 are played in order
  bool Hybrid;
};

const StageSet Normal{"データ/ブロックデータ.txt", 22, 21, false};
const StageSet Extra{"データ/エキストラブロックデータ.txt", 9, 9, false};
const StageSet Hybrid{"データ/ハイブリッドブロックデータ.txt", 22, 11, true};
const StageSet AllSets[] = {Normal, Extra, Hybrid};

std::vector<StageGrid> LoadSet(const StageSet& set) {
  std::vector<StageGrid> boards(set.Boards);
  std::string error;
  EXPECT_TRUE(LoadStageFile(DataDir / set.File, boards.data(), set.Boards, error)) << error;
  return boards;
}

TEST(BoardFiles, HoldExactlyTheirBoardsOfKindsTheGameKnows) {
  for (const StageSet& set : AllSets) {
    SCOPED_TRACE(set.File);
    NumberReader reader;
    std::string error;
    ASSERT_TRUE(reader.Open(DataDir / set.File, error)) << error;
    int count = 0;
    while (auto token = reader.Next()) {
      int16_t kind = 0;
      ASSERT_TRUE(ParseInt16(token->Text, kind, error)) << "line " << token->Line << ": " << error;
      EXPECT_GE(kind, 0) << "line " << token->Line;
      EXPECT_LE(kind, 21) << "line " << token->Line;
      ++count;
    }
    EXPECT_EQ(count, 256 * set.Boards);
  }
}

// Every board, played or spare, by set and number.
struct BoardCase {
  StageSet Set;
  int Number;
};

std::vector<BoardCase> AllBoards() {
  std::vector<BoardCase> cases;
  for (const StageSet& set : AllSets)
    for (int n = 0; n < set.Boards; ++n) cases.push_back({set, n});
  return cases;
}

std::string BoardName(const BoardCase& c) {
  const char* set = c.Set.Hybrid ? "Hybrid" : c.Set.Boards == 9 ? "Extra" : "Normal";
  return std::string(set) + std::to_string(c.Number) + (c.Number < c.Set.Played ? "" : "Spare");
}
std::string CaseName(const ::testing::TestParamInfo<BoardCase>& info) { return BoardName(info.param); }
void PrintTo(const BoardCase& c, std::ostream* os) { *os << BoardName(c); }

class BoardRules : public ::testing::TestWithParam<BoardCase> {
 protected:
  void SetUp() override {
    const auto boards = LoadSet(GetParam().Set);
    ASSERT_FALSE(::testing::Test::HasFailure());
    board = boards[GetParam().Number];
  }
  bool hybrid() const { return GetParam().Set.Hybrid; }
  StageGrid board;
};

// Spare boards are held to the same rules, so any of them can be put into
// play as it stands.
TEST_P(BoardRules, HasABlockThatMustGo) {
  int mustGo = 0;
  for (int16_t k : board.Kind) mustGo += testing::MustGo(k, hybrid());
  EXPECT_GT(mustGo, 0);
}

TEST_P(BoardRules, LeavesTheBatterRowsEmpty) {
  for (int r = FirstBatterRow; r < StageGrid::Rows; ++r)
    for (int c = 0; c < StageGrid::Cols; ++c) EXPECT_EQ(KindAt(board, r, c), 0) << r << "," << c;
}

TEST_P(BoardRules, TheBallCanGetToEveryBlockThatMustGo) {
  const testing::Reach reach = testing::Reachable(board);
  for (int r = 0; r < StageGrid::Rows; ++r)
    for (int c = 0; c < StageGrid::Cols; ++c)
      if (testing::MustGo(KindAt(board, r, c), hybrid())) {
        EXPECT_TRUE(reach.At(r, c)) << "cell " << r << "," << c << " kind " << KindAt(board, r, c);
      }
}

// A play block on a normal or extra board would switch the panel to the
// hybrid layout, and a lock there could never open: those sets have none.
// On a hybrid board the ball decides the order in which the plays are hit,
// so the plays it can get to must score the highest lock's runs in any order.
TEST_P(BoardRules, PlaysAndLocksFitTheirSet) {
  int need = 0;
  for (int16_t k : board.Kind) {
    if (!hybrid()) {
      EXPECT_FALSE(testing::IsPlay(k) || testing::IsLock(k)) << "kind " << k;
    }
    if (testing::IsLock(k)) need = std::max(need, testing::RunsToOpen(k));
  }
  const testing::Reach reach = testing::Reachable(board);
  EXPECT_GE(testing::RunCounter(reach.Plays).Range().Fewest, need);
}

INSTANTIATE_TEST_SUITE_P(Shipped, BoardRules, ::testing::ValuesIn(AllBoards()), CaseName);

// A rough measure of how hard a board is: blocks that must go, walls and
// the kinds that work against the batter, and how low the board reaches.
int Hardness(const StageGrid& g) {
  int score = 0;
  int lowest = 0;
  for (int r = 0; r < StageGrid::Rows; ++r)
    for (int c = 0; c < StageGrid::Cols; ++c) {
      const int k = KindAt(g, r, c);
      if (k == 0) continue;
      lowest = std::max(lowest, r);
      if (k == 2) score += 1;
      if (k == 3) score += 2;
      if (k == 4 || k == 7 || k == 16 || k == 17) score += 3;
    }
  return score + 4 * lowest;
}

int MeanHardness(const std::vector<StageGrid>& boards, int from, int to) {
  int sum = 0;
  for (int n = from; n < to; ++n) sum += Hardness(boards[n]);
  return sum / (to - from);
}

TEST(BoardOrder, NormalStagesGrowHarderAndExtraStagesAreHarderStill) {
  const auto normal = LoadSet(Normal);
  const auto extra = LoadSet(Extra);
  const int early = MeanHardness(normal, 0, 7);
  const int middle = MeanHardness(normal, 7, 14);
  const int late = MeanHardness(normal, 14, 21);
  EXPECT_LT(early, middle);
  EXPECT_LT(middle, late);
  EXPECT_LT(late, MeanHardness(extra, 0, 9));
}

// The rules themselves, on boards made to break them.
StageGrid BoardOf(std::initializer_list<std::pair<std::pair<int, int>, int>> cells) {
  StageGrid g;
  for (const auto& [cell, kind] : cells) g.Kind[StageGrid::Index(cell.first, cell.second)] = kind;
  return g;
}

TEST(BoardRuleChecks, SteelAroundATargetKeepsTheBallOut) {
  StageGrid sealed = BoardOf({{{5, 3}, 2}});
  for (int c = 2; c <= 4; ++c) {
    sealed.Kind[StageGrid::Index(4, c)] = 3;
    sealed.Kind[StageGrid::Index(6, c)] = 3;
  }
  sealed.Kind[StageGrid::Index(5, 2)] = 3;
  sealed.Kind[StageGrid::Index(5, 4)] = 3;
  EXPECT_FALSE(testing::Reachable(sealed).At(5, 3));
  sealed.Kind[StageGrid::Index(6, 3)] = 1;  // a plain block instead of one wall
  EXPECT_TRUE(testing::Reachable(sealed).At(5, 3));
}

TEST(BoardRuleChecks, ALockOpensOnlyWhenThePlaysInReachCanScoreItsRuns) {
  // A target behind a two-run lock, under a steel lid with the lock as the
  // only door; the plays lie below.
  StageGrid g = BoardOf({{{2, 0}, 2}, {{3, 0}, 19}, {{2, 1}, 3}, {{3, 1}, 3}, {{1, 0}, 3},
                         {{10, 0}, 11}});
  EXPECT_FALSE(testing::Reachable(g).At(2, 0)) << "one home run scores one run";
  g.Kind[StageGrid::Index(10, 1)] = 11;
  EXPECT_TRUE(testing::Reachable(g).At(2, 0));
  // Plays behind the lock itself do not count towards opening it.
  StageGrid behind = BoardOf({{{2, 0}, 11}, {{3, 0}, 18}, {{2, 1}, 3}, {{3, 1}, 3}, {{1, 0}, 3}});
  EXPECT_FALSE(testing::Reachable(behind).At(3, 0));
}

TEST(BoardRuleChecks, RunsDependOnTheOrderOfThePlays) {
  const struct {
    std::vector<int> plays;
    int fewest, most;
  } cases[] = {
      {{8, 8, 8, 8}, 1, 1},         // four singles: the fourth pushes one in
      {{11}, 1, 1},                 // a home run alone
      {{8, 8, 8, 11}, 1, 4},        // grand slam last, or the homer first
      {{13, 14}, 0, 0},             // advances with nobody on do nothing
      {{8, 13}, 0, 0},              // single then advance: runner on second
      {{9, 9}, 1, 1},               // double, double: one run
      {{12, 12, 12, 12, 12}, 2, 2}, // walks force runs in from the fourth on
      {{10, 13}, 0, 1},             // triple then advance brings him home
  };
  for (const auto& c : cases) {
    const auto range = testing::RunCounter(c.plays).Range();
    EXPECT_EQ(range.Fewest, c.fewest) << ::testing::PrintToString(c.plays);
    EXPECT_EQ(range.Most, c.most) << ::testing::PrintToString(c.plays);
  }
}

}  // namespace
}  // namespace pomute

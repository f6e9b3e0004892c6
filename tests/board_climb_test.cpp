// The shipped boards climb for a person: the person-like bot, playing each
// board alone with the lives a game gives, clears the opener even as a
// beginner, the first five at skill 5, and still not the last ones. A few
// fixed seeds per case keep it short; docs/boards.md has the full figures
// (scripts/board-report.sh). The bot is deterministic for a seed, and each
// bound below lies well inside what the full measurement gives.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "autoplay/mode_table.h"
#include "autoplay/session.h"
#include "test_support.h"

namespace pomute::autoplay {
namespace {

struct ClimbCase {
  const char* Name;
  const char* Mode;
  int FirstBoard, LastBoard;
  int Skill;
  uint32_t FirstSeed, Seeds;
  int AtLeast;  // cleared plays, over every board and seed of the case
  int AtMost;
};

// Measured with 32 seeds: normal board 1 is cleared in 78 % of the plays at
// skill 1 and 94 % at skill 3, each of boards 1 to 5 in at least 94 % at
// skill 5; hybrid board 1 in 97 % at skill 3 and each of hybrid boards 1 to 5
// in at least 90 % at skill 5. Boards 17 to 21 were cleared in none of 5
// seeds each at skill 5.
const ClimbCase Cases[] = {
    {"NormalOpenerAtSkill1", "stages", 1, 1, 1, 1, 4, 2, 4},
    {"NormalOpenerAtSkill3", "stages", 1, 1, 3, 1, 3, 3, 3},
    {"FirstFiveNormalAtSkill5", "stages", 1, 5, 5, 1, 2, 9, 10},
    {"LastFiveNormalAtSkill5", "stages", 17, 21, 5, 1, 1, 0, 2},
    {"HybridOpenerAtSkill3", "hybrid", 1, 1, 3, 1, 3, 2, 3},
    {"FirstFiveHybridAtSkill5", "hybrid", 1, 5, 5, 1, 1, 4, 5},
};

void PrintTo(const ClimbCase& c, std::ostream* os) { *os << c.Name; }

class BoardClimb : public ::testing::TestWithParam<ClimbCase> {};

TEST_P(BoardClimb, ThePersonLikeBotClearsAsTheCurveAims) {
  const ClimbCase& c = GetParam();
  const auto mode = FindMode(c.Mode);
  ASSERT_TRUE(mode);
  testing::ScratchDir saves;
  RunOptions run;
  run.ProgramDir = POMUTE_DATA_DIR;
  run.SaveDir = saves.Path();
  run.Skill = c.Skill;
  int cleared = 0;
  std::ostringstream plays;
  for (int board = c.FirstBoard; board <= c.LastBoard; ++board)
    for (uint32_t seed = c.FirstSeed; seed < c.FirstSeed + c.Seeds; ++seed) {
      run.Seed = seed;
      const GameResult result = PlayBoard(*mode, board, run);
      ASSERT_EQ(result.Rows.size(), 1u) << result.Ending;
      const bool won = result.Rows[0].Cleared;
      cleared += won;
      plays << " board " << board << " seed " << seed << (won ? " cleared;" : " lost;");
    }
  EXPECT_GE(cleared, c.AtLeast) << plays.str();
  EXPECT_LE(cleared, c.AtMost) << plays.str();
}

INSTANTIATE_TEST_SUITE_P(Shipped, BoardClimb, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<ClimbCase>& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace pomute::autoplay

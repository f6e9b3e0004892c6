// The baseball game: the deal and its table, the baseball block effects,
// and the phases of a game: the start banner over a shuffling board, the
// half-inning banners and the press, the delay, the ends of the half
// innings, the inning order, the winner, extra innings and the result; and
// a game of the real program from the title to the result and back.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "end_to_end.h"
#include "engine/batter_box.h"
#include "gfx/screen.h"
#include "mode_support.h"
#include "modes/baseball_board.h"
#include "modes/baseball_mode.h"
#include "shell/arith.h"

namespace pomute {
namespace {

struct Baseball : testing::ModeFixture {
  Baseball() : ModeFixture(ModeBaseball) {}

  RunBaseballModeState& m = s.RunBaseballMode;

  // The start banner's frames: the next frame begins the first half-inning.
  void PastTheStartBanner() {
    Run(50);
    ASSERT_EQ(m.IntroOn, 0);
  }

  // Holds the bunt button under the half-inning banner until it is taken,
  // then waits out the delay with nothing held: the ball still on the bat.
  void PressAndWait() {
    ASSERT_EQ(m.HalfOn, 1);
    for (int i = 0; i < 60 && m.InPlay == 0; ++i) Run(1, {VkZ});
    ASSERT_EQ(m.InPlay, 1);
    for (int i = 0; i < 30 && m.Delay < 20; ++i) Run(1);
    ASSERT_EQ(m.Delay, 20);
  }

  // Loses the ball in this frame: the half-inning ends.
  void LoseBall() {
    Fly(264, 600, 270);
    Run(1);
  }

  // One whole half-inning from its set-up frame: the side at bat scores
  // `runs` during play and then loses the ball.
  void PlayHalf(int16_t runs) {
    Run(1);  // the set-up of the half-inning
    if (m.ResultOn == 1) return;
    PressAndWait();
    s.Teams[static_cast<size_t>(m.Half)].Runs = static_cast<int16_t>(s.Teams[m.Half].Runs + runs);
    LoseBall();
  }
};

TEST(DealtKind, FollowsTheDealTable) {
  const std::map<int, int16_t> table = {{1, 8},   {7, 8},   {8, 9},   {10, 9},  {11, 10},
                                        {12, 11}, {13, 12}, {16, 12}, {17, 13}, {20, 13},
                                        {21, 14}, {24, 14}, {25, 1},  {100, 1}};
  for (const auto& [draw, kind] : table) EXPECT_EQ(DealtKind(draw), kind) << draw;
}

TEST_F(Baseball, TheDealFillsRowsZeroToSevenOneDrawPerCellRowsOuter) {
  s.Grid.Kind[StageGrid::Index(8, 3)] = 5;
  Breaking(2, 2) = 7;
  for (auto& team : s.Teams) team = TeamScore{{0, 1, 1, 1}, 6};
  GameRandom replay;
  replay.Seed(5);
  DealHalfInningBoard(s);
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c)
      EXPECT_EQ(Kind(r, c), DealtKind(FloorToInt(100 * replay.Next() + 1))) << r << "," << c;
  EXPECT_EQ(s.Random.Draws(), 64u);
  EXPECT_EQ(Kind(8, 3), 5);  // other rows and the countdowns are left alone
  EXPECT_EQ(Breaking(2, 2), 7);
  for (const auto& team : s.Teams) {
    EXPECT_EQ(team.Bases, (std::array<int16_t, 4>{0, 0, 0, 0}));
    EXPECT_EQ(team.Runs, 6);
  }
}

TEST_F(Baseball, DealtKindsComeInTheTablesShares) {
  std::map<int16_t, int> counts;
  const int deals = 2000;
  for (int deal = 0; deal < deals; ++deal) {
    DealHalfInningBoard(s);
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 8; ++c) ++counts[Kind(r, c)];
  }
  const std::map<int16_t, double> shares = {{1, 0.76}, {8, 0.07},  {9, 0.03},  {10, 0.01},
                                            {11, 0.01}, {12, 0.04}, {13, 0.04}, {14, 0.04}};
  EXPECT_EQ(counts.size(), shares.size()) << "only the table's kinds";
  for (const auto& [kind, share] : shares)
    EXPECT_NEAR(counts[kind] / (deals * 64.0), share, 0.005) << "kind " << kind;
}

struct HitCase {
  int16_t Kind;
  int16_t Team;
  bool Breaks;
  std::array<int16_t, 4> WantBases;  // of the team at bat
  int16_t WantRuns;
  bool Redrawn;
};

class BaseballHit : public Baseball, public ::testing::WithParamInterface<HitCase> {};

TEST_P(BaseballHit, PlainBlocksBreakAndPlayBlocksMoveTheBattingSidesRunners) {
  const HitCase& c = GetParam();
  Kind(4, 2) = c.Kind;
  Fly(64 * 2 + 8, 16 * 4 + 10, 90);
  s.StepReady = 1;
  const int64_t redraws = game.Picture.PanelRedraws;
  HitBaseballBlock(game, c.Team);
  EXPECT_EQ(Breaking(4, 2), c.Breaks ? 10 : 0);
  EXPECT_EQ(Breaking(4, 3) + Breaking(5, 2), 0) << "no blast";
  EXPECT_EQ(s.Teams[c.Team].Bases, c.WantBases);
  EXPECT_EQ(s.Teams[c.Team].Runs, c.WantRuns);
  EXPECT_EQ(s.Teams[1 - c.Team].Bases, (std::array<int16_t, 4>{}));
  EXPECT_EQ(s.Teams[1 - c.Team].Runs, 0);
  EXPECT_EQ(game.Picture.PanelRedraws, redraws + (c.Redrawn ? 1 : 0));
  EXPECT_EQ(s.Ball.Rebounded, 1);  // every block turns the ball
  EXPECT_EQ(p.Score, 0);           // no count here
}

INSTANTIATE_TEST_SUITE_P(
    Table, BaseballHit,
    ::testing::Values(HitCase{1, 0, true, {0, 0, 0, 0}, 0, false},
                      HitCase{8, 0, true, {0, 1, 0, 0}, 0, true},
                      HitCase{9, 1, true, {0, 0, 1, 0}, 0, true},
                      HitCase{10, 0, true, {0, 0, 0, 1}, 0, true},
                      HitCase{11, 1, true, {0, 0, 0, 0}, 1, true},
                      HitCase{12, 0, true, {0, 1, 0, 0}, 0, true},
                      HitCase{13, 1, true, {0, 0, 0, 0}, 0, true},
                      HitCase{14, 0, true, {0, 0, 0, 0}, 0, true},
                      HitCase{3, 0, false, {0, 0, 0, 0}, 0, false},
                      HitCase{15, 1, false, {0, 0, 0, 0}, 0, false}));

TEST_F(Baseball, TheStartBannerShufflesTheBoardThenTheFirstHalfInningKeepsItsDeal) {
  s.Teams[0].Runs = 4;
  s.Teams[1].Runs = 9;
  const Pixel stale = Rgb(1, 2, 3);  // what the game before this one left on the panel
  game.Picture.Picture1.Fill(stale);
  Run(1, {VkZ});
  EXPECT_EQ(m.IntroOn, 1);
  EXPECT_EQ(s.Inning, 0);
  EXPECT_EQ(s.Teams[0].Runs + s.Teams[1].Runs, 0);
  EXPECT_TRUE(game.Picture.PanelVisible);
  EXPECT_EQ(game.Picture.PanelRedraws, 1) << "the start banner has the baseball panel under it";
  EXPECT_NE(game.Picture.Picture1.At(200, 300), stale);
  const Surface startPanel = game.Picture.Picture1;
  for (int frame = 2; frame <= 50; ++frame) {
    const StageGrid before = s.Grid;
    const uint64_t draws = s.Random.Draws();
    Run(1, {VkZ});
    EXPECT_EQ(s.Random.Draws(), draws + 64) << "a fresh deal on frame " << frame;
    EXPECT_NE(s.Grid.Kind, before.Kind);
    EXPECT_EQ(s.BallLive, 0);
  }
  EXPECT_EQ(m.IntroOn, 0);
  EXPECT_EQ(m.HalfOn, 0);

  Run(1);  // the first half-inning
  EXPECT_EQ(m.HalfOn, 1);
  EXPECT_EQ(s.Inning, 1);
  EXPECT_EQ(m.Half, 0);
  EXPECT_EQ(s.HalfDealt, 1);
  EXPECT_EQ(game.Picture.PanelRedraws, 2);
  EXPECT_TRUE(game.Picture.Picture1.Pixels() == startPanel.Pixels()) << "the first half-inning starts as the start banner showed";
  const StageGrid dealt = s.Grid;
  const uint64_t draws = s.Random.Draws();
  Run(30);
  EXPECT_EQ(s.Grid.Kind, dealt.Kind);
  EXPECT_EQ(s.Random.Draws(), draws);
}

TEST_F(Baseball, AHeldBuntStartsPlayOnTheBannersFiftiethFrameAndLaunchesAfterTheDelay) {
  PastTheStartBanner();
  Run(49, {VkZ, VkLeft});  // set-up frame and 48 more: the press is not yet taken
  EXPECT_EQ(m.HalfTicks, 49);
  EXPECT_EQ(m.InPlay, 0);
  Run(1, {VkZ, VkLeft});
  EXPECT_EQ(m.HalfOn, 0);
  EXPECT_EQ(m.InPlay, 1);
  EXPECT_EQ(m.Delay, 1);
  Run(18, {VkZ, VkLeft});  // the delay: nothing moves
  EXPECT_EQ(m.Delay, 19);
  EXPECT_EQ(p.X, 256);
  EXPECT_EQ(s.BallLive, 0);
  EXPECT_EQ(s.Ball.X, 264);
  Run(1, {VkZ, VkLeft});  // the 19th frame after the press is played
  EXPECT_EQ(m.Delay, 20);
  EXPECT_EQ(p.X, 251);
  EXPECT_EQ(s.BallLive, 1);
}

TEST_F(Baseball, BothButtonsAtOnceNeitherStartAHalfInningNorLeaveTheResult) {
  machine.Joy = JoystickReading{0, 32767, 32767, 3};
  Run(200);
  EXPECT_EQ(m.HalfOn, 1);
  EXPECT_EQ(m.InPlay, 0);
  m.HalfOn = 0;
  m.Result = 2;
  m.ResultOn = 1;
  Run(200);
  EXPECT_EQ(m.ResultOn, 1);
  EXPECT_EQ(s.GameMode, ModeBaseball);
  machine.Joy.Buttons = 1;
  Run(1);
  EXPECT_EQ(s.GameMode, ModeTitle);
}

TEST_F(Baseball, AHalfInningEndsOnALostBallOrABatterRisenAboveY396) {
  PastTheStartBanner();
  Run(1);
  PressAndWait();
  s.Teams[0].Runs = 2;
  s.Teams[0].Bases = {0, 1, 0, 1};
  Fly(100, 300, 45);  // in flight below the board
  p.Y = 396;
  UpdateBatterBox(p);
  s.RaiseBatter.RiseDivider = 0;  // no slow rise in these two frames
  Run(1);
  EXPECT_EQ(m.InPlay, 1) << "at y 396 he has not risen too far";
  p.Y = 395;
  Run(1);
  EXPECT_EQ(m.InPlay, 0);
  EXPECT_EQ(m.Delay, 0);
  EXPECT_EQ(s.HalfDealt, 0);
  EXPECT_EQ(m.Result, 0);

  Run(1);  // the bottom half: fresh board, bases cleared, runs kept
  EXPECT_EQ(m.Half, 1);
  EXPECT_EQ(m.HalfOn, 1);
  EXPECT_EQ(s.Teams[0].Runs, 2);
  EXPECT_EQ(s.Teams[0].Bases, (std::array<int16_t, 4>{}));
  EXPECT_EQ(p.Y, 456);
  EXPECT_EQ(s.BallLive, 0);
  Run(48, {VkZ});  // this banner too needs its 50 frames
  EXPECT_EQ(m.HalfTicks, 49);
  EXPECT_EQ(m.InPlay, 0);
  Run(1, {VkZ});
  EXPECT_EQ(m.InPlay, 1);
  Run(19);
  LoseBall();
  EXPECT_EQ(s.HalfDealt, 0);
  Run(1);
  EXPECT_EQ(s.Inning, 2);
  EXPECT_EQ(m.Half, 0);
}

struct GameCase {
  const char* Name;
  std::vector<int16_t> Runs;  // scored in each half-inning, top of the first on
  int16_t WantResult;
  int16_t WantInning;
  int16_t WantHalf;
  int16_t WantRuns0;
  int16_t WantRuns1;
};

class Games : public Baseball, public ::testing::WithParamInterface<GameCase> {};

TEST_P(Games, EndAsTheInningsAndRunsDecide) {
  const GameCase& c = GetParam();
  PastTheStartBanner();
  for (size_t half = 0; half < c.Runs.size() && m.Result == 0; ++half) {
    PlayHalf(c.Runs[half]);
    if (m.Result == 0) {
      EXPECT_EQ(s.Inning, static_cast<int16_t>(half / 2 + 1)) << "half " << half;
      EXPECT_EQ(m.Half, static_cast<int16_t>(half % 2)) << "half " << half;
    }
  }
  if (m.Result == 0) Run(1);  // the set-up frame after the last half played
  EXPECT_EQ(m.Result, c.WantResult);
  EXPECT_EQ(m.ResultOn, c.WantResult != 0 ? 1 : 0);
  EXPECT_EQ(m.HalfOn, c.WantResult == 0 ? 1 : 0);
  EXPECT_EQ(s.Inning, c.WantInning);
  EXPECT_EQ(m.Half, c.WantHalf);
  EXPECT_EQ(s.Teams[0].Runs, c.WantRuns0);
  EXPECT_EQ(s.Teams[1].Runs, c.WantRuns1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Games,
    ::testing::Values(
        GameCase{"ThreeTwoAfterFive", {1, 0, 0, 1, 1, 0, 0, 1, 1, 0}, 1, 5, 1, 3, 2},
        GameCase{"TeamOneAheadAfterTheTopOfTheFifth", {0, 1, 0, 0, 0, 0, 0, 0, 0}, 2, 5, 1, 0, 1},
        GameCase{"TeamOneAheadAfterFive", {1, 0, 0, 0, 0, 0, 0, 0, 0, 2}, 2, 5, 1, 1, 2},
        GameCase{"ATieGoesIntoTheSixth", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}, 1, 6, 1, 1, 0},
        GameCase{"TeamOneAheadEarlyDecidesNothingBeforeTheFifth", {0, 3}, 0, 2, 0, 0, 3}),
    [](const auto& info) { return info.param.Name; });

TEST_F(Baseball, TeamOneWinsTheMomentItLeadsInALateBottomHalfTeamZeroOnlyAtItsEnd) {
  PastTheStartBanner();
  for (int half = 0; half < 11; ++half) PlayHalf(0);  // tied into the bottom of the sixth
  Run(1);
  PressAndWait();
  ASSERT_EQ(s.Inning, 6);
  ASSERT_EQ(m.Half, 1);
  s.Teams[0].Runs = 1;  // team 0 ahead during the bottom half: play goes on
  Run(1);
  EXPECT_EQ(m.Result, 0);
  s.Teams[1].Runs = 2;  // team 1 ahead: over at once, ball still in play
  Run(1);
  EXPECT_EQ(m.Result, 2);
  EXPECT_EQ(m.ResultOn, 1);
  EXPECT_EQ(m.InPlay, 1);
  const double x = p.X;
  Run(30, {VkLeft});  // play is frozen under the result banner
  EXPECT_EQ(p.X, x);
}

TEST_F(Baseball, TheResultBannerStandsAHundredFramesThenAPressReturnsToTheTitle) {
  PastTheStartBanner();
  for (int half = 0; half < 10; ++half) PlayHalf(half == 0 ? 3 : 0);
  ASSERT_EQ(m.Result, 1);
  Run(98, {VkZ});
  EXPECT_EQ(m.ResultTicks, 99);
  EXPECT_EQ(s.GameMode, ModeBaseball);
  Run(1, {VkZ});
  EXPECT_EQ(s.GameMode, ModeTitle);
  EXPECT_EQ(s.TitleReady, 0);
  EXPECT_EQ(m.Ready, 0);
  EXPECT_EQ(m.ResultOn, 0);
  EXPECT_EQ(m.ResultTicks, 0);

  s.GameMode = ModeBaseball;  // a new game starts stopped, from 0-0
  Run(1, {VkZ});
  EXPECT_EQ(m.IntroOn, 1);
  EXPECT_EQ(m.Result, 0);
  EXPECT_EQ(s.Inning, 0);
  EXPECT_EQ(s.Teams[0].Runs, 0);
  Run(49, {VkZ});
  Run(1, {VkZ});
  EXPECT_EQ(m.HalfOn, 1);
  EXPECT_EQ(m.InPlay, 0);
  EXPECT_EQ(s.Inning, 1);
}

TEST_F(Baseball, EndlessExtraInningsAndBannersNeverPassTheirSixteenBits) {
  PastTheStartBanner();
  Run(1);
  s.Inning = INT16_MAX;
  m.Half = 1;
  m.HalfTicks = INT16_MAX - 1;
  Run(5);
  EXPECT_EQ(m.HalfTicks, INT16_MAX);
  s.HalfDealt = 0;  // the next half-inning after the 32767th inning
  Run(1);
  EXPECT_EQ(s.Inning, INT16_MAX);
  EXPECT_EQ(m.Half, 0);
  m.HalfOn = 0;
  m.Result = 1;
  m.ResultOn = 1;
  m.ResultTicks = INT16_MAX - 1;
  Run(5);
  EXPECT_EQ(m.ResultTicks, INT16_MAX);
  Run(1, {VkZ});
  EXPECT_EQ(s.GameMode, ModeTitle);
}

TEST_F(EndToEnd, TheBaseballGameIsPlayedFromTheTitleToTheResultAndBack) {
  // Row 4 of the title, then the bunt button held: every banner is taken
  // as soon as it allows and every half-inning is bunted at.
  const auto script =
      Script("1 -\n1 DOWN\n1 -\n1 DOWN\n1 -\n1 DOWN\n1 -\n1 DOWN\n1 -\n12000 Z\n");
  const auto state = dir.Path() / "state.json";
  const auto shot = dir.Path() / "shot.png";
  auto run = Pomute(Headless("--seed 6 --frames 300 --input '" + script.string() +
                             "' --dump-state '" + state.string() + "' --screenshot '" +
                             shot.string() + "'"));
  ASSERT_EQ(run.status, 0) << run.err;
  auto j = Dump();
  EXPECT_EQ(j["GameMode"], 5);
  EXPECT_EQ(j["Inning"], 1);
  EXPECT_EQ(j["RunBaseballMode"]["InPlay"], 1);
  EXPECT_EQ(ReadPng(shot).At(700, 210), PanelColour) << "the panel is shown";

  run = Pomute(Headless("--seed 6 --input '" + script.string() + "' --dump-state '" +
                        state.string() + "'"));
  ASSERT_EQ(run.status, 0) << run.err;
  j = Dump();
  EXPECT_EQ(j["GameMode"], 0);
  EXPECT_EQ(j["Title"]["Cursor"], 4);
  EXPECT_GE(j["Inning"], 5);
  const int runs0 = j["Teams"][0]["Runs"];
  const int runs1 = j["Teams"][1]["Runs"];
  EXPECT_EQ(j["RunBaseballMode"]["Result"], runs0 > runs1 ? 1 : 2);
  EXPECT_NE(runs0, runs1);
  EXPECT_FALSE(std::filesystem::exists(data / "user_data")) << "no best score kept";
}

}  // namespace
}  // namespace pomute

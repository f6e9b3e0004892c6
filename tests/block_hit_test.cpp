// Block hit resolution: which block a ball strikes, how it turns off it,
// and how a ball sitting deep in a block is moved out first.
#include <gtest/gtest.h>

#include "engine/ball.h"
#include "engine/block_hit.h"

namespace pomute {
namespace {

int16_t& KindAt(GameState& s, int r, int c) { return s.Grid.Kind[StageGrid::Index(r, c)]; }

// The heading after the hit's jitter, drawn from a copy of the generator.
double Jittered(const GameState& before, double turned) {
  GameRandom copy = before.Random;
  double a = turned + std::floor(3 * copy.Next() - 1);
  if (a < 0) a += 360;
  else if (a >= 360) a -= 360;
  return a;
}

struct Probe {
  int Row, Col;
};

struct ContactCase {
  const char* Name;
  Probe North, South, West, East;
  double Angle;
  int Occupied;  // row of another block in column 3, or -1
  int BlockRow;
  double Want;  // before the jitter
};

class Contact : public ::testing::TestWithParam<ContactCase> {};

// The probes are set by hand: each contact code from the side the ball met
// the block at column 3.
TEST_P(Contact, TurnsByTheSideTheBallMetTheBlock) {
  const ContactCase& c = GetParam();
  GameState s;
  s.Random.Seed(11);
  s.StepReady = 1;
  s.Ball.Angle = c.Angle;
  const int r = c.BlockRow;
  KindAt(s, r, 3) = 1;
  if (c.Occupied >= 0) KindAt(s, c.Occupied, 3) = 1;
  BallRecord& b = s.Ball;
  b.NorthRow = c.North.Row, b.NorthCol = c.North.Col;
  b.SouthRow = c.South.Row, b.SouthCol = c.South.Col;
  b.WestRow = c.West.Row, b.WestCol = c.West.Col;
  b.EastRow = c.East.Row, b.EastCol = c.East.Col;
  const GameState before = s;
  const auto hit = ResolveBlockHit(s);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->Row, r);
  EXPECT_EQ(hit->Col, 3);
  EXPECT_DOUBLE_EQ(s.Ball.Angle, Jittered(before, c.Want));
  EXPECT_DOUBLE_EQ(s.Ball.AngleBeforeHit, c.Angle);
  EXPECT_EQ(s.Ball.Rebounded, 1);
  EXPECT_EQ(s.StepReady, 0);
  EXPECT_EQ(s.LastHitRow, r);
  EXPECT_EQ(s.LastHitCol, 3);
}

// In: the block's own cell; the others lie in empty cells around it.
constexpr Probe In{10, 3}, Up{9, 3}, Down{11, 3}, Left{10, 2}, Right{10, 4};
constexpr Probe UpRight{9, 4}, In31{31, 3}, In0{0, 3}, Away{20, 0};

INSTANTIATE_TEST_SUITE_P(
    Codes, Contact,
    ::testing::Values(
        ContactCase{"Above45", In, Down, Away, Away, 45, -1, 10, 315},
        ContactCase{"Above200", In, Down, Away, Away, 200, -1, 10, 340},
        ContactCase{"Below250", Up, In, Away, Away, 250, -1, 10, 110},
        ContactCase{"Left135", Away, Away, In, Right, 135, -1, 10, 45},
        ContactCase{"Right60", Away, Away, Left, In, 60, -1, 10, 120},
        ContactCase{"UpperLeft45", In, Down, In, Right, 45, -1, 10, 315},
        ContactCase{"UpperLeft120Below", In, Down, In, Right, 120, 11, 10, 60},
        ContactCase{"UpperLeft120Free", In, Down, In, Right, 120, -1, 10, 240},
        ContactCase{"UpperLeft200", In, Down, In, Right, 200, -1, 10, 160},
        ContactCase{"UpperRight45Below", In, Down, Left, In, 45, 11, 10, 135},
        ContactCase{"UpperRight45Free", In, Down, Left, In, 45, -1, 10, 315},
        ContactCase{"UpperRight120", In, Down, Left, In, 120, 11, 10, 240},
        ContactCase{"LowerLeft300", UpRight, In, In, Right, 300, -1, 10, 60},
        ContactCase{"LowerLeft200Above", UpRight, In, In, Right, 200, 9, 10, 340},
        ContactCase{"LowerLeft200Free", UpRight, In, In, Right, 200, -1, 10, 160},
        ContactCase{"LowerLeft100", UpRight, In, In, Right, 100, -1, 10, 80},
        ContactCase{"LowerRight300Above", UpRight, In, Left, In, 300, 9, 10, 240},
        ContactCase{"LowerRight300Free", UpRight, In, Left, In, 300, -1, 10, 60},
        ContactCase{"LowerRight200", UpRight, In, Left, In, 200, -1, 10, 160},
        ContactCase{"LowerRight100", UpRight, In, Left, In, 100, -1, 10, 80},
        ContactCase{"NorthSouthTurnBack", In, In, Left, Right, 100, -1, 10, 280},
        ContactCase{"WestEastTurnBack", Up, Down, In, In, 30, -1, 10, 210},
        // The missing cell beyond the board reads as empty.
        ContactCase{"UpperLeftInRow31", In31, Away, In31, {31, 4}, 120, -1, 31, 240},
        ContactCase{"LowerLeftInRow0", Away, In0, In0, {0, 4}, 200, -1, 0, 160}),
    [](const auto& info) { return std::string(info.param.Name); });

// Real positions: the ball's own probes decide.
GameState BallAt(double x, double y, double angle) {
  GameState s;
  s.Random.Seed(5);
  s.StepReady = 1;
  s.Ball.X = x;
  s.Ball.Y = y;
  s.Ball.Angle = angle;
  ComputeBallCells(s.Ball);
  return s;
}

TEST(ResolveBlockHit, TheFirstBlockInScanOrderIsTheOnlyOneStruck) {
  GameState s = BallAt(200, 90, 45);  // north probe in (5, 3), the others in (6, 3)
  KindAt(s, 5, 3) = 1;
  KindAt(s, 6, 3) = 1;
  const GameState before = s;
  const auto hit = ResolveBlockHit(s);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->Row, 5);
  EXPECT_EQ(hit->Col, 3);
  EXPECT_DOUBLE_EQ(s.Ball.Angle, Jittered(before, 315));

  GameState row = BallAt(120, 200, 45);  // west and south in (13, 1), east in (13, 2)
  KindAt(row, 13, 1) = 1;
  KindAt(row, 13, 2) = 1;
  const auto lower = ResolveBlockHit(row);
  ASSERT_TRUE(lower);
  EXPECT_EQ(lower->Col, 1);
}

TEST(ResolveBlockHit, PassesThroughBreakingEmptyAndNegativeCells) {
  GameState s = BallAt(200, 90, 45);
  KindAt(s, 5, 3) = 1;
  s.Grid.Breaking[StageGrid::Index(5, 3)] = 4;
  KindAt(s, 6, 3) = -7;
  EXPECT_FALSE(ResolveBlockHit(s));
  EXPECT_EQ(s.StepReady, 1);
  EXPECT_EQ(s.Random.Draws(), 0u);
}

TEST(ResolveBlockHit, NothingIsStruckWhileTheStepIsStale) {
  GameState s = BallAt(200, 90, 45);
  KindAt(s, 5, 3) = 1;
  s.StepReady = 0;
  EXPECT_FALSE(ResolveBlockHit(s));
  EXPECT_DOUBLE_EQ(s.Ball.Angle, 45);
}

TEST(ResolveBlockHit, ABallDeepInABlockIsMovedOutFirst) {
  const struct {
    double Y, Angle, WantY, WantTurned;
  } cases[] = {
      {162, 80, 176, 280},   // from below: put just under the block
      {152, 280, 144, 80},   // from above: put just over it
  };
  for (const auto& c : cases) {
    GameState s = BallAt(70, c.Y, c.Angle);
    KindAt(s, 10, 1) = 1;
    const GameState before = s;
    ASSERT_TRUE(ResolveBlockHit(s));
    EXPECT_DOUBLE_EQ(s.Ball.Y, c.WantY);
    EXPECT_DOUBLE_EQ(s.Ball.X, 70);
    EXPECT_DOUBLE_EQ(s.Ball.Bottom, c.WantY + 16);  // cells recomputed
    EXPECT_DOUBLE_EQ(s.Ball.Angle, Jittered(before, c.WantTurned));
  }
}

TEST(ResolveBlockHit, FourProbesInOneBlockTurnBackFromBeside) {
  // Only in row 31, where the north and south probes both clamp.
  GameState s = BallAt(200, 500, 45);
  KindAt(s, 31, 3) = 1;
  const GameState before = s;
  ASSERT_TRUE(ResolveBlockHit(s));
  EXPECT_DOUBLE_EQ(s.Ball.X, 64 * 3 - 16);
  EXPECT_DOUBLE_EQ(s.Ball.Y, 16 * 32 + 16);
  EXPECT_DOUBLE_EQ(s.Ball.Angle, Jittered(before, 225));
}

}  // namespace
}  // namespace pomute

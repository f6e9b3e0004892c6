// The ball's cells, its move with the send-back and shake-loose after a
// block hit, and its rebounds off the walls, tested on a bare GameState.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ball.h"

namespace pomute {
namespace {

struct CellsCase {
  double X, Y;
  int NorthRow, NorthCol, WestRow, WestCol, EastRow, EastCol, SouthRow, SouthCol;
  int TopLeftRow, TopLeftCol, BottomRightRow, BottomRightCol;
};

class BallCells : public ::testing::TestWithParam<CellsCase> {};

TEST_P(BallCells, ProbesAreClampedAndOutlineCellsAreNot) {
  const CellsCase& c = GetParam();
  BallRecord b;
  b.X = c.X;
  b.Y = c.Y;
  ComputeBallCells(b);
  EXPECT_EQ(b.Right, c.X + 16);
  EXPECT_EQ(b.Bottom, c.Y + 16);
  EXPECT_EQ(b.NorthRow, c.NorthRow);
  EXPECT_EQ(b.NorthCol, c.NorthCol);
  EXPECT_EQ(b.WestRow, c.WestRow);
  EXPECT_EQ(b.WestCol, c.WestCol);
  EXPECT_EQ(b.EastRow, c.EastRow);
  EXPECT_EQ(b.EastCol, c.EastCol);
  EXPECT_EQ(b.SouthRow, c.SouthRow);
  EXPECT_EQ(b.SouthCol, c.SouthCol);
  EXPECT_EQ(b.Cells[0][0], c.TopLeftRow);
  EXPECT_EQ(b.Cells[1][0], c.TopLeftCol);
  EXPECT_EQ(b.Cells[0][7], c.BottomRightRow);
  EXPECT_EQ(b.Cells[1][7], c.BottomRightCol);
}

INSTANTIATE_TEST_SUITE_P(
    Positions, BallCells,
    ::testing::Values(
        CellsCase{100, 200, 12, 1, 13, 1, 13, 1, 13, 1, 12, 1, 13, 1},
        // North and east probes cross into column 2, west and south stay in 1.
        CellsCase{120, 200, 12, 2, 13, 1, 13, 2, 13, 1, 12, 1, 13, 2},
        // Touching the right and bottom edges: probes clamp, the outline does not.
        CellsCase{496, 496, 31, 7, 31, 7, 31, 7, 31, 7, 31, 7, 32, 8},
        // Division truncates towards zero: -20 is still column 0.
        CellsCase{-20, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0},
        CellsCase{-70, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, -1, 1, 0},
        // Rounding goes to the even neighbour: 63.5 -> 64 (column 1), -0.5 -> 0.
        CellsCase{63.5, 0, 0, 1, 0, 1, 0, 1, 1, 1, 0, 1, 1, 1},
        CellsCase{-0.5, -0.5, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0}));

struct BounceCase {
  double X, Y, Angle;
  double WantX, WantY, WantAngle;
  int WantLost;
  int WantRebounded;
};

class Bounce : public ::testing::TestWithParam<BounceCase> {};

TEST_P(Bounce, WallsMirrorTheHeadingAndTheBottomLosesTheBall) {
  const BounceCase& c = GetParam();
  GameState s;
  s.StepReady = 1;
  s.Ball.X = c.X;
  s.Ball.Y = c.Y;
  s.Ball.Angle = c.Angle;
  ComputeBallCells(s.Ball);
  EXPECT_EQ(BounceWalls(s), c.WantLost);
  EXPECT_DOUBLE_EQ(s.Ball.X, c.WantX);
  EXPECT_DOUBLE_EQ(s.Ball.Y, c.WantY);
  EXPECT_DOUBLE_EQ(s.Ball.Angle, c.WantAngle);
  EXPECT_EQ(s.Ball.Rebounded, c.WantRebounded);
  EXPECT_EQ(s.StepReady, c.WantRebounded ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Walls, Bounce,
    ::testing::Values(BounceCase{-3, 200, 150, 0, 200, 30, 0, 1},
                      BounceCase{200, -2, 60, 200, 0, 300, 0, 1},
                      BounceCase{497, 200, 300, 496, 200, 240, 0, 1},
                      // The top-left corner: both walls in one call.
                      BounceCase{-1, -1, 135, 0, 0, 315, 0, 1},
                      BounceCase{200, 512, 270, 200, 512, 270, 0, 0},
                      BounceCase{200, 512.5, 270, 200, 512.5, 270, 1, 0}));

// Sets the ball up in flight at (x, y) with a heading and a speed.
GameState Flying(double x, double y, double angle, double speed) {
  GameState s;
  s.BallLive = 1;
  s.LastHitCol = -1;
  s.LastHitRow = -1;
  s.Ball.X = x;
  s.Ball.Y = y;
  s.Ball.Angle = angle;
  s.Ball.Speed = speed;
  ComputeBallCells(s.Ball);
  return s;
}

TEST(MoveBall, TakesSpeedPlusOneUnitSteps) {
  for (const double speed : {2.0, 4.0, 6.0, 7.0}) {
    GameState s = Flying(100, 300, 0, speed);
    MoveBall(s);
    EXPECT_DOUBLE_EQ(s.Ball.X, 100 + speed + 1) << "speed " << speed;
    EXPECT_EQ(s.StepReady, 1);
    EXPECT_DOUBLE_EQ(s.MoveBall.StepX, 1.0);
  }
  GameState up = Flying(100, 300, 90, 2);
  MoveBall(up);
  EXPECT_NEAR(up.Ball.Y, 297, 1e-9);
  // Pi is taken to ten decimals, so cos 90 is not quite zero.
  EXPECT_DOUBLE_EQ(up.MoveBall.StepX, std::cos(90 * 3.1415926535 / 180));
  EXPECT_NE(up.MoveBall.StepX, 0.0);
}

TEST(MoveBall, MayEndPartlyOutsideForTheWallsToPutBack) {
  GameState s = Flying(2, 300, 180, 6);
  MoveBall(s);
  EXPECT_NEAR(s.Ball.X, -5, 1e-9);
  EXPECT_EQ(BounceWalls(s), 0);
  EXPECT_EQ(s.Ball.X, 0);
  EXPECT_NEAR(s.Ball.Angle, 0, 1e-9);
}

TEST(MoveBall, StopsShortOfLeavingThePlayfieldWhole) {
  // Seven steps left from x -10 would put the whole ball beyond the edge.
  GameState s = Flying(-10, 300, 180, 6);
  MoveBall(s);
  EXPECT_GT(s.Ball.Right, 0);
  EXPECT_LE(s.Ball.Right, 1);
}

TEST(MoveBall, ABallAlreadyFarOutsideDoesNotStepBackForEver) {
  // Moving almost straight down from beyond the right edge: stepping back
  // would take billions of steps to bring it in.
  GameState s = Flying(560, 300, 270, 2);
  MoveBall(s);
  EXPECT_TRUE(std::isfinite(s.Ball.X));
  BounceWalls(s);
  EXPECT_EQ(s.Ball.X, 496);
}

TEST(MoveBall, ReAimWithoutAPendingHitOnlyRecomputesTheStep) {
  GameState s = Flying(100, 300, 45, 2);
  s.MoveBall.RepeatHits = 4;
  MoveBall(s);
  EXPECT_EQ(s.MoveBall.RepeatHits, 4);
  EXPECT_EQ(s.LastHitCol, -1);
  EXPECT_DOUBLE_EQ(s.Ball.Angle, 45);
}

// A ball that has just hit the block at (10, 1) from below, heading back up
// into it.
GameState JustHitFromBelow(double angleBeforeHit, double newAngle) {
  GameState s = Flying(80, 176, newAngle, 2);
  s.Grid.Kind[StageGrid::Index(10, 1)] = 1;
  s.LastHitRow = 10;
  s.LastHitCol = 1;
  s.Ball.AngleBeforeHit = angleBeforeHit;
  return s;
}

TEST(MoveBall, SendsTheBallBackWhenTheNewHeadingStaysInTheBlock) {
  GameState s = JustHitFromBelow(45.6, 80);
  MoveBall(s);
  EXPECT_DOUBLE_EQ(s.Ball.Angle, 226);  // 225.6 rounded
  EXPECT_EQ(s.MoveBall.RepeatHits, 1);
  EXPECT_EQ(s.LastHitCol, -1);
  EXPECT_EQ(s.LastHitRow, -1);
  // Three steps back along 226, then the frame's own three steps.
  const double step = 3.1415926535 / 180 * 226;
  EXPECT_NEAR(s.Ball.X, 80 + 6 * std::cos(step), 1e-9);
  EXPECT_NEAR(s.Ball.Y, 176 - 6 * std::sin(step), 1e-9);
}

TEST(MoveBall, AClearLookAheadResetsTheRepeatCount) {
  GameState s = JustHitFromBelow(80, 280);  // heading away, downwards
  s.MoveBall.RepeatHits = 7;
  MoveBall(s);
  EXPECT_EQ(s.MoveBall.RepeatHits, 0);
  EXPECT_DOUBLE_EQ(s.Ball.Angle, 280);
  EXPECT_EQ(s.LastHitCol, -1);
}

TEST(MoveBall, AHitOnASlowingBlockSkipsTheCheckAndKeepsTheCell) {
  GameState s = JustHitFromBelow(45.6, 80);
  s.Grid.Kind[StageGrid::Index(10, 1)] = 5;
  s.MoveBall.RepeatHits = 3;
  MoveBall(s);
  EXPECT_DOUBLE_EQ(s.Ball.Angle, 80);
  EXPECT_EQ(s.MoveBall.RepeatHits, 3);
  EXPECT_EQ(s.LastHitRow, 10);
  EXPECT_EQ(s.LastHitCol, 1);
}

TEST(MoveBall, TheTenthSendBackInARowShakesTheBallLoose) {
  GameState s = JustHitFromBelow(45.6, 80);
  s.Random.Seed(3);
  s.MoveBall.RepeatHits = 9;
  // Blocks all around so that the ball sits in blocks where it is.
  for (int r = 8; r <= 12; ++r)
    for (int c = 0; c <= 3; ++c) s.Grid.Kind[StageGrid::Index(r, c)] = 1;
  MoveBall(s);
  EXPECT_EQ(s.MoveBall.RepeatHits, 10);
  EXPECT_GT(s.Random.Draws(), 0u);
  // The shake ended on a place where the four probes are empty and the
  // ball lies inside the playfield, then the move went on from there.
  EXPECT_GE(s.Ball.Angle, 0);
  EXPECT_LT(s.Ball.Angle, 360);
  EXPECT_EQ(s.Ball.Angle, std::floor(s.Ball.Angle));
}

TEST(MoveBall, AShakeThatFindsNoFreePlaceGivesUpInsteadOfHanging) {
  GameState s = JustHitFromBelow(45.6, 80);
  s.Random.Seed(5);
  s.MoveBall.RepeatHits = 9;
  s.Grid.Kind.fill(1);  // no free place anywhere
  MoveBall(s);
  EXPECT_EQ(s.Random.Draws(), 3u * ShakeLooseTries);
  EXPECT_EQ(s.MoveBall.RepeatHits, 10);
  // With no free spot on the board either, the ball goes back over the bat
  // (where a round starts) and moves on from there.
  EXPECT_NEAR(s.Ball.X, 264, 3.0);
  EXPECT_NEAR(s.Ball.Y, 456, 3.0);
}

}  // namespace
}  // namespace pomute

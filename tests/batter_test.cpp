// The batter: walking and rising, the buttons, the swing and its cooldown,
// the bat-zone test, the strike, the after-image ring and the crush.
#include <gtest/gtest.h>

#include "engine/ball.h"
#include "engine/batter.h"
#include "shell/input.h"

namespace pomute {
namespace {

GameState AtStart() {
  GameState s;
  s.GameMode = ModeStages;
  s.Player.X = 256;
  s.Player.Y = 456;
  UpdateBatterBox(s.Player);
  s.Ball.X = 264;
  s.Ball.Y = 456;
  ComputeBallCells(s.Ball);
  return s;
}

TEST(SteerBatter, WalkingStopsAtTheFieldsEdgesAndCarriesTheRestingBall) {
  GameState s = AtStart();
  for (int i = 0; i < 100; ++i) SteerBatter(s, PadState{0, DirLeft});
  EXPECT_EQ(s.Player.X, 16);  // from 21 one more step is allowed
  EXPECT_EQ(s.Ball.X, 24);
  EXPECT_EQ(s.Ball.WestCol, 0);
  for (int i = 0; i < 200; ++i) SteerBatter(s, PadState{0, DirDownRight});
  EXPECT_EQ(s.Player.X, 461);
  EXPECT_EQ(s.Player.Right, 493);
  EXPECT_EQ(s.Player.Y, 456);
  EXPECT_EQ(s.Ball.X, 469);
  EXPECT_EQ(s.Ball.EastCol, 7);

  s.BallLive = 1;  // in flight the ball no longer follows
  SteerBatter(s, PadState{0, DirUpLeft});
  EXPECT_EQ(s.Player.X, 456);
  EXPECT_EQ(s.Ball.X, 469);
  EXPECT_EQ(s.Player.Y, 456);  // up-left never raises
}

TEST(SteerBatter, StraightUpWithBuntRaisesOnlyWithTheBallInFlight) {
  GameState s = AtStart();
  SteerBatter(s, PadState{1, DirUp});
  EXPECT_EQ(s.Player.Y, 456);
  s.BallLive = 1;
  SteerBatter(s, PadState{2, DirUp});
  EXPECT_EQ(s.Player.Y, 456);
  SteerBatter(s, PadState{1, DirUp});
  EXPECT_EQ(s.Player.Y, 455);
  EXPECT_EQ(s.Player.Bottom, 488);  // the box follows later
  SteerBatter(s, PadState{0, DirRight});
  EXPECT_EQ(s.Player.Bottom, 487);
}

struct ButtonCase {
  int16_t Button, Direction, Bunting, SwingKind;  // before
  int16_t WantBunting, WantSwingKind;
};

class Buttons : public ::testing::TestWithParam<ButtonCase> {};

TEST_P(Buttons, SetBuntOrSwingFirstMatchOnly) {
  const ButtonCase& c = GetParam();
  GameState s = AtStart();
  s.Player.Bunting = c.Bunting;
  s.Player.SwingKind = c.SwingKind;
  SteerBatter(s, PadState{c.Button, c.Direction});
  EXPECT_EQ(s.Player.Bunting, c.WantBunting);
  EXPECT_EQ(s.Player.SwingKind, c.WantSwingKind);
}

INSTANTIATE_TEST_SUITE_P(
    Pad, Buttons,
    ::testing::Values(ButtonCase{1, DirNone, 0, 0, 1, 0},
                      ButtonCase{2, DirDown, 0, 0, 0, 2},
                      ButtonCase{2, DirDownLeft, 0, 0, 0, 1},
                      // Going from bunt straight to swing keeps the bunt.
                      ButtonCase{2, DirNone, 1, 0, 1, 1},
                      // No button clears the bunt but never the swing.
                      ButtonCase{0, DirNone, 1, 2, 0, 2},
                      // Both joystick buttons count as neither.
                      ButtonCase{3, DirNone, 1, 0, 0, 0}));

TEST(AdvanceSwing, NormalAndFastSwingsPresentTheirAnglesAndEnd) {
  for (const int16_t kind : {1, 2}) {
    BatterRecord b;
    b.SwingKind = kind;
    const int step = kind == 1 ? 6 : 12;
    int frames = 0;
    while (b.SwingKind != 0) {
      AdvanceSwing(b);
      ++frames;
      if (b.SwingKind != 0) {
        EXPECT_EQ(b.SwingAngle, step * frames);
      }
    }
    EXPECT_EQ(frames, kind == 1 ? 30 : 15);
    EXPECT_EQ(b.SwingAngle, 0);
  }
}

TEST(AdvanceHitCooldown, AStrikeBlocksTheNext28FramesOnly) {
  BatterRecord b;
  b.HitCooldown = 1;  // set by a strike before this frame's step
  int blocked = 0;
  for (AdvanceHitCooldown(b); b.HitCooldown != 0; AdvanceHitCooldown(b)) ++blocked;
  EXPECT_EQ(blocked, 28);
}

TEST(BallInBatZone, TouchingEdgesCount) {
  GameState s = AtStart();  // box 256..288 x 456..488
  const struct { double X, Y; int16_t Want; } cases[] = {
      {240, 456, 1}, {239.5, 456, 0}, {288, 456, 1}, {288.5, 456, 0},
      {260, 440, 1}, {260, 439, 0},   {260, 488, 1}, {260, 489, 0},
  };
  for (const auto& c : cases) {
    s.Ball.X = c.X;
    s.Ball.Y = c.Y;
    ComputeBallCells(s.Ball);
    EXPECT_EQ(BallInBatZone(s, s.Player), c.Want) << c.X << ", " << c.Y;
  }
}

TEST(StrikeBall, LaunchGoesUpAtOneOfFiveHeadingsWithTheSwingsSpeed) {
  const struct { int16_t SwingKind; double Speed; } kinds[] = {{0, 2}, {1, 4}, {2, 6}};
  for (const auto& k : kinds) {
    for (uint32_t seed = 1; seed <= 40; ++seed) {
      GameState s = AtStart();
      s.Random.Seed(seed);
      GameRandom copy = s.Random;
      s.Player.SwingKind = k.SwingKind;
      StrikeBall(s, s.Player);
      EXPECT_EQ(s.Ball.Angle, std::floor(5 * copy.Next() + 1) * 30);
      EXPECT_EQ(s.BallLive, 1);
      EXPECT_EQ(s.Player.HitCooldown, 1);
      EXPECT_EQ(s.StepReady, 0);
      EXPECT_EQ(s.Ball.Speed, k.Speed);
    }
  }
}

struct StrikeCase {
  int16_t Bunting, SwingKind, SwingAngle, HitCooldown, Rebounded;
  double Angle;
  double WantAngle, WantSpeed;
  int16_t WantCooldown, WantRebounded, WantStepReady;
};

class Strike : public ::testing::TestWithParam<StrikeCase> {};

TEST_P(Strike, BuntMirrorsSwingAimsAndTheSpeedAlwaysFollowsTheSwing) {
  const StrikeCase& c = GetParam();
  GameState s = AtStart();
  s.BallLive = 1;
  s.StepReady = 1;
  s.Player.Bunting = c.Bunting;
  s.Player.SwingKind = c.SwingKind;
  s.Player.SwingAngle = c.SwingAngle;
  s.Player.HitCooldown = c.HitCooldown;
  s.Ball.Rebounded = c.Rebounded;
  s.Ball.Angle = c.Angle;
  s.Ball.Speed = 7;
  StrikeBall(s, s.Player);
  EXPECT_EQ(s.Ball.Angle, c.WantAngle);
  EXPECT_EQ(s.Ball.Speed, c.WantSpeed);
  EXPECT_EQ(s.Player.HitCooldown, c.WantCooldown);
  EXPECT_EQ(s.Ball.Rebounded, c.WantRebounded);
  EXPECT_EQ(s.StepReady, c.WantStepReady);
}

INSTANTIATE_TEST_SUITE_P(
    Contacts, Strike,
    ::testing::Values(
        // Swing points: early sends right (raised to 24), late left (156).
        StrikeCase{0, 1, 6, 0, 0, 250, 24, 4, 1, 0, 0},
        StrikeCase{0, 1, 174, 0, 0, 250, 156, 4, 1, 0, 0},
        StrikeCase{0, 2, 90, 0, 0, 250, 90, 6, 1, 0, 0},
        // Within the cooldown the heading stays but the speed is set.
        StrikeCase{0, 2, 90, 5, 1, 250, 250, 6, 5, 1, 1},
        // A bunt on a rebounded ball mirrors it vertically.
        StrikeCase{1, 0, 0, 0, 1, 250, 110, 2, 1, 0, 0},
        // A bunt on a ball not rebounded since the last bunt does nothing
        // but slow it.
        StrikeCase{1, 0, 0, 0, 0, 250, 250, 2, 0, 0, 1},
        // ... unless a swing is also under way: then it is a swing.
        StrikeCase{1, 1, 60, 0, 0, 250, 60, 4, 1, 0, 0}));

TEST(RecordTrail, WritesEveryThirdCallRoundTheRing) {
  GameState s;
  for (int call = 1; call <= 33; ++call) {
    s.Player.X = static_cast<int16_t>(call);
    RecordTrail(s);
  }
  EXPECT_EQ(s.Player.TrailX[0], 33);
  EXPECT_EQ(s.Player.TrailX[1], 6);
  EXPECT_EQ(s.Player.TrailX[9], 30);
  EXPECT_EQ(s.RecordTrail.Slot, 1);
  EXPECT_EQ(s.RecordTrail.Divider, 0);
}

TEST(RaiseBatter, RisesOnePixelEvery21Calls) {
  GameState s = AtStart();
  for (int i = 0; i < 21 * 3; ++i) EXPECT_EQ(RaiseBatter(s, s.Player), 0);
  EXPECT_EQ(s.Player.Y, 453);
  EXPECT_EQ(s.Player.Bottom, 485);
}

struct CrushCase {
  int16_t Mode;
  int16_t Kind;  // in row 30, column 3
  int16_t Y;
  int16_t WantResult;
  int16_t WantKindAfter;
};

class Crush : public ::testing::TestWithParam<CrushCase> {};

TEST_P(Crush, BlocksLevelWithTheBatterCrushHimExceptUnbreakableOnes) {
  const CrushCase& c = GetParam();
  GameState s = AtStart();
  s.GameMode = c.Mode;
  s.Player.Y = c.Y;
  UpdateBatterBox(s.Player);
  for (int i = 0; i < StageGrid::Cells; ++i) s.Grid.Bottom[i] = static_cast<int16_t>(16 * (i % 32) + 16);
  s.Grid.Kind[StageGrid::Index(30, 3)] = c.Kind;
  EXPECT_EQ(RaiseBatter(s, s.Player), c.WantResult);
  EXPECT_EQ(s.Grid.Kind[StageGrid::Index(30, 3)], c.WantKindAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, Crush,
    ::testing::Values(CrushCase{ModeStages, 3, 456, 0, 0},   // bottom 488 <= 496: vanishes
                      CrushCase{ModeHybrid, 1, 456, 1, 1},
                      CrushCase{ModeExtra, 22, 456, 1, 22},  // beyond the sheet: crushes
                      CrushCase{ModeHidden, -4, 456, 1, -4},
                      CrushCase{ModeStages, 1, 470, 0, 1},   // bottom 502 > 496
                      CrushCase{ModeBlockCount, 1, 456, 0, 1},
                      CrushCase{ModeBaseball, 1, 396, 0, 1},
                      CrushCase{ModeBaseball, 0, 395, 1, 0}));

}  // namespace
}  // namespace pomute

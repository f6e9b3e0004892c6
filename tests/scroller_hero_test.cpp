// The side-scroller's hero: his jump curve, walking and its limits, and the
// swing and jump timings that follow from steering and the counter step.
#include <gtest/gtest.h>

#include <vector>

#include "modes/scroller_hero.h"
#include "shell/input.h"

namespace pomute {
namespace {

// Checks JumpHeight and PlaceHero by themselves, then SteerHero, and last SteerHero together with
// StepHeroCounters. The timing tests go through HoldFor, which makes those two calls once a frame
// in that order and reports the starts it sees. Position, flags and tick counters all live in the
// GameState, so a test can call HoldFor several times with different pads and a jump carries on
// where it was. Tops are screen rows, where a smaller number is higher.
TEST(ScrollerHero, TheJumpCurveRisesFiftyNinePixelsAndEndsOnTheGround) {
  const struct {
    int16_t t, top;
  } heights[] = {{0, 480},  {1, 475},  {2, 470},  {5, 456},  {10, 438}, {15, 427},
                 {20, 422}, {21, 421}, {22, 421}, {23, 421}, {30, 429}, {40, 461},
                 {43, 475}, {44, 480}, {47, 480}, {49, 480}};
  for (const auto& h : heights) EXPECT_EQ(JumpHeight(h.t), h.top) << "t = " << h.t;
  // No tick may rise above row 421, the peak: 480 - 421 = 59 pixels over the ground.
  for (int16_t t = 0; t < JumpLength; ++t) EXPECT_GE(JumpHeight(t), 421) << "t = " << t;
}

// The hero stands 240 pixels right of ScrollX, so 300 gives 540. He is 32 pixels square; the bat
// is 16 by 24 and begins 4 pixels below his top.
TEST(ScrollerHero, PlacingTheHeroPutsTheBatAgainstHisRightSide) {
  GameState s;
  s.ScrollX = 300;
  PlaceHero(s, 22);
  EXPECT_EQ(s.HeroLeft, 540);
  EXPECT_EQ(s.HeroRight, 572);
  EXPECT_EQ(s.HeroTop, 421);
  EXPECT_EQ(s.HeroBottom, 453);
  EXPECT_EQ(s.BatLeft, 572);
  EXPECT_EQ(s.BatRight, 588);
  EXPECT_EQ(s.BatTop, 425);
  EXPECT_EQ(s.BatBottom, 449);
}

// A step that would pass a limit is cut to it: 14999 + 3 gives 15000, and 2 - 3 gives 0.
TEST(ScrollerHero, WalkingMovesTheWorldThreePixelsWithinItsLimits) {
  const struct {
    int16_t from, direction, to;
  } walks[] = {
      {300, DirRight, 303},     {300, DirUpRight, 303},   {300, DirDownRight, 303},
      {300, DirLeft, 297},      {300, DirUpLeft, 297},    {300, DirDownLeft, 297},
      {300, DirUp, 300},        {300, DirDown, 300},      {300, DirNone, 300},
      {14999, DirRight, 15000}, {15000, DirRight, 15000}, {2, DirLeft, 0},
      {0, DirLeft, 0},
  };
  for (const auto& w : walks) {
    GameState s;
    s.ScrollX = w.from;
    s.HeroTop = 1;  // shows whether he was placed
    SteerHero(s, PadState{0, w.direction}, 10);
    EXPECT_EQ(s.ScrollX, w.to) << w.from << " direction " << w.direction;
    // Pushing against a limit still counts as walking: at 15000 with right held ScrollX stays, yet
    // the hero is placed again.
    const bool walked = w.direction != DirUp && w.direction != DirDown && w.direction != DirNone;
    EXPECT_EQ(s.HeroTop, walked ? 438 : 1) << "placed at the jump time given";
    if (walked) {
      EXPECT_EQ(s.HeroLeft, w.to + 240);
    }
  }
}

// Runs `frames` frames of steering and the counter step with the pad held,
// and lists the frames (from 1) on which a swing or a jump started.
struct Starts {
  std::vector<int> swings, jumps;
  int batFrames = 0;
};
Starts HoldFor(GameState& s, PadState pad, int frames) {
  Starts starts;
  for (int frame = 1; frame <= frames; ++frame) {
    SteerHero(s, pad, s.RunScrollerMode.JumpTicks);
    StepHeroCounters(s);
    // A start shows as the flag with one tick, because the counter step has already run in the
    // frame that set it.
    if (s.Swinging == 1 && s.RunScrollerMode.SwingTicks == 1) starts.swings.push_back(frame);
    if (s.Jumping == 1 && s.RunScrollerMode.JumpTicks == 1) starts.jumps.push_back(frame);
    if (s.Swinging == 1) ++starts.batFrames;
  }
  return starts;
}

TEST(ScrollerHero, AHeldSwingButtonSwingsEveryThirtyFourFramesForTwentyNineEach) {
  GameState s;
  const Starts starts = HoldFor(s, PadState{1, DirNone}, 100);
  EXPECT_EQ(starts.swings, (std::vector<int>{1, 35, 69}));
  // The third swing covers frames 69 to 97, so all three end within the 100 frames.
  EXPECT_EQ(starts.batFrames, 29 * 3);
  EXPECT_TRUE(starts.jumps.empty());
}

TEST(ScrollerHero, AHeldJumpButtonHopsEveryFiftyFrames) {
  GameState s;
  const Starts starts = HoldFor(s, PadState{2, DirNone}, 120);
  EXPECT_EQ(starts.jumps, (std::vector<int>{1, 51, 101}));
  EXPECT_TRUE(starts.swings.empty());
}

TEST(ScrollerHero, PressingJumpAgainMidJumpNeitherRestartsNorExtendsIt) {
  GameState s;
  HoldFor(s, PadState{2, DirNone}, 1);
  HoldFor(s, PadState{0, DirNone}, 20);
  HoldFor(s, PadState{2, DirNone}, 5);
  // 1 + 20 + 5 frames: the second press left the count running.
  EXPECT_EQ(s.RunScrollerMode.JumpTicks, 26);
  HoldFor(s, PadState{0, DirNone}, 24);
  EXPECT_EQ(s.Jumping, 0) << "ends on frame 50 of the jump";
  EXPECT_EQ(s.RunScrollerMode.JumpTicks, 0);
}

TEST(ScrollerHero, BothJoystickButtonsAtOnceNeitherSwingNorJump) {
  GameState s;
  const Starts starts = HoldFor(s, PadState{3, DirNone}, 10);
  EXPECT_TRUE(starts.swings.empty());
  EXPECT_TRUE(starts.jumps.empty());
}

}  // namespace
}  // namespace pomute

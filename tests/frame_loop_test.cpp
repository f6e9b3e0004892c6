#include <gtest/gtest.h>

#include "shell/frame_loop.h"
#include "test_support.h"

namespace pomute {
namespace {

using testing::FakePlatform;

struct LimiterFixture : ::testing::Test {
  FakePlatform machine;
  GameState state;
  bool DueAt(int32_t clock) {
    machine.ClockValue = clock;
    return FrameDue(state, machine, 60);
  }
};

TEST_F(LimiterFixture, FirstCallIsDueAndFramesStartSeventeenMsApart) {
  EXPECT_TRUE(DueAt(1000));
  EXPECT_EQ(state.FrameLimiter.NextDue, 1017);
  EXPECT_FALSE(DueAt(1016));
  EXPECT_TRUE(DueAt(1017));
  EXPECT_EQ(state.FrameLimiter.NextDue, 1034);
}

TEST_F(LimiterFixture, ALateFrameIsNotMadeUp) {
  ASSERT_TRUE(DueAt(0));
  // The frame's work took 30 ms: the next frame is due at once...
  EXPECT_TRUE(DueAt(30));
  // ...and the one after it 17 ms after that release, with no burst.
  EXPECT_FALSE(DueAt(31));
  EXPECT_FALSE(DueAt(46));
  EXPECT_TRUE(DueAt(47));
}

TEST_F(LimiterFixture, KeepsItsPaceAcrossTheClockWrap) {
  const int32_t start = INT32_MAX - 40;
  ASSERT_TRUE(DueAt(start));
  int32_t clock = start;
  int released = 0;
  std::vector<int64_t> releases;
  for (int64_t t = 0; t < 200; ++t) {
    clock = static_cast<int32_t>(static_cast<uint32_t>(clock) + 1u);
    if (DueAt(clock)) releases.push_back(t + 1), ++released;
  }
  ASSERT_GE(released, 10);
  for (size_t i = 1; i < releases.size(); ++i) EXPECT_EQ(releases[i] - releases[i - 1], 17);
}

TEST_F(LimiterFixture, NonPositiveRateIsAlwaysDueWithoutScheduling) {
  machine.ClockValue = 500;
  EXPECT_TRUE(FrameDue(state, machine, 0));
  EXPECT_EQ(state.FrameLimiter.NextDue, 500);
  EXPECT_TRUE(FrameDue(state, machine, -3));
}

TEST(FrameLoop, WaitsBySleepingButNeverPastTheDueTime) {
  FakePlatform machine;
  machine.ClockValue = 100;
  testing::ScratchDir dir;
  Game game(machine, dir.Path());
  game.State.GameMode = 99;  // no driver
  ASSERT_TRUE(RunFrame(game));
  ASSERT_TRUE(RunFrame(game));
  // The second frame was released exactly when due, not later.
  EXPECT_EQ(game.State.FrameLimiter.Now, 117);
  EXPECT_EQ(game.FrameCount, 2);
  EXPECT_EQ(machine.Presents, 2);
}

// The browser's timers call in at whatever moments they fire: a call
// before the frame is due does nothing at all, and a late call runs one
// frame, never a burst.
TEST(FrameLoop, RunFrameIfDueRunsAFrameOnlyWhenDue) {
  FakePlatform machine;
  machine.ClockValue = 100;
  testing::ScratchDir dir;
  Game game(machine, dir.Path());
  game.State.GameMode = 99;  // no driver
  const struct {
    int32_t Clock;
    FrameTick Expected;
  } calls[] = {
      {100, FrameTick::Ran},    {100, FrameTick::NotDue}, {116, FrameTick::NotDue},
      {117, FrameTick::Ran},    {133, FrameTick::NotDue}, {5000, FrameTick::Ran},
      {5000, FrameTick::NotDue}, {5016, FrameTick::NotDue}, {5017, FrameTick::Ran},
  };
  int frames = 0;
  for (const auto& call : calls) {
    machine.ClockValue = call.Clock;
    game.Picture.BackBuffer.Fill(Rgb(1, 2, 3));
    EXPECT_EQ(RunFrameIfDue(game), call.Expected) << "at " << call.Clock;
    if (call.Expected == FrameTick::Ran) ++frames;
    // Only a frame that runs clears the picture; waiting leaves it shown.
    EXPECT_EQ(game.Picture.BackBuffer.At(5, 5), call.Expected == FrameTick::Ran ? WindowColour : Rgb(1, 2, 3))
        << "at " << call.Clock;
    EXPECT_EQ(game.FrameCount, frames);
    EXPECT_EQ(machine.Presents, frames);
    EXPECT_EQ(machine.ClockValue, call.Clock) << "the host waits, not the frame loop";
  }
}

TEST(FrameLoop, AModeWithoutADriverPresentsTheClearedFrame) {
  FakePlatform machine;
  testing::ScratchDir dir;
  Game game(machine, dir.Path());
  game.State.GameMode = 3;
  game.Picture.BackBuffer.Fill(Rgb(1, 2, 3));
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(RunFrame(game));
  EXPECT_EQ(game.State.GameMode, 3);
  EXPECT_EQ(game.Picture.BackBuffer.At(100, 100), WindowColour);
  EXPECT_EQ(game.Picture.BackBuffer.At(767, 511), WindowColour);
}

}  // namespace
}  // namespace pomute

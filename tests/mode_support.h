// A game of one block-breaking mode run frame by frame through the
// driver dispatch, with the keys held for each frame set by the test.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>

#include "engine/ball.h"
#include "shell/frame_loop.h"
#include "test_support.h"

namespace pomute::testing {

struct ModeFixture : ::testing::Test {
  ScratchDir dir;
  FakePlatform machine;
  Game game{machine, dir.Path()};
  GameState& s = game.State;
  BatterRecord& p = s.Player;

  explicit ModeFixture(int16_t mode, uint32_t seed = 5) {
    s.Random.Seed(seed);
    s.GameMode = mode;
  }

  // Runs `frames` frames of the current mode with `keys` held.
  void Run(int frames, std::initializer_list<int> keys = {}) {
    machine.Hold(keys);
    for (int i = 0; i < frames; ++i) RunDriver(game);
  }

  int16_t& Kind(int r, int c) { return s.Grid.Kind[StageGrid::Index(r, c)]; }
  int16_t& Breaking(int r, int c) { return s.Grid.Breaking[StageGrid::Index(r, c)]; }

  // The ball in flight at (x, y) with a fresh heading and speed.
  void Fly(double x, double y, double angle, double speed = 2) {
    s.BallLive = 1;
    s.Ball.X = x;
    s.Ball.Y = y;
    s.Ball.Angle = angle;
    s.Ball.Speed = speed;
    s.StepReady = 0;
    s.LastHitCol = s.LastHitRow = -1;
    ComputeBallCells(s.Ball);
  }
};

}  // namespace pomute::testing

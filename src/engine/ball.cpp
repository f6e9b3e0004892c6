#include "engine/ball.h"

#include <cmath>

#include "shell/arith.h"

namespace pomute {

namespace {

// Column or row of a probe coordinate: the coordinate rounded, then divided
// with truncation towards zero.
int CellOf(double coordinate, int cellSize) { return RoundToInt(coordinate) / cellSize; }

int16_t Clamp(int v, int lo, int hi) { return static_cast<int16_t>(v < lo ? lo : (v > hi ? hi : v)); }

void AimSteps(GameState& s) {
  const double radians = s.Ball.Angle * GamePi / 180.0;
  s.MoveBall.StepY = -std::sin(radians);
  s.MoveBall.StepX = std::cos(radians);
}

void Advance(const GameState& s, BallRecord& b, int steps) {
  for (int i = 0; i < steps; ++i) {
    b.X += s.MoveBall.StepX;
    b.Y += s.MoveBall.StepY;
  }
}

int KindAt(const GameState& s, double row, double col) {
  return s.Grid.Kind[StageGrid::Index(static_cast<int>(row), static_cast<int>(col))];
}

bool ProbeIn(double row, double col, int r, int c) { return row == r && col == c; }

bool AnyProbeIn(const BallRecord& b, int r, int c) {
  return ProbeIn(b.NorthRow, b.NorthCol, r, c) || ProbeIn(b.SouthRow, b.SouthCol, r, c) ||
         ProbeIn(b.WestRow, b.WestCol, r, c) || ProbeIn(b.EastRow, b.EastCol, r, c);
}

bool StuckOrOutside(const GameState& s) {
  const BallRecord& b = s.Ball;
  const int kinds = KindAt(s, b.NorthRow, b.NorthCol) + KindAt(s, b.SouthRow, b.SouthCol) +
                    KindAt(s, b.WestRow, b.WestCol) + KindAt(s, b.EastRow, b.EastCol);
  return kinds != 0 || b.X < 0 || b.Right > 512 || b.Y < 0 || b.Bottom > 512;
}

// The last resort of the shake-loose: the lowest spot on the board, left to
// right, where a ball sitting in the middle of a cell has all four probes on
// empty cells. On a board with no such spot the ball goes back to where a
// round starts.
void PlaceOnFreeSpot(GameState& s) {
  for (int r = 31; r >= 0; --r) {
    for (int c = 0; c < 8; ++c) {
      s.Ball.X = 64 * c + 24;
      s.Ball.Y = 16 * r;
      ComputeBallCells(s.Ball);
      if (!StuckOrOutside(s)) return;
    }
  }
  s.Ball.X = 264;
  s.Ball.Y = 456;
  ComputeBallCells(s.Ball);
}

void ShakeLoose(GameState& s) {
  for (int tries = 0; StuckOrOutside(s); ++tries) {
    if (tries == ShakeLooseTries) {
      PlaceOnFreeSpot(s);
      return;
    }
    s.Ball.Angle = FloorToInt(360 * s.Random.Next() + 1);
    NormalizeAngle(s);
    s.Ball.X += FloorToInt(61 * s.Random.Next() - 30);
    s.Ball.Y += FloorToInt(61 * s.Random.Next() - 30);
    ComputeBallCells(s.Ball);
  }
}

// After a block hit: if the new heading would keep the ball inside the block
// just hit, send it straight back the way it came.
void CheckLastHit(GameState& s, int steps) {
  const int r = s.LastHitRow;
  const int c = s.LastHitCol;
  // A recorded cell always lies on the board; one that does not is dropped.
  if (r < 0 || r > 31 || c > 7) {
    s.LastHitCol = -1;
    s.LastHitRow = -1;
    return;
  }
  if (s.Grid.Kind[StageGrid::Index(r, c)] == 5) return;

  BallRecord ahead = s.Ball;
  Advance(s, ahead, steps);
  ComputeBallCells(ahead);
  if (AnyProbeIn(ahead, r, c)) {
    s.Ball.Angle = std::fmod(RoundHalfEven(180 + s.Ball.AngleBeforeHit), 360.0);
    AimSteps(s);
    Advance(s, s.Ball, steps);
    NormalizeAngle(s);
    s.MoveBall.RepeatHits = SaturateToInt16(s.MoveBall.RepeatHits + 1);
  } else {
    s.MoveBall.RepeatHits = 0;
  }
  if (s.MoveBall.RepeatHits >= 10) ShakeLoose(s);
  s.LastHitCol = -1;
  s.LastHitRow = -1;
}

bool WhollyOutside(const BallRecord& b) { return b.Right <= 0 || b.X >= 512 || b.Bottom <= 0; }

// A move only ever needs to step back over the steps it has just taken; the
// bound keeps a ball already far outside from stepping back for ever.
constexpr int MaxStepBacks = 1000;

}  // namespace

void ComputeBallCells(BallRecord& b) {
  b.Right = b.X + 16;
  b.Bottom = b.Y + 16;
  const int northCol = CellOf(b.X + 8, 64), northRow = CellOf(b.Y, 16);
  const int westCol = CellOf(b.X, 64), westRow = CellOf(b.Y + 8, 16);
  const int eastCol = CellOf(b.X + 16, 64), eastRow = CellOf(b.Y + 8, 16);
  const int southCol = CellOf(b.X, 64), southRow = CellOf(b.Y + 16, 16);

  auto& rows = b.Cells[0];
  auto& cols = b.Cells[1];
  const int outline[8][2] = {{northRow, westCol}, {northRow, northCol}, {northRow, eastCol},
                             {westRow, westCol},  {eastRow, eastCol},   {southRow, westCol},
                             {southRow, northCol}, {southRow, eastCol}};
  for (int k = 0; k < 8; ++k) {
    rows[k] = SaturateToInt16(outline[k][0]);
    cols[k] = SaturateToInt16(outline[k][1]);
  }
  b.NorthCol = Clamp(northCol, 0, 7);
  b.NorthRow = Clamp(northRow, 0, 31);
  b.WestCol = Clamp(westCol, 0, 7);
  b.WestRow = Clamp(westRow, 0, 31);
  b.EastCol = Clamp(eastCol, 0, 7);
  b.EastRow = Clamp(eastRow, 0, 31);
  b.SouthCol = Clamp(southCol, 0, 7);
  b.SouthRow = Clamp(southRow, 0, 31);
}

void NormalizeAngle(GameState& s) {
  if (s.Ball.Angle < 0) {
    s.Ball.Angle += 360;
  } else if (s.Ball.Angle >= 360) {
    s.Ball.Angle -= 360;
  }
}

void MoveBall(GameState& s) {
  const int speed = RoundToInt(s.Ball.Speed);
  const int steps = speed + 1 < 1 ? 0 : speed + 1;

  if (s.StepReady == 0) {
    AimSteps(s);
    if (s.LastHitCol >= 0) CheckLastHit(s, steps);
    AimSteps(s);
    s.StepReady = 1;
  }

  BallRecord ahead = s.Ball;
  Advance(s, ahead, steps);
  ComputeBallCells(ahead);
  for (int back = 0; back < MaxStepBacks && WhollyOutside(ahead); ++back) {
    ahead.X -= s.MoveBall.StepX;
    ahead.Y -= s.MoveBall.StepY;
    ComputeBallCells(ahead);
    s.Ball.X -= s.MoveBall.StepX;
    s.Ball.Y -= s.MoveBall.StepY;
    ComputeBallCells(s.Ball);
  }
  Advance(s, s.Ball, steps);
  ComputeBallCells(s.Ball);
}

int16_t BounceWalls(GameState& s) {
  BallRecord& b = s.Ball;
  auto rebound = [&](double mirror) {
    ComputeBallCells(b);
    b.Angle = mirror - b.Angle;
    NormalizeAngle(s);
    s.StepReady = 0;
    b.Rebounded = 1;
  };
  if (b.X < 0) {
    b.X = 0;
    rebound(180);
  } else if (b.Right > 512) {
    b.X = 496;
    rebound(180);
  }
  if (b.Y < 0) {
    b.Y = 0;
    rebound(360);
    return 0;
  }
  return b.Y > 512 ? 1 : 0;
}

}  // namespace pomute

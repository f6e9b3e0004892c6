// A stage-mode frame at its busiest: a board full of blocks, some of them
// breaking, and the ball in flight striking one, next to one plain copy of
// the whole picture (BM_CopyWholePicture).
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "engine/ball.h"
#include "platform/headless_platform.h"
#include "shell/frame_loop.h"

namespace pomute {
namespace {

void BM_StageFrameFullBoardBallInFlight(benchmark::State& state) {
  testing::ScratchDir scratch;
  HeadlessPlatform machine;
  auto game = bench::StartedGame(state, machine, bench::DataFolder(scratch));
  if (!game) return;
  GameState& s = game->State;
  s.GameMode = ModeExtra;  // after-images too
  for (int i = 0; i < 51; ++i) RunFrame(*game);  // set-up and start banner

  for (int r = 0; r < 20; ++r)
    for (int c = 0; c < 8; ++c) {
      const int i = StageGrid::Index(r, c);
      s.Grid.Kind[i] = static_cast<int16_t>(1 + (r * 8 + c) % 21);
      s.Grid.Breaking[i] = (r * 8 + c) % 7 == 0 ? 5 : 0;
    }
  s.BallLive = 1;
  s.StepReady = 1;
  s.Ball.X = 100;
  s.Ball.Y = 325;
  s.Ball.Angle = 80;
  s.Ball.Speed = 6;
  ComputeBallCells(s.Ball);
  // Every frame starts from this same moment, so the board stays full.
  const StageGrid grid = s.Grid;
  const BallRecord ball = s.Ball;
  const BatterRecord player = s.Player;

  for (auto _ : state) {
    s.Grid = grid;
    s.Ball = ball;
    s.Player = player;
    s.StepReady = 1;
    s.LastHitCol = -1;
    RunFrame(*game);
    benchmark::DoNotOptimize(game->Picture.BackBuffer.Row(0));
  }
}
BENCHMARK(BM_StageFrameFullBoardBallInFlight);

}  // namespace
}  // namespace pomute

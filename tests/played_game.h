// A game started up from a fixture folder whose boards hold one row of
// targets (so that no board clears by itself), run frame by frame through
// the driver dispatch with the keys the test holds. What follows each frame
// (a log of its events, its sound) is the caller's AfterFrame.
#pragma once

#include <initializer_list>
#include <map>
#include <memory>
#include <string>

#include "engine/ball.h"
#include "scroller_support.h"
#include "shell/frame_loop.h"
#include "test_support.h"

namespace pomute::testing {

struct PlayedGame {
  ScratchDir dir;
  FakePlatform machine;
  std::unique_ptr<Game> game;
  GameState* s = nullptr;
  int64_t frame = 0;

  PlayedGame() {
    MakeDataFolder(dir.Path());
    const auto text = [](int boards) { return StageFileText(boards, [](int, int row, int) { return row == 0 ? 2 : 0; }); };
    WriteFile(dir.Path() / "データ/ブロックデータ.txt", text(22));
    WriteFile(dir.Path() / "データ/エキストラブロックデータ.txt", text(9));
    WriteFile(dir.Path() / "データ/ハイブリッドブロックデータ.txt", text(22));
    game = std::make_unique<Game>(machine, dir.Path());
    std::string error;
    EXPECT_TRUE(StartUp(*game, 17, error)) << error;
    s = &game->State;
  }
  virtual ~PlayedGame() = default;
  PlayedGame(const PlayedGame&) = delete;
  PlayedGame& operator=(const PlayedGame&) = delete;

  virtual void AfterFrame() {}

  void Frame(std::initializer_list<int> keys = {}) {
    machine.Hold(keys);
    RunDriver(*game);
    AfterFrame();
    ++frame;
  }
  void Frames(int n, std::initializer_list<int> keys = {}) {
    for (int i = 0; i < n; ++i) Frame(keys);
  }
  // Chooses a title row with a press, as a player does.
  void Choose(int16_t row) {
    s->Title.Cursor = row;
    Frame();
    Frame({VkZ});
  }
  // The side-scroller, with the enemies placed (all others gone).
  void EnterScroller(const std::map<int, EnemyRecord>& placed) {
    WriteEnemyFile(dir.Path(), placed);
    Choose(-2);
  }
  int16_t& Kind(int r, int c) { return s->Grid.Kind[StageGrid::Index(r, c)]; }
  // The ball in flight at (x, y) with a fresh heading and speed.
  void Fly(double x, double y, double angle, double speed = 2) {
    s->BallLive = 1;
    s->Ball.X = x;
    s->Ball.Y = y;
    s->Ball.Angle = angle;
    s->Ball.Speed = speed;
    s->StepReady = 0;
    s->LastHitCol = s->LastHitRow = -1;
    ComputeBallCells(s->Ball);
  }
};

}  // namespace pomute::testing

// What each block kind does when struck, bombs, the run locks, the count
// step, the stage-cleared test and the board drawing with its countdowns.
#include <gtest/gtest.h>

#include <set>

#include "engine/ball.h"
#include "engine/batter_box.h"
#include "engine/block_kinds.h"
#include "test_support.h"

namespace pomute {
namespace {

struct BlockFixture : ::testing::Test {
  testing::FakePlatform machine;
  Game game{machine, "."};
  GameState& s = game.State;

  BlockFixture() {
    s.GameMode = ModeStages;
    s.Random.Seed(9);
    s.Player.X = 256;
    s.Player.Y = 456;
    UpdateBatterBox(s.Player);
  }

  int16_t& Kind(int r, int c) { return s.Grid.Kind[StageGrid::Index(r, c)]; }
  int16_t& Breaking(int r, int c) { return s.Grid.Breaking[StageGrid::Index(r, c)]; }

  // The ball coming up into the block at (r, c) with its north probe alone.
  void AimAt(int r, int c) {
    s.StepReady = 1;
    s.Ball.X = 64 * c + 8;
    s.Ball.Y = 16 * r + 10;
    s.Ball.Angle = 90;
    s.Ball.Speed = 4;
    ComputeBallCells(s.Ball);
  }

  void Strike(int r, int c, int16_t kind) {
    Kind(r, c) = kind;
    AimAt(r, c);
    HitBlock(game, s.Player);
  }
};

struct KindCase {
  int16_t Kind;
  int16_t Runs;
  int16_t PlayerY;
  bool Breaks;
  double Speed;
  int16_t WantY;
  int16_t Stunned;
};

class Kinds : public BlockFixture, public ::testing::WithParamInterface<KindCase> {};

TEST_P(Kinds, StrikeBreaksAndAppliesTheKindsEffect) {
  const KindCase& c = GetParam();
  s.Teams[0].Runs = c.Runs;
  s.Player.Y = c.PlayerY;
  UpdateBatterBox(s.Player);
  Strike(10, 3, c.Kind);
  EXPECT_EQ(Breaking(10, 3), c.Breaks ? 10 : 0);
  EXPECT_EQ(Kind(10, 3), c.Kind);  // the cell empties only once the break is drawn
  EXPECT_EQ(s.Ball.Speed, c.Speed);
  EXPECT_EQ(s.Player.Y, c.WantY);
  EXPECT_EQ(s.Player.Bottom, c.WantY + 32);
  EXPECT_EQ(s.Player.Stunned, c.Stunned);
  EXPECT_EQ(s.Player.X, 256);
  EXPECT_EQ(s.Ball.Rebounded, 1);  // every strike turns the ball
}

INSTANTIATE_TEST_SUITE_P(
    Table, Kinds,
    ::testing::Values(KindCase{1, 0, 456, true, 4, 456, 0}, KindCase{2, 0, 456, true, 4, 456, 0},
                      KindCase{3, 9, 456, false, 4, 456, 0}, KindCase{4, 0, 456, true, 7, 456, 0},
                      KindCase{5, 0, 456, true, 2, 456, 0},
                      KindCase{6, 0, 470, true, 4, 480, 0},  // pushed down, not beyond 480
                      KindCase{6, 0, 456, true, 4, 476, 0},
                      KindCase{7, 0, 456, true, 4, 436, 0},
                      KindCase{16, 0, 456, true, 4, 456, 1},
                      KindCase{18, 0, 456, false, 4, 456, 0},  // locked: rebounds like kind 3
                      KindCase{18, 1, 456, true, 4, 456, 0},
                      KindCase{21, 3, 456, false, 4, 456, 0},
                      KindCase{21, 4, 456, true, 4, 456, 0},
                      KindCase{22, 9, 456, false, 4, 456, 0},  // beyond the sheet: like kind 3
                      KindCase{999, 9, 456, false, 4, 456, 0}));

TEST_F(BlockFixture, TheRelocatingBlockMovesTheBatterButNotHisBox) {
  for (int i = 0; i < 50; ++i) {
    s.Grid = StageGrid{};
    Strike(10, 3, 17);
    EXPECT_GE(s.Player.X, 15);
    EXPECT_LE(s.Player.X, 457);
    EXPECT_EQ(s.Player.Right, 288);
  }
}

TEST_F(BlockFixture, EventBlocksMoveTeamZerosRunnersAndRedrawTheHybridPanel) {
  const int64_t redraws = game.Picture.PanelRedraws;
  Strike(10, 3, 11);  // home run with the bases empty
  EXPECT_EQ(s.Teams[0].Runs, 1);
  Strike(12, 3, 8);  // single
  EXPECT_EQ(s.Teams[0].Bases[1], 1);
  EXPECT_EQ(s.Teams[1].Runs, 0);
  EXPECT_EQ(game.Picture.PanelRedraws, redraws + 2);
}

TEST_F(BlockFixture, BombsBreakEveryNeighbourOnTheBoardWithoutTheirEffects) {
  const struct {
    int Row, Col;
    std::set<std::pair<int, int>> Broken;
  } cases[] = {
      {0, 0, {{0, 0}, {0, 1}, {1, 0}, {1, 1}}},
      {31, 7, {{31, 7}, {31, 6}, {30, 7}, {30, 6}}},
      {5, 3, {{5, 3}, {5, 2}, {5, 4}, {4, 2}, {4, 3}, {4, 4}, {6, 2}, {6, 3}, {6, 4}}},
  };
  for (const auto& c : cases) {
    s.Grid = StageGrid{};
    if (c.Row == 5) {
      Kind(5, 4) = 3;    // unbreakable: breaks all the same
      Kind(4, 3) = 21;   // locked, with no runs: breaks all the same
      Kind(6, 4) = 15;   // another bomb: breaks without exploding
      Kind(6, 2) = 11;   // a home run: scores nothing
      Kind(4, 4) = 1;
      Breaking(4, 4) = 4;  // countdown starts again
    }
    Strike(c.Row, c.Col, 15);
    std::set<std::pair<int, int>> broken;
    for (int r = 0; r < 32; ++r)
      for (int col = 0; col < 8; ++col)
        if (Breaking(r, col) != 0) {
          EXPECT_EQ(Breaking(r, col), 10);
          broken.insert({r, col});
        }
    EXPECT_EQ(broken, c.Broken) << "bomb at " << c.Row << ", " << c.Col;
  }
  EXPECT_EQ(s.Teams[0].Runs, 0);
}

TEST_F(BlockFixture, InTheBlockCountModeEveryStrikeCountsOne) {
  s.GameMode = ModeBlockCount;
  s.Player.Score = 41;
  const int64_t redraws = game.Picture.PanelRedraws;
  for (const int16_t kind : {15, 3, 1}) {
    s.BombPlaced = 1;
    s.Grid = StageGrid{};
    Strike(4, 2, kind);
    EXPECT_EQ(s.BombPlaced, 0);
  }
  EXPECT_EQ(s.Player.Score, 44);
  EXPECT_EQ(game.Picture.PanelRedraws, redraws + 3);
  AimAt(20, 0);  // nothing there: no hit, no count
  HitBlock(game, s.Player);
  EXPECT_EQ(s.Player.Score, 44);
}

TEST_F(BlockFixture, TheStageIsClearedTenDrawnFramesAfterItsLastTargetBreaks) {
  Kind(0, 0) = 1;
  Kind(3, 3) = 17;
  Kind(7, 7) = 3;
  EXPECT_EQ(StageCleared(s), 1);  // only blocks that may stay
  for (const int16_t kind : {2, 18, 19, 20, 21}) {
    Kind(9, 1) = kind;
    EXPECT_EQ(StageCleared(s), 0) << kind;
  }
  Kind(9, 1) = 0;
  Strike(12, 5, 2);
  for (int frame = 0; frame < 10; ++frame) {
    EXPECT_EQ(StageCleared(s), 0) << "frame " << frame;
    DrawBoard(game, 32);
  }
  EXPECT_EQ(StageCleared(s), 1);
  EXPECT_EQ(Kind(12, 5), 0);
}

// Board drawing with sheets whose every picture is a colour of its own.
struct BoardDrawing : BlockFixture {
  static Pixel Intact(int column) { return Rgb(10 + column, 1, 1); }
  static Pixel BreakingPicture(int column) { return Rgb(10 + column, 2, 2); }
  static constexpr Pixel Tile = Rgb(200, 100, 50);
  static constexpr Pixel Back = Rgb(0, 0, 77);

  BoardDrawing() {
    Surface blocks(1344, 32, Black), mask(1344, 32, White);
    for (int x = 0; x < 1344; ++x)
      for (int y = 0; y < 32; ++y) {
        blocks.Set(x, y, y < 16 ? Intact(x / 64) : BreakingPicture(x / 64));
        if (y >= 16) mask.Set(x, y, Black);
      }
    game.Sheets.Picblockbmp = {blocks, mask};
    Surface chars(992, 64, Black);
    for (int x = 256; x < 320; ++x)
      for (int y = 32; y < 48; ++y) chars.Set(x, y, Tile);
    game.Sheets.Piccharbmp = {chars, Surface(992, 64, White)};
    game.Picture.BackBuffer.Fill(Back);
  }

  Pixel At(int r, int c) const { return game.Picture.BackBuffer.At(64 * c + 30, 16 * r + 8); }
};

TEST_F(BoardDrawing, IntactBlocksShowTheirKindAndBreakingOnesTheirBreakingPicture) {
  Kind(0, 0) = 1;
  Kind(0, 1) = 21;
  Kind(0, 2) = 22;   // beyond the sheet: drawn as the unbreakable block
  Kind(0, 3) = -5;   // negative: nothing
  Kind(1, 0) = 4;
  Breaking(1, 0) = 3;
  Breaking(1, 1) = 10;  // an empty cell a bomb has marked: nothing
  Kind(1, 2) = 30;
  Breaking(1, 2) = 1;
  DrawBoard(game, 32);
  EXPECT_EQ(At(0, 0), Intact(0));
  EXPECT_EQ(At(0, 1), Intact(20));
  EXPECT_EQ(At(0, 2), Intact(2));
  EXPECT_EQ(At(0, 3), Back);
  EXPECT_EQ(At(1, 0), BreakingPicture(3));
  EXPECT_EQ(At(1, 1), Back);
  EXPECT_EQ(At(1, 2), BreakingPicture(2));
  EXPECT_EQ(Breaking(1, 0), 2);
  EXPECT_EQ(Breaking(1, 1), 9);
  EXPECT_EQ(Kind(1, 2), 0);  // its countdown ran out
}

TEST_F(BoardDrawing, TheUniformModeHidesTheKindUntilTheBlockBreaks) {
  s.GameMode = ModeHidden;
  Kind(5, 5) = 8;
  Kind(5, 6) = 999;
  Kind(6, 6) = 15;
  Breaking(6, 6) = 10;
  DrawBoard(game, 32);
  EXPECT_EQ(At(5, 5), Tile);
  EXPECT_EQ(At(5, 6), Tile);
  EXPECT_EQ(At(6, 6), BreakingPicture(14));
}

TEST_F(BoardDrawing, OnlyTheRowsDrawnAreCountedDown) {
  Kind(7, 0) = 1;
  Breaking(7, 0) = 5;
  Kind(8, 0) = 1;
  Breaking(8, 0) = 5;
  DrawBoard(game, 8);
  EXPECT_EQ(Breaking(7, 0), 4);
  EXPECT_EQ(Breaking(8, 0), 5);
  EXPECT_EQ(At(8, 0), Back);
}

}  // namespace
}  // namespace pomute

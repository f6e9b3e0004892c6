// The block-count mode: the start banner with play frozen, the cluster
// placement and its attempts, the one strike per cluster, one point per hit,
// and the game over with the best count saved; and a game of the real
// program from the title and back.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "end_to_end.h"
#include "gfx/screen.h"
#include "mode_support.h"
#include "modes/block_count_mode.h"
#include "shell/arith.h"

namespace pomute {
namespace {

using Place = std::pair<int, int>;  // (row, column) of a cell

struct BlockCount : testing::ModeFixture {
  BlockCount() : ModeFixture(ModeBlockCount) {}

  std::set<Place> Bombs() {
    std::set<Place> cells;
    for (int r = 0; r < StageGrid::Rows; ++r)
      for (int c = 0; c < StageGrid::Cols; ++c)
        if (Kind(r, c) == 15) cells.insert({r, c});
    return cells;
  }

  // Past the start banner, with the board holding just the cluster whose
  // lower left cell is (row, col).
  void PlayOn(int row, int col) {
    Run(50);
    s.Grid.Kind.fill(0);
    s.Grid.Breaking.fill(0);
    for (const Place& cell : ClusterAt(row, col)) Kind(cell.first, cell.second) = 15;
  }

  static std::set<Place> ClusterAt(int row, int col) {
    return {{row, col}, {row, col + 1}, {row - 1, col}, {row - 1, col + 1}};
  }

  // The place an attempt of the placement draws: its row, then its column.
  static Place Attempt(GameRandom& random) {
    const int row = FloorToInt(9 * random.Next() + 1);
    return {row, FloorToInt(7 * random.Next())};
  }
};

TEST_F(BlockCount, TheFirstFrameSetsUpAndPlacesAClusterThatStandsUnderTheFrozenBanner) {
  p.Score = 0;
  Run(1, {VkZ, VkLeft});
  EXPECT_TRUE(game.Picture.PanelVisible);
  EXPECT_EQ(game.Picture.PanelRedraws, 1);
  EXPECT_EQ(s.RunBlockCountMode.IntroOn, 1);
  EXPECT_EQ(s.BombPlaced, 1);
  const auto cluster = Bombs();
  ASSERT_EQ(cluster.size(), 4u);
  const uint64_t draws = s.Random.Draws();

  Run(49, {VkZ, VkLeft});  // the banner's frames: nothing moves, nothing is re-placed
  EXPECT_EQ(s.RunBlockCountMode.IntroOn, 0);
  EXPECT_EQ(p.X, 256);
  EXPECT_EQ(s.BallLive, 0);
  EXPECT_EQ(s.Ball.X, 264);
  EXPECT_EQ(Bombs(), cluster);
  EXPECT_EQ(s.Random.Draws(), draws);

  Run(1, {VkZ, VkLeft});  // play: the batter walks and the bunt launches the ball
  EXPECT_EQ(p.X, 251);
  EXPECT_EQ(s.BallLive, 1);
  EXPECT_EQ(Bombs(), cluster);
}

TEST_F(BlockCount, AClusterLandsOnTheFirstFreePlaceDrawnRowThenColumn) {
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    // Rows 0..9 littered with blocks, one cell in three.
    s.Grid = StageGrid{};
    for (int r = 0; r <= 9; ++r)
      for (int c = 0; c < StageGrid::Cols; ++c) Kind(r, c) = (r * 5 + c * 3 + seed) % 3 == 0;
    const StageGrid before = s.Grid;
    s.Random.Seed(seed);
    GameRandom replay;
    replay.Seed(seed);
    Place want;
    int attempts = 0;
    do {
      want = Attempt(replay);
      ++attempts;
    } while (!(before.Kind[StageGrid::Index(want.first, want.second)] == 0 &&
               before.Kind[StageGrid::Index(want.first, want.second + 1)] == 0 &&
               before.Kind[StageGrid::Index(want.first - 1, want.second)] == 0 &&
               before.Kind[StageGrid::Index(want.first - 1, want.second + 1)] == 0));

    PlaceCluster(s);
    EXPECT_EQ(Bombs(), ClusterAt(want.first, want.second)) << "seed " << seed;
    EXPECT_EQ(s.Random.Draws(), 2u * attempts) << "seed " << seed;
    for (const Place& cell : Bombs()) {
      EXPECT_LE(cell.first, 9);
      EXPECT_EQ(before.Kind[StageGrid::Index(cell.first, cell.second)], 0) << "seed " << seed;
    }
    for (int i = 0; i < StageGrid::Cells; ++i) {
      if (s.Grid.Kind[i] != 15) {
        EXPECT_EQ(s.Grid.Kind[i], before.Kind[i]) << "seed " << seed;
      }
    }
    EXPECT_EQ(s.BombPlaced, 1);
  }
}

TEST_F(BlockCount, WithNoFreePlaceEveryAttemptIsMadeAndTheLastOneIsUsed) {
  s.Grid.Kind.fill(3);
  s.RunBlockCountMode.Restruck = 1;
  GameRandom replay;
  replay.Seed(5);
  Place last;
  for (int attempt = 0; attempt < ClusterAttempts; ++attempt) last = Attempt(replay);

  PlaceCluster(s);
  EXPECT_EQ(s.Random.Draws(), 2u * 32001u);
  EXPECT_EQ(Bombs(), ClusterAt(last.first, last.second));
  EXPECT_EQ(s.RunBlockCountMode.Restruck, 0);
  EXPECT_EQ(s.BombPlaced, 1);
}

TEST_F(BlockCount, ANewClusterOnCellsTheLastBlastMarkedStaysUntilItIsHit) {
  PlayOn(5, 3);
  Fly(200, 90, 90);  // just under (5, 3), going up
  // With this seed the next cluster lands on cells the blast leaves empty
  // but counting down.
  s.Random.Seed(12);
  Run(1);
  ASSERT_EQ(p.Score, 1);
  std::set<Place> marked;
  for (int r = 0; r < StageGrid::Rows; ++r)
    for (int c = 0; c < StageGrid::Cols; ++c)
      if (Kind(r, c) == 0 && Breaking(r, c) > 0) marked.insert({r, c});

  Run(1);  // the next cluster
  std::set<Place> fresh;
  for (const Place& cell : Bombs())
    if (Breaking(cell.first, cell.second) == 0 || marked.count(cell)) fresh.insert(cell);
  bool onMarked = false;
  for (const Place& cell : fresh) onMarked = onMarked || marked.count(cell) > 0;
  ASSERT_TRUE(onMarked) << "the seed no longer puts the cluster on a marked cell";

  s.BallLive = 0;  // the ball out of the way: nothing hits the new cluster
  s.Ball.Y = 600;
  Run(12);
  for (const Place& cell : fresh) {
    EXPECT_EQ(Kind(cell.first, cell.second), 15) << cell.first << "," << cell.second;
    EXPECT_EQ(Breaking(cell.first, cell.second), 0);
  }
  EXPECT_EQ(s.BombPlaced, 1);
}

struct StrikeCase {
  const char* Name;
  int Key;  // the key held, 0 for none
  int16_t Restruck;
  int16_t Cooldown;
  int16_t Rebounded;
  bool Turned;         // the ball leaves going up
  int16_t WantRestruck;
  double WantSpeed;
};

class OneStrike : public BlockCount, public ::testing::WithParamInterface<StrikeCase> {};

TEST_P(OneStrike, TheBallInFlightIsStruckOncePerCluster) {
  const StrikeCase& c = GetParam();
  PlayOn(2, 0);
  s.RunBlockCountMode.Restruck = c.Restruck;
  p.HitCooldown = c.Cooldown;
  Fly(264, 450, 270, 4);  // coming down into the bat zone
  s.Ball.Rebounded = c.Rebounded;
  if (c.Key != 0) {
    Run(1, {c.Key});
  } else {
    Run(1);
  }
  EXPECT_EQ(s.RunBlockCountMode.Restruck, c.WantRestruck);
  EXPECT_EQ(s.Ball.Angle < 180, c.Turned) << s.Ball.Angle;
  EXPECT_EQ(s.Ball.Speed, c.WantSpeed);
}

INSTANTIATE_TEST_SUITE_P(
    Table, OneStrike,
    ::testing::Values(
        StrikeCase{"SwingStrikes", VkX, 0, 0, 0, true, 1, 4},
        StrikeCase{"BuntStrikes", VkZ, 0, 0, 1, true, 1, 2},
        StrikeCase{"SecondSwingMisses", VkX, 1, 0, 0, false, 1, 4},
        StrikeCase{"SecondBuntMisses", VkZ, 1, 0, 1, false, 1, 4},
        // A bunt at a ball that has not rebounded does nothing to it, yet
        // it was a strike all the same.
        StrikeCase{"IdleBuntUsesItUp", VkZ, 0, 0, 0, false, 1, 2},
        StrikeCase{"SwingInTheCooldownKeepsIt", VkX, 0, 5, 0, false, 0, 4},
        StrikeCase{"NoButtonNoStrike", 0, 0, 0, 1, false, 0, 4}),
    [](const auto& info) { return info.param.Name; });

TEST_F(BlockCount, ABallStruckOnceAndBackWithoutAHitCannotBeStruckAgainAndIsLost) {
  PlayOn(2, 0);           // the cluster far left, out of the ball's way
  Fly(264, 400, 90, 2);  // straight up the middle, off the top and back down
  s.Ball.Rebounded = 0;
  int strikes = 0;
  double lastAngle = s.Ball.Angle;
  for (int frame = 0; frame < 800 && s.GameMode == ModeBlockCount; ++frame) {
    Run(1, {VkZ});  // bunting all along
    if (lastAngle > 180 && s.Ball.Angle < 180 && s.Ball.Y > 400) ++strikes;
    lastAngle = s.Ball.Angle;
  }
  EXPECT_EQ(strikes, 1);
  EXPECT_EQ(p.Score, 0);
  EXPECT_EQ(s.GameMode, ModeTitle);  // lost, and the game-over banner ran out
}

class EveryHit : public BlockCount, public ::testing::WithParamInterface<Place> {};

TEST_P(EveryHit, CountsOneBreaksTheWholeClusterAndBringsTheNext) {
  const auto [row, col] = GetParam();
  PlayOn(6, 2);
  s.RunBlockCountMode.Restruck = 1;
  p.Score = 998;
  Fly(64 * col + 8, 16 * row + 10, 90);  // just under the block, going up
  const int64_t redraws = game.Picture.PanelRedraws;
  Run(1);
  EXPECT_EQ(p.Score, 999);
  EXPECT_EQ(game.Picture.PanelRedraws, redraws + 1);
  EXPECT_EQ(s.BombPlaced, 0);
  for (const Place& cell : ClusterAt(6, 2)) EXPECT_GT(Breaking(cell.first, cell.second), 0);

  s.BallLive = 0;  // the ball back on the bat, clear of the next cluster
  s.Ball.Y = 456;
  Run(1);  // a fresh cluster and a fresh strike
  EXPECT_EQ(p.Score, 999);
  EXPECT_EQ(s.BombPlaced, 1);
  EXPECT_EQ(s.RunBlockCountMode.Restruck, 0);
  int standing = 0;
  for (const Place& cell : Bombs()) standing += Breaking(cell.first, cell.second) == 0;
  EXPECT_EQ(standing, 4);
}

INSTANTIATE_TEST_SUITE_P(FourBlocks, EveryHit,
                         ::testing::Values(Place{6, 2}, Place{6, 3}, Place{5, 2}, Place{5, 3}));

struct EndCase {
  int32_t Score;
  int16_t Best;
  const char* WantFile;  // null: no file written
};

class GameOver : public BlockCount, public ::testing::WithParamInterface<EndCase> {};

TEST_P(GameOver, RunsTheBannerWithPlayGoingOnThenSavesAndReturnsToTheTitle) {
  const EndCase& c = GetParam();
  s.BestCount = c.Best;
  PlayOn(2, 0);
  p.Score = c.Score;
  Fly(264, 600, 270);  // below the playfield: lost
  Run(1, {VkRight});
  EXPECT_EQ(s.RunBlockCountMode.OverOn, 1);
  Run(99, {VkRight});  // the banner's frames, the batter still walking
  EXPECT_EQ(s.RunBlockCountMode.OverTicks, 100);
  EXPECT_EQ(p.X, 461);
  EXPECT_EQ(s.GameMode, ModeBlockCount);

  Run(1);
  EXPECT_EQ(s.GameMode, ModeTitle);
  EXPECT_EQ(s.TitleReady, 0);
  EXPECT_EQ(s.RunBlockCountMode.Ready, 0);
  EXPECT_EQ(s.RunBlockCountMode.OverTicks, 0);
  const auto file = dir.Path() / "user_data" / "ブロック数.txt";
  if (c.WantFile == nullptr) {
    EXPECT_FALSE(std::filesystem::exists(file));
  } else {
    EXPECT_EQ(testing::ReadFile(file), c.WantFile);
  }

  s.GameMode = ModeBlockCount;  // chosen again: a new game from the start
  Run(1);
  EXPECT_EQ(s.RunBlockCountMode.IntroOn, 1);
  EXPECT_EQ(s.BallLive, 0);
  EXPECT_EQ(Bombs().size(), 4u);
}

INSTANTIATE_TEST_SUITE_P(Table, GameOver,
                         ::testing::Values(EndCase{1, 0, "1\r\n"}, EndCase{1234, 57, "1234\r\n"},
                                           EndCase{57, 57, nullptr}, EndCase{0, 0, nullptr}));

TEST_F(EndToEnd, TheBlockCountModeIsPlayedFromTheTitleToTheSavedCountAndBack) {
  // Row 1 of the title, then the bunt button held all game long.
  const auto script = Script("1 -\n1 DOWN\n1 -\n3000 Z\n");
  const auto state = dir.Path() / "state.json";
  const auto shot = dir.Path() / "shot.png";
  auto run = Pomute(Headless("--seed 4 --frames 200 --input '" + script.string() +
                             "' --dump-state '" + state.string() + "' --screenshot '" +
                             shot.string() + "'"));
  ASSERT_EQ(run.status, 0) << run.err;
  auto j = Dump();
  EXPECT_EQ(j["GameMode"], 2);
  EXPECT_EQ(j["RunBlockCountMode"]["IntroOn"], 0);
  EXPECT_EQ(j["BallLive"], 1);
  EXPECT_EQ(std::count(j["Grid"]["Kind"].begin(), j["Grid"]["Kind"].end(), 15), 4);
  EXPECT_EQ(ReadPng(shot).At(700, 210), PanelColour) << "the panel is shown";

  run = Pomute(Headless("--seed 4 --input '" + script.string() + "' --dump-state '" +
                        state.string() + "'"));
  ASSERT_EQ(run.status, 0) << run.err;
  j = Dump();
  EXPECT_EQ(j["GameMode"], 0);
  EXPECT_EQ(j["RunBlockCountMode"]["Ready"], 0);
  EXPECT_EQ(j["Title"]["Cursor"], 1);
  // This seed's game counts blocks before the ball is lost.
  const std::string saved = testing::ReadFile(data / "user_data" / "ブロック数.txt");
  ASSERT_GE(saved.size(), 3u);
  EXPECT_EQ(saved.substr(saved.size() - 2), "\r\n");
  EXPECT_GE(std::stoi(saved), 1);
}

}  // namespace
}  // namespace pomute

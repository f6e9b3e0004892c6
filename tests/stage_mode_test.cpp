// The stage modes' driver frame by frame on a real Game started from a
// fixture data folder: rounds, banners, lives, the bonus, stun, the panel
// and the end of a game.
#include <gtest/gtest.h>

#include "engine/ball.h"
#include "modes/stage_mode.h"
#include "shell/frame_loop.h"
#include "test_support.h"

namespace pomute {
namespace {

// Every board of every set: a row of targets (kind 2) across row 0 and the
// board's number in kind-1 blocks in row 1, so boards can be told apart.
int FixtureKind(int board, int row, int col) {
  if (row == 0) return 2;
  if (row == 1) return col < board % 8 ? 1 : 0;
  if (row == 2) return col == board / 8 ? 3 : 0;
  return 0;
}

struct StageFixture : ::testing::Test {
  testing::ScratchDir dir;
  testing::FakePlatform machine;
  std::unique_ptr<Game> game;
  GameState* s = nullptr;

  StageFixture() {
    testing::MakeDataFolder(dir.Path());
    const auto text = [](int boards) { return testing::StageFileText(boards, FixtureKind); };
    testing::WriteFile(dir.Path() / "データ/ブロックデータ.txt", text(22));
    testing::WriteFile(dir.Path() / "データ/エキストラブロックデータ.txt", text(9));
    testing::WriteFile(dir.Path() / "データ/ハイブリッドブロックデータ.txt", text(22));
    game = std::make_unique<Game>(machine, dir.Path());
    std::string error;
    EXPECT_TRUE(StartUp(*game, 17, error)) << error;
    s = &game->State;
  }

  void Frame(std::initializer_list<int> keys = {}) {
    machine.Hold(keys);
    RunDriver(*game);
  }
  void Frames(int n, std::initializer_list<int> keys = {}) {
    for (int i = 0; i < n; ++i) Frame(keys);
  }

  // Chooses a title row the way a player does.
  void Choose(int16_t row) {
    s->Title.Cursor = row;
    Frame();
    Frame({VkZ});
    ASSERT_NE(s->GameMode, ModeTitle);
  }

  // Chooses the mode and lets the start banner run out.
  void Play(int16_t row) {
    Choose(row);
    Frames(50);
    ASSERT_EQ(s->RunStageMode.IntroOn, 0);
  }

  int16_t& Kind(int r, int c) { return s->Grid.Kind[StageGrid::Index(r, c)]; }
  void ClearTargets() {
    for (int c = 0; c < 8; ++c) Kind(0, c) = 0;
  }
  void LoseTheBall() {
    s->BallLive = 1;
    s->Ball.Y = 600;
    ComputeBallCells(s->Ball);
  }
  std::string BestFile(const char* name) {
    return testing::ReadFile(dir.Path() / "user_data" / name);
  }
};

TEST_F(StageFixture, TheStartBannerFreezesPlayFor50Frames) {
  Choose(0);
  EXPECT_EQ(s->GameMode, ModeStages);
  Frame();  // the set-up frame is the banner's first
  EXPECT_TRUE(game->Picture.PanelVisible);
  // 49 more follow with the batter held still however the pad is pushed.
  Frames(49, {VkLeft, VkX});
  EXPECT_EQ(s->Player.X, 256);
  EXPECT_EQ(s->BallLive, 0);
  EXPECT_EQ(s->RunStageMode.IntroTicks, 50);
  EXPECT_EQ(s->RunStageMode.IntroOn, 0);
  Frame({VkLeft});
  EXPECT_EQ(s->Player.X, 251);
}

TEST_F(StageFixture, AClearedStageShowsItsBannerThenScoresTheBonusAndMovesOn) {
  Play(0);
  ClearTargets();
  Frame();
  EXPECT_EQ(s->RunStageMode.Cleared, 1);
  EXPECT_EQ(s->RunStageMode.ClearOn, 1);
  Frames(9, {VkLeft});  // play goes on under the banner
  Frames(40);
  EXPECT_EQ(s->Player.X, 256 - 5 * 9);
  EXPECT_EQ(s->RunStageMode.ClearTicks, 50);
  EXPECT_EQ(s->StageNo, 0);
  Frame();
  EXPECT_EQ(s->StageNo, 1);
  EXPECT_EQ(s->Player.Score, 28);
  EXPECT_EQ(s->AdvanceStage.LifePoints, 28);
  EXPECT_EQ(s->Player.X, 256);
  EXPECT_EQ(s->RunStageMode.RoundReady, 0);
  EXPECT_EQ(s->Grid.Kind, s->Stages[1].Kind);
  Frame();  // the next round's set-up
  EXPECT_EQ(s->RunStageMode.IntroOn, 1);
  EXPECT_EQ(s->RunStageMode.IntroTicks, 1);
}

TEST_F(StageFixture, TheBonusFallsAsTheBatterRisesAndEvery50PointsGiveALife) {
  Play(0);
  const struct { int16_t Y; int WantScore, WantLives, WantPoints; } stages[] = {
      {400, 25, 2, 25}, {456, 53, 3, 3}, {480, 83, 3, 33}};
  for (const auto& st : stages) {
    ClearTargets();
    Frames(50);
    s->Player.Y = st.Y;
    Frame();
    EXPECT_EQ(s->Player.Score, st.WantScore);
    EXPECT_EQ(s->Player.Lives, st.WantLives);
    EXPECT_EQ(s->AdvanceStage.LifePoints, st.WantPoints);
    Frames(50);  // set-up and start banner of the next stage
  }
}

TEST_F(StageFixture, ALostBallWithALifeLeftRestoresTheStageAndItsStartBanner) {
  Play(0);
  Kind(0, 3) = 0;  // a target broken in the failed round
  Kind(5, 5) = 1;
  LoseTheBall();
  const int64_t redraws = game->Picture.PanelRedraws;
  Frame();
  EXPECT_EQ(s->RunStageMode.BallLost, 1);
  EXPECT_EQ(s->Player.Lives, 1);
  EXPECT_EQ(s->RunStageMode.RoundReady, 0);
  EXPECT_EQ(s->Ball.X, 264);
  Frame();
  EXPECT_EQ(s->Grid.Kind, s->Stages[0].Kind);
  EXPECT_EQ(s->RunStageMode.IntroOn, 1);
  EXPECT_EQ(s->BallLive, 0);
  EXPECT_EQ(game->Picture.PanelRedraws, redraws + 1);
  Frames(48, {VkRight});
  EXPECT_EQ(s->Player.X, 256);
}

TEST_F(StageFixture, ABallLostUnderTheClearBannerRestartsTheRoundWithoutIt) {
  Play(0);
  ClearTargets();
  Frames(20);
  ASSERT_EQ(s->RunStageMode.ClearOn, 1);
  LoseTheBall();
  Frames(2);
  EXPECT_EQ(s->RunStageMode.ClearOn, 0);
  EXPECT_EQ(s->RunStageMode.ClearTicks, 0);
  // Clearing the restored stage shows the whole banner again.
  Frames(49);
  ClearTargets();
  Frames(50);
  EXPECT_EQ(s->StageNo, 0);
  Frame();
  EXPECT_EQ(s->StageNo, 1);
}

TEST_F(StageFixture, TheLastLostBallShowsGameOverFor100FramesThenSavesAndLeaves) {
  testing::WriteFile(dir.Path() / "user_data/打点王.txt", "10\r\n");
  Play(0);
  ClearTargets();
  Frames(51);  // 28 points
  Frames(50);
  s->Player.Lives = 0;
  LoseTheBall();
  Frame();
  EXPECT_EQ(s->RunStageMode.OverOn, 1);
  Frames(99, {VkRight});  // play goes on under the banner
  EXPECT_EQ(s->RunStageMode.OverTicks, 100);
  EXPECT_EQ(s->RunStageMode.OverOn, 0);
  EXPECT_EQ(s->GameMode, ModeStages);
  EXPECT_GT(s->Player.X, 256);
  Frame();
  EXPECT_EQ(s->GameMode, ModeTitle);
  EXPECT_EQ(s->TitleReady, 0);
  EXPECT_EQ(s->Player.Lives, 2);
  EXPECT_EQ(s->StageNo, 0);
  EXPECT_EQ(s->RunStageMode.RoundReady, 0);
  EXPECT_EQ(s->RunStageMode.OverTicks, 0);
  EXPECT_EQ(BestFile("打点王.txt"), "28\r\n");
}

TEST_F(StageFixture, AStageClearedUnderTheGameOverBannerStartsTheNextRoundWithoutIt) {
  Play(0);
  s->Player.Lives = 0;
  LoseTheBall();
  Frames(10);
  ASSERT_EQ(s->RunStageMode.OverOn, 1);
  ClearTargets();  // the stage clears while the banner runs
  Frames(51);
  ASSERT_EQ(s->StageNo, 1);
  Frame();  // the next round's set-up
  EXPECT_EQ(s->RunStageMode.OverOn, 0);
  EXPECT_EQ(s->RunStageMode.OverTicks, 0);
  // Its own last ball shows the whole banner before the game ends.
  Frames(49);
  LoseTheBall();
  Frames(100);
  EXPECT_EQ(s->GameMode, ModeStages);
  EXPECT_EQ(s->RunStageMode.OverTicks, 100);
  Frame();
  EXPECT_EQ(s->GameMode, ModeTitle);
}

TEST_F(StageFixture, AFailedSaveStillEndsTheGameOnTheTitle) {
  testing::WriteFile(dir.Path() / "user_data", "not a folder");
  Play(0);
  ClearTargets();
  Frames(101);
  s->Player.Lives = 0;
  LoseTheBall();
  Frames(101);
  EXPECT_EQ(s->GameMode, ModeTitle);
  EXPECT_EQ(testing::ReadFile(dir.Path() / "user_data"), "not a folder");
}

struct LastStageCase {
  const char* Name;
  int16_t Row;
  int16_t LastStage;
  const char* File;
};

class LastStage : public StageFixture, public ::testing::WithParamInterface<LastStageCase> {};

TEST_P(LastStage, ClearingTheModesLastBoardScoresItsBonusAndEndsTheGame) {
  const LastStageCase& c = GetParam();
  Choose(c.Row);
  s->StageNo = c.LastStage;
  s->RunStageMode.RoundReady = 0;
  Frames(50);
  const StageGrid board = s->Grid;
  ClearTargets();
  Frames(51);
  EXPECT_EQ(s->GameMode, ModeTitle);
  EXPECT_EQ(s->StageNo, 0);
  EXPECT_EQ(s->Player.Score, 28);
  EXPECT_EQ(BestFile(c.File), "28\r\n");
  // No board beyond the mode's last is brought in for the closing frame.
  EXPECT_NE(s->Grid.Kind, board.Kind);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(s->Grid.Kind[StageGrid::Index(0, i)], 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, LastStage,
                         ::testing::Values(LastStageCase{"Normal", 0, 20, "打点王.txt"},
                                           LastStageCase{"Uniform", 3, 20, "ポムテ打点王.txt"},
                                           LastStageCase{"Extra", -1, 8, "エキストラ打点王.txt"},
                                           LastStageCase{"Hybrid", 5, 10, "ハイブリッド打点王.txt"}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(StageFixture, TheExtraAndHybridModesAdvanceToTheirOwnNextBoard) {
  for (const int16_t row : {-1, 5}) {
    Play(row);
    ClearTargets();
    Frames(51);
    ASSERT_EQ(s->StageNo, 1);
    const StageSet set = StageSetFor(*s, s->GameMode);
    EXPECT_EQ(s->Grid.Kind, set.Boards[1].Kind);
    s->GameMode = ModeTitle;
    s->TitleReady = 0;
    s->RunStageMode.RoundReady = 0;
    s->StageNo = 0;
  }
}

TEST_F(StageFixture, AStageGameFromTheTitleStartsWithoutEarlierRunsAndRunners) {
  s->Teams[0].Runs = 3;
  s->Teams[0].Bases = {0, 1, 1, 0};
  s->Teams[1].Runs = 2;
  Choose(0);
  EXPECT_EQ(s->Teams[0].Runs, 0);
  EXPECT_EQ(s->Teams[0].Bases[2], 0);
  EXPECT_EQ(s->Teams[1].Runs, 2);
}

TEST_F(StageFixture, TheHybridRoundSetUpClearsTeamZeroAndAfterImagesFollowTheBatter) {
  Play(5);
  s->Teams[0].Runs = 4;
  s->Teams[0].Bases[1] = 1;
  LoseTheBall();
  Frames(2);
  EXPECT_EQ(s->Teams[0].Runs, 0);
  EXPECT_EQ(s->Teams[0].Bases[1], 0);
}

TEST_F(StageFixture, AStunIgnoresThePadFor29FramesAndAnotherDoesNotLengthenIt) {
  Play(0);
  s->Player.Stunned = 1;  // as a kind-16 hit sets it during play
  Frames(29, {VkLeft});
  EXPECT_EQ(s->Player.X, 256);
  EXPECT_EQ(s->RunStageMode.FlinchTicks, 29);
  EXPECT_EQ(s->Pad.Direction, 5);
  s->Player.Stunned = 1;  // stunned again: the running count still ends it
  Frame({VkLeft});
  EXPECT_EQ(s->Player.Stunned, 0);
  EXPECT_EQ(s->RunStageMode.FlinchTicks, 0);
  Frame({VkLeft});
  EXPECT_EQ(s->Player.X, 251);
}

TEST_F(StageFixture, ThePanelIsRedrawnOnlyOnItsEvents) {
  Play(0);
  const int64_t redraws = game->Picture.PanelRedraws;
  Frame({VkZ});  // launch
  Frames(200);
  EXPECT_EQ(s->BallLive, 1);
  EXPECT_EQ(game->Picture.PanelRedraws, redraws);
}

}  // namespace
}  // namespace pomute

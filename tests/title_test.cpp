/*
 * Drives the title screen frame by frame on a fake platform and checks cursor movement, choosing a
 * mode, loading of best scores and the drawn picture. Each Frame call replaces the held keys and
 * runs the title once, while the game state carries over between calls. Tests that choose a mode
 * first run a frame with no button, because a button already held on entry is ignored.
 */
#include <gtest/gtest.h>

#include "shell/best_score.h"
#include "shell/title.h"
#include "test_support.h"

namespace pomute {
namespace {

using testing::FakePlatform;

struct TitleFixture : ::testing::Test {
  // The order of these members matters: game is built from machine and dir, and s refers into
  // game, so both must already exist.
  FakePlatform machine;
  testing::ScratchDir dir;
  Game game{machine, dir.Path()};
  GameState& s = game.State;

  // Runs one title frame with these keys held.
  void Frame(std::initializer_list<int> keys) {
    machine.Hold(keys);
    RunTitle(game);
  }
  // The cursor rows after each of n frames with these keys held.
  std::vector<int> Rows(int n, std::initializer_list<int> keys) {
    std::vector<int> rows;
    for (int i = 0; i < n; ++i) {
      Frame(keys);
      rows.push_back(s.Title.Cursor);
    }
    return rows;
  }
};

TEST_F(TitleFixture, HoldingUpMovesAtOnceThenEveryTenthFrameAndStopsAtTheTop) {
  // Moves fall on hold counts 1 and 11, which are indexes 0 and 10 here. A move at count 21 would
  // pass the top row, -2.
  const auto rows = Rows(22, {VkUp});
  EXPECT_EQ(rows[0], -1);
  for (int i = 1; i < 10; ++i) EXPECT_EQ(rows[i], -1) << "frame " << i + 1;
  EXPECT_EQ(rows[10], -2);
  EXPECT_EQ(rows[21], -2);
  EXPECT_EQ(s.Title.HoldTicks, 0) << "pushing against the end resets the hold";
}

TEST_F(TitleFixture, HoldingDownRepeatsEveryTenFrames) {
  const auto rows = Rows(21, {VkDown});
  EXPECT_EQ(rows[0], 1);
  EXPECT_EQ(rows[9], 1);
  EXPECT_EQ(rows[10], 2);
  EXPECT_EQ(rows[20], 3);
}

TEST_F(TitleFixture, OnlyPureUpOrDownMovesAndAnythingElseResetsTheHold) {
  Frame({VkUp, VkRight});  // code 3
  EXPECT_EQ(s.Title.Cursor, 0);
  Frame({VkLeft});
  EXPECT_EQ(s.Title.Cursor, 0);
  Frame({VkDown});
  Frame({});
  EXPECT_EQ(s.Title.HoldTicks, 0);
  Frame({VkDown});
  EXPECT_EQ(s.Title.Cursor, 2) << "a fresh hold moves at once";
}

TEST_F(TitleFixture, SwitchingFromUpToDownKeepsCountingTheSameHold) {
  s.Title.Cursor = 2;
  Frame({VkUp});  // hold 1: row 1
  // Both directions share one hold count, so changing direction does not earn the immediate move
  // that a fresh press gets.
  Frame({VkDown});  // hold 2: no move
  EXPECT_EQ(s.Title.Cursor, 1);
  EXPECT_EQ(s.Title.HoldTicks, 2);
}

TEST_F(TitleFixture, FromRowFourDownMovesOnceThenTheHoldResets) {
  s.Title.Cursor = 4;
  Frame({VkDown});
  EXPECT_EQ(s.Title.Cursor, 5);
  // Row 5 is the last, so this push leaves the count at 0 instead of 2.
  Frame({VkDown});
  EXPECT_EQ(s.Title.HoldTicks, 0);
}

TEST_F(TitleFixture, AButtonHeldIntoTheTitleChoosesNothingUntilLetGo) {
  for (int i = 0; i < 5; ++i) Frame({VkZ});
  EXPECT_EQ(s.GameMode, ModeTitle);
  Frame({});
  Frame({VkZ});
  EXPECT_EQ(s.GameMode, ModeStages);
}

TEST_F(TitleFixture, KeyboardChoosesWithZAndWithZAndXButNotXAlone) {
  Frame({});
  Frame({VkX});
  EXPECT_EQ(s.GameMode, ModeTitle);
  // Z counts here without another empty frame, since X alone did not use up the earlier release.
  Frame({VkZ, VkX});
  EXPECT_EQ(s.GameMode, ModeStages);
}

TEST_F(TitleFixture, JoystickChoosesWithButtonOneAloneOnly) {
  machine.Joy = JoystickReading{0, 32767, 32767, 0};
  RunTitle(game);
  // Buttons 1 and 2 together choose nothing, yet dropping to button 1 alone then chooses without a
  // full release.
  machine.Joy.Buttons = 3;
  RunTitle(game);
  EXPECT_EQ(s.GameMode, ModeTitle);
  machine.Joy.Buttons = 1;
  RunTitle(game);
  EXPECT_EQ(s.GameMode, ModeStages);
}

TEST_F(TitleFixture, EachRowStartsItsModeAndReadsItsBestScore) {
  struct Row {
    int16_t cursor;
    int16_t mode;
    const char* file;
    int16_t GameState::*best;
  };
  const Row rows[] = {
      {-2, ModeScroller, nullptr, nullptr},
      {-1, ModeExtra, "user_data/エキストラ打点王.txt", &GameState::BestExtra},
      {0, ModeStages, "user_data/打点王.txt", &GameState::BestStages},
      {1, ModeBlockCount, "user_data/ブロック数.txt", &GameState::BestCount},
      {3, ModeHidden, "user_data/ポムテ打点王.txt", &GameState::BestHidden},
      {4, ModeBaseball, nullptr, nullptr},
      {5, ModeHybrid, "user_data/ハイブリッド打点王.txt", &GameState::BestHybrid},
  };
  int16_t stored = 40;
  for (const auto& row : rows) {
    if (row.file) testing::WriteFile(dir.Path() / row.file, std::to_string(++stored) + "\r\n");
  }
  // Counts again from 40 in the same row order, so the five files hold 41 to 45 and a mode that
  // read another's file would show the wrong number.
  stored = 40;
  for (const auto& row : rows) {
    // Since s is a reference, this resets the game's own state, so each row enters the title
    // afresh. The cursor has to be set after it.
    s = GameState{};
    s.Title.Cursor = row.cursor;
    Frame({});
    Frame({VkZ});
    EXPECT_EQ(s.GameMode, row.mode) << "row " << row.cursor;
    if (row.best) {
      EXPECT_EQ(s.*(row.best), ++stored) << "row " << row.cursor;
    }
  }
}

TEST_F(TitleFixture, RowTwoChoosesNothingButMovingOnWithTheButtonHeldChoosesThere) {
  s.Title.Cursor = 2;
  Frame({});
  Frame({VkZ});
  EXPECT_EQ(s.GameMode, ModeTitle);
  // The move is applied before the choice within one frame, so the held Z acts on row 3, not on
  // row 2.
  Frame({VkZ, VkDown});
  EXPECT_EQ(s.Title.Cursor, 3);
  EXPECT_EQ(s.GameMode, ModeHidden);
}

TEST_F(TitleFixture, EnteringTheTitleHidesThePanelAndClearsTheScoreButKeepsTheCursor) {
  s.Title.Cursor = 3;
  s.Player.Score = 77;
  // A stale release flag: if entry did not clear it, the held Z would start row 3's mode in this
  // very frame.
  s.Title.Released = 1;
  game.Picture.PanelVisible = true;
  Frame({VkZ});
  EXPECT_FALSE(game.Picture.PanelVisible);
  EXPECT_EQ(s.Player.Score, 0);
  EXPECT_EQ(s.Title.Cursor, 3);
  EXPECT_EQ(s.GameMode, ModeTitle) << "Released was cleared on entry";
  EXPECT_EQ(s.TitleReady, 1);
}

TEST_F(TitleFixture, DrawsThePictureAndTheCursorEnlargedBesideTheRow) {
  testing::MakeDataFolder(dir.Path());
  std::string error;
  // Stops the test on failure, as the colours below come from the loaded sheets.
  ASSERT_TRUE(LoadAllSheets(machine, dir.Path(), game.Sheets, error)) << error;
  s.Title.Cursor = -2;
  Frame({});
  const Surface& back = game.Picture.BackBuffer;
  EXPECT_EQ(back.At(0, 0), testing::FixtureTitleColour);
  EXPECT_EQ(back.At(767, 511), testing::FixtureTitleColour);
  // The 32 x 32 bat is stretched to 48 x 48 at (70, 59).
  EXPECT_EQ(back.At(70, 59), testing::FixtureCursorColour);
  // The last covered pixel is 70 + 48 - 1 = 117 across and 59 + 48 - 1 = 106 down; one step
  // further either way shows the title again.
  EXPECT_EQ(back.At(117, 106), testing::FixtureCursorColour);
  EXPECT_EQ(back.At(118, 106), testing::FixtureTitleColour);
  EXPECT_EQ(back.At(117, 107), testing::FixtureTitleColour);
}

}  // namespace
}  // namespace pomute

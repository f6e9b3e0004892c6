// The autoplay bot's own parts: its look-ahead must foresee the real game
// exactly, its title keys must reach every mode, its record must replay
// frame for frame, its command line must refuse what it cannot do, and it
// must clear a plain board on its own.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>

#include "autoplay/lookahead.h"
#include "autoplay/options.h"
#include "autoplay/recorder.h"
#include "autoplay/session.h"
#include "autoplay/virtual_pad.h"
#include "platform/input_script.h"
#include "shell/frame_loop.h"
#include "shell/state_dump.h"
#include "shell/title.h"
#include "test_support.h"

namespace pomute::autoplay {
namespace {

// Boards the bot clears quickly: a row of targets over a row of plain
// blocks, with a steel block in a board's own column.
int EasyKind(int board, int row, int col) {
  if (row == 4) return 2;
  if (row == 6) return col == board % 8 ? 3 : 1;
  return 0;
}

struct AutoplayFixture : ::testing::Test {
  testing::ScratchDir dir;
  VirtualPad pad;
  std::unique_ptr<Game> game;

  AutoplayFixture() {
    testing::MakeDataFolder(dir.Path());
    const auto text = [](int boards) { return testing::StageFileText(boards, EasyKind); };
    testing::WriteFile(dir.Path() / "データ/ブロックデータ.txt", text(22));
    testing::WriteFile(dir.Path() / "データ/エキストラブロックデータ.txt", text(9));
    testing::WriteFile(dir.Path() / "データ/ハイブリッドブロックデータ.txt", text(22));
    game = std::make_unique<Game>(pad, dir.Path());
    std::string error;
    EXPECT_TRUE(StartUp(*game, 5, error)) << error;
  }

  void Frame(Keys keys) {
    pad.Hold(keys);
    ASSERT_TRUE(RunFrame(*game));
  }
};

// The names of the state that differ between two games, leaving out what
// only the frame loop keeps (the look-ahead runs the driver alone, without
// the limiter) and the best scores (which the look-ahead never beats).
std::vector<std::string> Differences(const Game& a, const GameState& b) {
  const nlohmann::json x = DumpState(a);
  Game other(a.Machine, a.ProgramDir);
  other.State = b;
  other.FrameCount = a.FrameCount;
  other.Picture.PanelVisible = a.Picture.PanelVisible;
  const nlohmann::json y = DumpState(other);
  std::vector<std::string> names;
  for (const auto& [name, value] : x.items()) {
    if (name == "FrameLimiter" || name.rfind("Best", 0) == 0) continue;
    if (y[name] != value) names.push_back(name);
  }
  return names;
}

TEST_F(AutoplayFixture, TheLookAheadForeseesTheRealGameFrameForFrame) {
  for (const Keys k : TitleKeys(0, 0)) Frame(k);
  ASSERT_EQ(game->State.GameMode, ModeStages);
  // Walk, launch, swing and bunt through the start banner and well into
  // play, so that the ball flies, hits blocks and draws random numbers.
  std::vector<Keys> keys;
  for (int i = 0; i < 60; ++i) keys.push_back(NoKeys);
  for (int i = 0; i < 12; ++i) keys.push_back(KeyLeft);
  keys.push_back(KeyX);
  for (int i = 0; i < 400; ++i) {
    keys.push_back(i % 37 == 0 ? Keys(KeyX) : i % 53 == 0 ? Keys(KeyZ) : i % 3 == 0 ? Keys(KeyRight) : NoKeys);
  }
  Lookahead look(dir.Path(), dir.Path());
  look.Start(game->State);
  for (const Keys k : keys) {
    look.Step(k);
    Frame(k);
  }
  EXPECT_GT(game->State.Random.Draws(), 1u);
  EXPECT_EQ(Differences(*game, look.State()), std::vector<std::string>{});
}

TEST_F(AutoplayFixture, TitleKeysChooseEveryModeFromEveryRow) {
  const int rows[] = {-2, -1, 0, 1, 3, 4, 5};
  for (const int from : rows) {
    for (const int to : rows) {
      GameState& s = game->State;
      s.GameMode = ModeTitle;
      s.TitleReady = 0;
      s.Title.Cursor = static_cast<int16_t>(from);
      for (const Keys k : TitleKeys(from, to)) Frame(k);
      EXPECT_EQ(s.GameMode, TitleRowMode(static_cast<int16_t>(to))) << from << " -> " << to;
    }
  }
}

TEST(AutoplayRecorder, TheScriptHoldsTheKeysOfEveryFrame) {
  const std::vector<Keys> keys = {NoKeys, NoKeys, KeyZ, KeyLeft, KeyLeft, KeyLeft,
                                  static_cast<Keys>(KeyX | KeyDown), static_cast<Keys>(KeyRight | KeyZ),
                                  NoKeys, static_cast<Keys>(KeyUp | KeyX)};
  Recorder record;
  for (const Keys k : keys) record.Add(k);
  const std::string text = record.Text(1234, {"a test game"});
  EXPECT_NE(text.find("# a test game\n"), std::string::npos);
  EXPECT_NE(text.find("--seed 1234 --input"), std::string::npos);

  InputScript script;
  std::string error;
  ASSERT_TRUE(script.Parse(text, error)) << error;
  ASSERT_EQ(script.TotalFrames(), static_cast<int64_t>(keys.size()));
  const std::pair<int, Keys> codes[] = {{VkLeft, KeyLeft}, {VkRight, KeyRight}, {VkUp, KeyUp},
                                        {VkDown, KeyDown}, {VkZ, KeyZ},         {VkX, KeyX}};
  for (size_t f = 0; f < keys.size(); ++f) {
    for (const auto& [vk, bit] : codes) {
      EXPECT_EQ(script.KeyStateAt(static_cast<int64_t>(f), vk) < 0, (keys[f] & bit) != 0)
          << "frame " << f << " key " << vk;
    }
  }
}

TEST(AutoplayOptions, RefusesWhatItCannotPlay) {
  const std::vector<std::vector<std::string>> bad = {
      {"--mode", "golf"},
      {"--mode", "stages,"},
      {"--board", "0"},
      {"--board", "22"},
      {"--mode", "extra", "--board", "10"},
      {"--mode", "count", "--board", "all"},
      {"--jobs", "0"},
      {"--seed", "-1"},
      {"--frames-limit", "ten"},
      {"--report"},
      {"--dump-state", "x.json", "--board", "3"},
      {"--dump-state", "x.json", "--mode", "stages,extra"},
      {"--bogus"},
      {"--seed", "4294967295", "--seeds", "3"},
      {"--seed", "4294967294", "--seeds", "3"},
      {"--skill", "0"},
      {"--skill", "11"},
      {"--skill", "5", "--mode", "baseball"},
  };
  for (const auto& args : bad) {
    std::string error;
    EXPECT_FALSE(ParseOptions(args, error).has_value()) << args[0] << " " << args.back();
    EXPECT_FALSE(error.empty());
  }
  std::string error;
  const auto o = ParseOptions({"--mode", "extra,hybrid", "--board", "all", "--jobs", "2", "--seed", "9"}, error);
  ASSERT_TRUE(o.has_value()) << error;
  EXPECT_EQ(o->Modes.size(), 2u);
  EXPECT_TRUE(o->AllBoards);
  EXPECT_EQ(o->Jobs, 2);
  EXPECT_EQ(o->Seed, 9u);
  EXPECT_TRUE(ParseOptions({"--seed", "4294967293", "--seeds", "3"}, error).has_value()) << error;
  EXPECT_EQ(ParseOptions({"--skill", "3"}, error)->Skill, 3);
  EXPECT_EQ(ParseOptions({"--skill", "max"}, error)->Skill, 0);
}

// What stops the bot before any game is its own failure: one line on
// standard error and status 2 (3 is kept for a board not cleared).
TEST(AutoplayStart, AMissingDataFolderOrTemporaryFolderIsOneLineAndStatus2) {
  testing::ScratchDir dir;
  testing::MakeDataFolder(dir.Path() / "game");
  testing::WriteFile(dir.Path() / "a_file", "x");
  const struct {
    const char* name;
    std::string environment;
    std::string data;
    const char* said;
  } cases[] = {
      {"TMPDIR missing", "TMPDIR='" + (dir.Path() / "gone").string() + "' ", (dir.Path() / "game").string(),
       "TMPDIR"},
      {"TMPDIR a file", "TMPDIR='" + (dir.Path() / "a_file").string() + "' ", (dir.Path() / "game").string(),
       "TMPDIR"},
      {"no data folder", "", (dir.Path() / "nowhere").string(), "nowhere"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto out = dir.Path() / "out.txt";
    const auto err = dir.Path() / "err.txt";
    const std::string command = c.environment + "'" POMUTE_AUTOPLAY_EXECUTABLE "' --board 1 --data '" + c.data +
                                "' >'" + out.string() + "' 2>'" + err.string() + "' </dev/null";
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw)) << "ended by a signal";
    EXPECT_EQ(WEXITSTATUS(raw), 2);
    const std::string said = testing::ReadFile(err);
    EXPECT_EQ(said.rfind("pomute-autoplay: ", 0), 0u) << said;
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(testing::ReadFile(out), "");
  }
}

// An empty TMPDIR is taken as unset: the private folder goes under /tmp.
TEST(AutoplayStart, AnEmptyTemporaryFolderNameMeansTmp) {
  testing::ScratchDir dir;
  testing::MakeDataFolder(dir.Path() / "game");
  const auto err = dir.Path() / "err.txt";
  const std::string command = "TMPDIR= '" POMUTE_AUTOPLAY_EXECUTABLE "' --board 1 --frames-limit 300 --data '" +
                              (dir.Path() / "game").string() + "' >/dev/null 2>'" + err.string() + "' </dev/null";
  const int raw = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(raw)) << "ended by a signal";
  EXPECT_NE(WEXITSTATUS(raw), 2) << testing::ReadFile(err);
  EXPECT_EQ(testing::ReadFile(err), "");
}

TEST_F(AutoplayFixture, ClearsABoardAloneAndAWholeGameFromTheTitle) {
  RunOptions run;
  run.ProgramDir = dir.Path();
  run.SaveDir = dir.Path();
  const auto mode = *FindMode("extra");

  const GameResult board = PlayBoard(mode, 3, run);
  ASSERT_EQ(board.Rows.size(), 1u) << board.Ending;
  EXPECT_TRUE(board.Finished) << board.Ending;
  EXPECT_EQ(board.Rows[0].Board, 3);
  EXPECT_TRUE(board.Rows[0].Cleared);
  EXPECT_GT(board.Rows[0].Frames, 100);
  EXPECT_EQ(board.Rows[0].Bonus, board.Rows[0].Score);
  EXPECT_GT(board.Rows[0].Bonus, 0);

  const GameResult whole = PlayGame(mode, run);
  EXPECT_TRUE(whole.Finished) << whole.Ending;
  ASSERT_EQ(whole.Rows.size(), 9u);
  int32_t bonus = 0;
  for (const auto& row : whole.Rows) bonus += row.Bonus;
  EXPECT_EQ(whole.Rows.back().Score, bonus);
  EXPECT_EQ(whole.Record.Frames(), whole.Frames);
  EXPECT_EQ(whole.FinalState["GameMode"], ModeTitle);
  // The bot's best scores went to its own folder, not the game's.
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "user_data" / "エキストラ打点王.txt"));
}

}  // namespace
}  // namespace pomute::autoplay

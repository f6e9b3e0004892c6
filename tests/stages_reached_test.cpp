// Continuing a stage game: the file of the stages reached, what a game's
// end leaves in it, and X on the title starting the mode at that stage.
#include <gtest/gtest.h>

#include "end_to_end.h"
#include "mode_support.h"
#include "shell/stages_reached.h"
#include "shell/title.h"
#include "together.h"

namespace pomute {
namespace {

using testing::ReadFile;
using testing::WriteFile;

StagesReached Reached(int16_t stages, int16_t uniform, int16_t extra, int16_t hybrid) {
  return StagesReached{{stages, uniform, extra, hybrid}};
}

TEST(StagesReachedFile, ReadsWhatItWritesAndSkipsABadLineAlone) {
  EXPECT_EQ(StagesReachedText(Reached(5, 0, 9, 2)), "stages 5\r\nextra 9\r\nhybrid 2\r\n");
  EXPECT_EQ(ParseStagesReached("stages 5\r\nextra 9\r\nhybrid 2\r\n"), Reached(5, 0, 9, 2));
  EXPECT_EQ(StagesReachedText(StagesReached{}), "");
  struct Case {
    const char* Text;
    StagesReached Reads;
  } cases[] = {
      {"", {}},
      {"\xEF\xBB\xBFuniform 21\n", Reached(0, 21, 0, 0)},  // a byte-order mark, a plain line end
      {"stages 3\r\nextra 4\r\nuniform 2\r\nhybrid 7", Reached(3, 2, 4, 7)},  // the last without a line end
  };
  for (const auto& c : cases) EXPECT_EQ(ParseStagesReached(c.Text), c.Reads) << c.Text;
  // Each bad line between good ones loses only itself.
  for (const char* bad : {"stages 22",    // past the mode's last stage
                          "extra 10",     "stages 1",  // nothing to continue
                          "baseball 2",   "stages five", "stages -5", "stages", "stages 0005",
                          "uniform 3 extra 2",  // two on one line
                          "stages 6"}) {       // a mode's second line
    const std::string text = std::string("stages 3\r\nextra 4\r\n") + bad + "\r\nhybrid 7\r\n";
    EXPECT_EQ(ParseStagesReached(text), Reached(3, 0, 4, 7)) << bad;
  }

  testing::ScratchDir dir;
  EXPECT_EQ(ReadStagesReached(dir.Path()), StagesReached{});
  std::filesystem::create_directories(dir.Path() / StagesReachedFile);  // a folder in its place
  EXPECT_EQ(ReadStagesReached(dir.Path()), StagesReached{});
}

TEST(StagesReachedFile, TheRecordingsHeadLineGoesBothWays) {
  EXPECT_EQ(StagesReachedHeadLine(Reached(5, 0, 2, 0)), "stages reached: stages 5 extra 2");
  EXPECT_EQ(StagesReachedHeadLine(StagesReached{}), "stages reached: none");
  EXPECT_EQ(StagesReachedInHead({"pomute 0.1.0 recording", "stages reached: stages 5 extra 2"}), Reached(5, 0, 2, 0));
  EXPECT_EQ(StagesReachedInHead({"stages reached: none"}), StagesReached{});
  EXPECT_EQ(StagesReachedInHead({"an old recording"}), std::nullopt);
  EXPECT_EQ(StagesReachedInHead({"stages reached: none extra 2"}), std::nullopt);
}

TEST(StagesReachedFile, AGamesEndRemembersForgetsOrLeavesTheStage) {
  struct Case {
    const char* What;
    int16_t Mode;
    int16_t StageNo;
    bool ClearedAll;
    StagesReached Before, After;
  } cases[] = {
      {"game over at stage 5", ModeStages, 4, false, {}, Reached(5, 0, 0, 0)},
      {"a later game over at stage 3", ModeStages, 2, false, Reached(5, 0, 0, 0), Reached(3, 0, 0, 0)},
      {"game over at stage 1 leaves it", ModeStages, 0, false, Reached(5, 0, 0, 0), Reached(5, 0, 0, 0)},
      {"the last stage cleared forgets it", ModeStages, 21, true, Reached(5, 0, 0, 0), {}},
      {"each mode its own", ModeHybrid, 10, false, Reached(5, 0, 0, 0), Reached(5, 0, 0, 11)},
      {"uniform", ModeHidden, 6, false, {}, Reached(0, 7, 0, 0)},
      {"not a stage mode", ModeBlockCount, 4, false, Reached(5, 0, 0, 0), Reached(5, 0, 0, 0)},
  };
  for (const auto& c : cases) {
    testing::ScratchDir dir;
    testing::FakePlatform machine;
    Game game(machine, dir.Path());
    game.Reached = c.Before;
    const auto file = dir.Path() / StagesReachedFile;
    WriteFile(file, StagesReachedText(c.Before));
    NoteStageReached(game, c.Mode, c.StageNo, c.ClearedAll);
    EXPECT_EQ(game.Reached, c.After) << c.What;
    EXPECT_EQ(ReadFile(file), StagesReachedText(c.After)) << c.What;
  }
  // A demo, a run that keeps no records and a replay write no stage, and
  // leave the file as it was.
  const struct {
    const char* What;
    void (*Set)(Game&);
  } keepers[] = {
      {"a demo", [](Game& g) { g.IsDemo = true; }},
      {"--no-save", [](Game& g) { g.WritesRecords = false; }},
      {"a replay", [](Game& g) { g.WritesStagesReached = false; }},
  };
  for (const auto& k : keepers) {
    testing::ScratchDir dir;
    testing::FakePlatform machine;
    Game game(machine, dir.Path());
    k.Set(game);
    const auto file = dir.Path() / StagesReachedFile;
    WriteFile(file, "extra 4\r\n");
    NoteStageReached(game, ModeStages, 4, false);
    NoteStageReached(game, ModeExtra, 9, true);
    EXPECT_EQ(game.Reached, Reached(5, 0, 0, 0)) << k.What << ": the game's own continue still counts";
    EXPECT_EQ(ReadFile(file), "extra 4\r\n") << k.What;
  }
}

TEST(StagesReachedFile, AGamesLineIsMergedIntoTheFileAsItStands) {
  const struct {
    const char* What;
    const char* Before;
    int16_t Mode, Stage;
    const char* After;
  } cases[] = {
      {"replaced in its place", "stages 3\r\nextra 4\r\nhybrid 7\r\n", ModeExtra, 6, "stages 3\r\nextra 6\r\nhybrid 7\r\n"},
      {"added at the end", "stages 3\r\n", ModeHybrid, 2, "stages 3\r\nhybrid 2\r\n"},
      {"after a last line without its end", "stages 3", ModeHidden, 4, "stages 3\r\nuniform 4\r\n"},
      {"taken out", "stages 3\r\nextra 4\r\n", ModeStages, 0, "extra 4\r\n"},
      {"a bad line kept, a second line of the mode gone", "# mine\nextra 99\r\nextra 2\r\nstages 5\r\nextra 3\r\n",
       ModeExtra, 5, "# mine\nextra 99\r\nextra 5\r\nstages 5\r\n"},
      {"a byte-order mark kept", "\xEF\xBB\xBFstages 3\r\n", ModeStages, 8, "\xEF\xBB\xBFstages 8\r\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(MergeStageReached(c.Before, c.Mode, c.Stage), c.After) << c.What;
}

// Two games sharing one user folder, each with what it read at start-up:
// each game's end merges its own mode's line into what the other saved.
TEST(StagesReachedFile, TwoGamesSharingAFolderKeepEachOthersLines) {
  testing::ScratchDir dir;
  const auto file = dir.Path() / StagesReachedFile;
  WriteFile(file, "stages 3\r\nextra 4\r\nhybrid 7\r\n");
  testing::FakePlatform machine;
  Game first(machine, dir.Path());
  Game second(machine, dir.Path());
  first.Reached = second.Reached = ReadStagesReached(dir.Path());
  NoteStageReached(first, ModeStages, 4, false);
  NoteStageReached(second, ModeHybrid, 8, false);
  EXPECT_EQ(ReadFile(file), "stages 5\r\nextra 4\r\nhybrid 9\r\n");
  NoteStageReached(second, ModeExtra, 9, true);
  EXPECT_EQ(ReadFile(file), "stages 5\r\nhybrid 9\r\n");
  EXPECT_EQ(first.Reached, Reached(5, 0, 4, 7)) << "a game keeps its own for its run";
}

// Games of the four modes ending at once, over and over: none loses
// another's line.
TEST(StagesReachedFile, GamesEndingAtOnceLoseNoLine) {
  testing::ScratchDir dir;
  const int16_t modes[] = {ModeStages, ModeHidden, ModeExtra, ModeHybrid};
  constexpr int kEnds = 60;
  const bool done = testing::RunTogether(4, [&](int p) {
    testing::FakePlatform machine;
    Game game(machine, dir.Path());
    for (int i = 0; i < kEnds; ++i) NoteStageReached(game, modes[p], static_cast<int16_t>(1 + i % 7), false);
    return true;
  });
  EXPECT_TRUE(done);
  const int16_t last = 2 + (kEnds - 1) % 7;
  EXPECT_EQ(ReadStagesReached(dir.Path()), Reached(last, last, last, last)) << ReadFile(dir.Path() / StagesReachedFile);
}

TEST(StagesReachedFile, AFileThatCannotBeReadIsNeverReplaced) {
  testing::ScratchDir dir;
  const auto file = dir.Path() / StagesReachedFile;
  WriteFile(file, "stages 3\r\n" + std::string(MaxStagesReachedBytes, '#'));
  testing::FakePlatform machine;
  Game game(machine, dir.Path());
  ::testing::internal::CaptureStderr();
  NoteStageReached(game, ModeExtra, 4, false);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("the stage reached was not saved: "), std::string::npos) << said;
  EXPECT_NE(said.find("(a file that cannot be read is never replaced)"), std::string::npos) << said;
  EXPECT_EQ(std::filesystem::file_size(file), MaxStagesReachedBytes + 10);
}

struct ContinueFixture : testing::ModeFixture {
  ContinueFixture() : ModeFixture(ModeTitle) { s.Player.Lives = 2; }  // as start-up and every game's end leave it
  void Title(std::initializer_list<int> keys) {
    machine.Hold(keys);
    RunDriver(game);
  }
};

TEST_F(ContinueFixture, XOnAStageRowStartsItAtTheStageReachedWithANewGamesScoreLivesAndRuns) {
  game.Reached = Reached(5, 0, 0, 11);
  s.Player.Score = 99;  // cleared by the title's first frame
  s.Teams[0].Runs = 3;
  Title({});
  Title({VkX});
  EXPECT_EQ(s.GameMode, ModeStages);
  EXPECT_EQ(s.StageNo, 4);
  EXPECT_EQ(s.Player.Score, 0);
  EXPECT_EQ(s.Player.Lives, 2);
  EXPECT_EQ(s.Teams[0].Runs, 0);
  // The driver's first frame sets up that stage's board.
  RunDriver(game);
  EXPECT_EQ(s.StageNo, 4);
  EXPECT_EQ(s.RunStageMode.IntroOn, 1);
}

TEST_F(ContinueFixture, XDoesNothingWhereThereIsNoStageToContinue) {
  game.Reached = Reached(0, 0, 0, 11);
  struct Case {
    const char* What;
    int16_t Row;
  } cases[] = {{"normal stages, none reached", 0}, {"block count", 1}, {"no mode", 2}, {"baseball", 4}};
  for (const auto& c : cases) {
    s.Title.Cursor = c.Row;
    Title({});
    Title({VkX});
    EXPECT_EQ(s.GameMode, ModeTitle) << c.What;
  }
  // Z with X is button 1: a new game from the first stage.
  s.Title.Cursor = 5;
  Title({});
  Title({VkZ, VkX});
  EXPECT_EQ(s.GameMode, ModeHybrid);
  EXPECT_EQ(s.StageNo, 0);
}

TEST_F(ContinueFixture, AGameOverAtStageFiveIsRememberedInTheFile) {
  game.Reached = Reached(3, 0, 0, 0);
  s.Stages[4].Kind[StageGrid::Index(0, 0)] = 2;  // one target, so the board is not cleared at once
  s.GameMode = ModeStages;
  s.StageNo = 4;
  s.Player.Lives = 0;
  s.TitleReady = 1;
  Run(51);  // the round set-up and the start banner
  Fly(256, 505, 270, 8);
  Run(120);
  ASSERT_EQ(s.GameMode, ModeTitle);
  EXPECT_EQ(game.Reached, Reached(5, 0, 0, 0));
  EXPECT_EQ(ReadFile(dir.Path() / StagesReachedFile), "stages 5\r\n");
}

using ContinueEndToEnd = EndToEnd;

TEST_F(ContinueEndToEnd, TheGameContinuesFromTheFileAndItsRecordingReplaysTheContinueWithoutIt) {
  const auto file = data / StagesReachedFile;
  WriteFile(file, "stages 3\r\n");
  const auto script = Script("1 -\n1 X\n30 -\n");
  const auto recording = dir.Path() / "recording.txt";
  const auto state = dir.Path() / "state.json";
  auto run = Pomute(Headless("--input '" + script.string() + "' --record '" + recording.string() +
                             "' --dump-state '" + state.string() + "'"));
  ASSERT_EQ(run.status, 0) << run.err;
  auto dump = Dump();
  EXPECT_EQ(dump["GameMode"], ModeStages);
  EXPECT_EQ(dump["StageNo"], 2);
  EXPECT_EQ(dump["Player"]["Score"], 0);
  EXPECT_EQ(dump["Player"]["Lives"], 2);
  EXPECT_EQ(ReadFile(file), "stages 3\r\n");
  EXPECT_NE(ReadFile(recording).find("\n# stages reached: stages 3\n"), std::string::npos) << ReadFile(recording);

  // Replayed where nothing was reached, the recording still continues.
  std::filesystem::remove(file);
  run = Pomute(Headless("--input '" + recording.string() + "' --dump-state '" + state.string() + "'"));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Dump()["StageNo"], 2);
  EXPECT_FALSE(std::filesystem::exists(file));
}

// A replay starts from the recording's stages reached and leaves the
// player's file as it was, though its game ends at a stage of its own.
TEST_F(ContinueEndToEnd, AReplayLeavesThePlayersContinuePointsAsTheyWere) {
  // Empty normal boards, so that the game is cleared on to stage 3 at once.
  WriteFile(data / "データ/ブロックデータ.txt", testing::StageFileText(22, [](int, int, int) { return 0; }));
  const auto file = data / StagesReachedFile;
  const std::string mine = "stages 5\r\nextra 4\r\nhybrid 7\r\n";
  WriteFile(file, mine);
  // Z on the title's first row, then to the title through the Esc menu.
  const auto recording = Script("# stages reached: none\n1 -\n1 Z\n300 -\n1 ESC\n5 -\n1 DOWN\n5 -\n1 Z\n5 -\n");
  const auto state = dir.Path() / "state.json";
  const auto run = Pomute(Headless("--input '" + recording.string() + "' --dump-state '" + state.string() + "'"));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Dump()["GameMode"], ModeTitle) << "the game was left for the title";
  EXPECT_EQ(ReadFile(file), mine);
}

}  // namespace
}  // namespace pomute

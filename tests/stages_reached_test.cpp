// Continuing a stage game: the file of the stages reached, what a game's
// end leaves in it, and X on the title starting the mode at that stage.
#include <gtest/gtest.h>

#include "end_to_end.h"
#include "mode_support.h"
#include "shell/stages_reached.h"
#include "shell/title.h"

namespace pomute {
namespace {

using testing::ReadFile;
using testing::WriteFile;

StagesReached Reached(int16_t stages, int16_t uniform, int16_t extra, int16_t hybrid) {
  return StagesReached{{stages, uniform, extra, hybrid}};
}

TEST(StagesReachedFile, ReadsWhatItWritesAndABadFileAsNone) {
  EXPECT_EQ(StagesReachedText(Reached(5, 0, 9, 2)), "stages 5\r\nextra 9\r\nhybrid 2\r\n");
  EXPECT_EQ(ParseStagesReached("stages 5\r\nextra 9\r\nhybrid 2\r\n"), Reached(5, 0, 9, 2));
  EXPECT_EQ(StagesReachedText(StagesReached{}), "");
  struct Case {
    const char* Text;
    StagesReached Reads;
  } cases[] = {
      {"", {}},
      {"\xEF\xBB\xBFuniform 21\n", Reached(0, 21, 0, 0)},  // a byte-order mark, a plain line end
      {"hybrid 11 stages 2", Reached(2, 0, 0, 11)},
      {"stages 22\r\n", {}},             // past the mode's last stage
      {"extra 10\r\n", {}},
      {"stages 1\r\n", {}},              // nothing to continue
      {"stages 5\r\nstages 6\r\n", {}},  // twice
      {"stages 5\r\nbaseball 2\r\n", {}},
      {"stages five\r\n", {}},
      {"stages -5\r\n", {}},
      {"stages\r\n", {}},
      {"stages 0005\r\n", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseStagesReached(c.Text), c.Reads) << c.Text;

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
    NoteStageReached(game, c.Mode, c.StageNo, c.ClearedAll);
    EXPECT_EQ(game.Reached, c.After) << c.What;
    const auto file = dir.Path() / StagesReachedFile;
    if (c.After == c.Before) {
      EXPECT_FALSE(std::filesystem::exists(file)) << c.What << ": nothing changed, nothing written";
    } else {
      EXPECT_EQ(ReadFile(file), StagesReachedText(c.After)) << c.What;
    }
  }
  // A demo and a run that keeps no best scores keep no stage either.
  for (const bool demo : {true, false}) {
    testing::ScratchDir dir;
    testing::FakePlatform machine;
    Game game(machine, dir.Path());
    if (demo) {
      game.IsDemo = true;
    } else {
      game.WritesRecords = false;
    }
    NoteStageReached(game, ModeStages, 4, false);
    EXPECT_EQ(game.Reached, Reached(5, 0, 0, 0));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / StagesReachedFile)) << (demo ? "demo" : "--no-save");
  }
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

}  // namespace
}  // namespace pomute

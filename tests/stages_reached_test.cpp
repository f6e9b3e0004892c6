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

// The arguments follow the order of the stored array: stages, uniform, extra, hybrid. A 0 means
// that no stage is kept for that mode.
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
  // The line is found wherever it stands in the head, here second.
  EXPECT_EQ(StagesReachedInHead({"pomute 0.1.0 recording", "stages reached: stages 5 extra 2"}), Reached(5, 0, 2, 0));
  EXPECT_EQ(StagesReachedInHead({"stages reached: none"}), StagesReached{});
  // No such line gives nullopt, which differs from a line saying "none". A replay can therefore
  // tell a recording that says nothing about stages from one made with none reached.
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
    const char* Highest = "";  // the lines of the highest stages the file gains
  } cases[] = {
      {"game over at stage 5", ModeStages, 4, false, {}, Reached(5, 0, 0, 0)},
      {"a later game over at stage 3", ModeStages, 2, false, Reached(5, 0, 0, 0), Reached(3, 0, 0, 0),
       "highest stages 5\r\n"},
      {"game over at stage 1 leaves it", ModeStages, 0, false, Reached(5, 0, 0, 0), Reached(5, 0, 0, 0)},
      {"the last stage cleared forgets it", ModeStages, 21, true, Reached(5, 0, 0, 0), {}, "highest stages 21\r\n"},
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
    EXPECT_EQ(ReadFile(file), StagesReachedText(c.After) + c.Highest) << c.What;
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
  EXPECT_EQ(ReadFile(file), "stages 5\r\nhybrid 9\r\nhighest extra 9\r\n");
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

// The highest stage each mode ever reached stands beside the continue
// lines: a line of its own while it is past the continue, which counts as
// reached too, so that a file of an older game offers its stages at once.
TEST(StagesReachedFile, KeepsTheHighestStageEverReachedBesideTheContinue) {
  struct Case {
    const char* Text;
    StagesReached Highest;
  } cases[] = {
      {"", {}},
      {"highest stages 9\r\n", Reached(9, 0, 0, 0)},
      {"stages 5\r\nextra 3\r\n", Reached(5, 0, 3, 0)},                 // a continue counts as reached
      {"stages 12\r\nhighest stages 9\r\n", Reached(12, 0, 0, 0)},     // whichever is higher
      {"highest uniform 21\r\nhighest hybrid 11", Reached(0, 21, 0, 11)},
      {"highest stages 9\r\nhighest stages 3\r\n", Reached(9, 0, 0, 0)},  // a mode's first line counts
      // A line that cannot be read counts for nothing.
      {"highest stages 22\r\nhighest baseball 3\r\nhighest stages 1\r\nhighest extra\r\nhighest\r\n"
       "highestextra 4\r\nhighest extra 2 hybrid 3\r\n",
       {}},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseHighestStages(c.Text), c.Highest) << c.Text;
  EXPECT_EQ(ParseStagesReached("highest stages 9\r\n"), StagesReached{}) << "no continue point";

  // A bad file reads as stage 1 only.
  testing::ScratchDir bad;
  WriteFile(bad.Path() / StagesReachedFile, "highest stages 9\r\n" + std::string(MaxStagesReachedBytes, '#'));
  EXPECT_EQ(ReadHighestStages(bad.Path()), StagesReached{});

  EXPECT_EQ(HighestStagesHeadLine(Reached(9, 0, 4, 0)), "highest stages: stages 9 extra 4");
  EXPECT_EQ(HighestStagesInHead({"stages reached: stages 3", "highest stages: stages 9 extra 4"}), Reached(9, 0, 4, 0));
  EXPECT_EQ(HighestStagesInHead({"stages reached: stages 3"}), std::nullopt);
  EXPECT_EQ(HighestStagesInHead({"highest stages: stages 99"}), std::nullopt);

  // The games of one folder, one after another: the file as each leaves it.
  testing::ScratchDir dir;
  const auto file = dir.Path() / StagesReachedFile;
  testing::FakePlatform machine;
  const struct {
    const char* What;
    int16_t Mode, StageNo;
    bool ClearedAll;
    const char* File;
  } games[] = {
      {"game over at stage 9", ModeStages, 8, false, "stages 9\r\n"},
      {"a later one at stage 3", ModeStages, 2, false, "stages 3\r\nhighest stages 9\r\n"},
      {"one at stage 1", ModeStages, 0, false, "stages 3\r\nhighest stages 9\r\n"},
      {"one past the highest", ModeStages, 10, false, "stages 11\r\n"},
      {"another mode", ModeExtra, 3, false, "stages 11\r\nextra 4\r\n"},
      {"every stage cleared", ModeStages, 21, true, "extra 4\r\nhighest stages 21\r\n"},
      {"and a game after it", ModeStages, 4, false, "extra 4\r\nhighest stages 21\r\nstages 5\r\n"},
  };
  for (const auto& g : games) {
    // Each a game of its own run, which read the file at start-up.
    Game game(machine, dir.Path());
    game.Reached = ReadStagesReached(dir.Path());
    game.Highest = ReadHighestStages(dir.Path());
    NoteStageReached(game, g.Mode, g.StageNo, g.ClearedAll);
    EXPECT_EQ(ReadFile(file), g.File) << g.What;
    EXPECT_EQ(game.Highest, ReadHighestStages(dir.Path())) << g.What;
  }
  // A higher stage that another game saved meanwhile stays.
  Game late(machine, dir.Path());
  WriteFile(file, "highest extra 8\r\n");
  NoteStageReached(late, ModeExtra, 2, false);
  EXPECT_EQ(ReadFile(file), "highest extra 8\r\nextra 3\r\n");
}

struct ContinueFixture : testing::ModeFixture {
  ContinueFixture() : ModeFixture(ModeTitle) { s.Player.Lives = 2; }  // as start-up and every game's end leave it
  // Runs one driver frame with exactly these keys held; an empty list lets go of the keys of the
  // frame before.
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
  // The kept stage 5 becomes StageNo 4, the reverse of what a game's end does.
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
  // Only hybrid has a stage to continue. Row 0 therefore fails for want of one, and the other rows
  // in the list because they are no stage modes.
  game.Reached = Reached(0, 0, 0, 11);
  struct Case {
    const char* What;
    int16_t Row;
  } cases[] = {{"normal stages, none reached", 0}, {"block count", 1}, {"no mode", 2}, {"baseball", 4}};
  for (const auto& c : cases) {
    s.Title.Cursor = c.Row;
    // This frame releases the X held for the previous case, so that each case starts from a new
    // press.
    Title({});
    Title({VkX});
    EXPECT_EQ(s.GameMode, ModeTitle) << c.What;
  }
  // Z with X is button 1: a new game from the first stage.
  s.Title.Cursor = 5;
  Title({});
  // The cursor is on hybrid, where X alone could continue at stage 11. StageNo 0 therefore shows
  // that Z takes precedence.
  Title({VkZ, VkX});
  EXPECT_EQ(s.GameMode, ModeHybrid);
  EXPECT_EQ(s.StageNo, 0);
}

// Left and right on a stage row choose where Z starts, from 1 up to the
// highest stage the mode reached, a step at once and every tenth frame
// while held; X still continues from the latest stage.
TEST_F(ContinueFixture, LeftAndRightChooseTheStageZStartsAt) {
  game.Highest = Reached(7, 0, 3, 0);
  game.Reached = Reached(2, 0, 0, 0);
  const auto chosen = [&](int16_t mode) { return std::max<int16_t>(1, ContinueStage(game.ChosenStage, mode)); };
  Title({});
  const struct {
    const char* What;
    int Key;
    int Frames;
    int16_t Stage;  // the normal stages' chosen stage after
  } steps[] = {
      {"a tap", VkRight, 1, 2},
      {"held eleven frames: two steps", VkRight, 11, 4},
      {"held long: up to the highest", VkRight, 60, 7},
      {"left, held: down to the first", VkLeft, 80, 1},
      {"left at the first", VkLeft, 1, 1},
      {"right again", VkRight, 1, 2},
  };
  for (const auto& step : steps) {
    for (int i = 0; i < step.Frames; ++i) Title({step.Key});
    Title({});
    EXPECT_EQ(chosen(ModeStages), step.Stage) << step.What;
  }
  EXPECT_EQ(s.GameMode, ModeTitle);
  EXPECT_EQ(chosen(ModeExtra), 1) << "each row its own";

  // Rows without a stage past the first to choose: nothing changes.
  for (const int16_t row : {int16_t{1}, int16_t{3}, int16_t{4}, int16_t{2}}) {
    s.Title.Cursor = row;
    Title({VkRight});
    Title({});
  }
  EXPECT_EQ(game.ChosenStage, Reached(2, 0, 0, 0));

  // Z starts at the chosen stage with a new game's score, lives and runs.
  s.Title.Cursor = 0;
  Title({VkRight});
  Title({});
  s.Teams[0].Runs = 3;
  Title({VkZ});
  EXPECT_EQ(s.GameMode, ModeStages);
  EXPECT_EQ(s.StageNo, 2);
  EXPECT_EQ(s.Player.Score, 0);  // as the title leaves it
  EXPECT_EQ(s.Player.Lives, 2);
  EXPECT_EQ(s.Teams[0].Runs, 0);

  // Back on the title the choice stands; X continues from the latest stage.
  s.GameMode = ModeTitle;
  s.TitleReady = 0;
  Title({});
  Title({VkX});
  EXPECT_EQ(s.GameMode, ModeStages);
  EXPECT_EQ(s.StageNo, 1);
}

TEST_F(ContinueFixture, WithNoStagePastTheFirstLeftAndRightChooseNothing) {
  game.Reached = Reached(5, 0, 0, 0);  // a continue, but no highest stage known (an old recording)
  Title({});
  Title({VkRight});
  Title({});
  EXPECT_EQ(game.ChosenStage, StagesReached{});
  Title({VkZ});
  EXPECT_EQ(s.GameMode, ModeStages);
  EXPECT_EQ(s.StageNo, 0);
}

TEST_F(ContinueFixture, AGameOverAtStageFiveIsRememberedInTheFile) {
  game.Reached = Reached(3, 0, 0, 0);
  s.Stages[4].Kind[StageGrid::Index(0, 0)] = 2;  // one target, so the board is not cleared at once
  s.GameMode = ModeStages;
  s.StageNo = 4;
  // With no life left, the first lost ball ends the game.
  s.Player.Lives = 0;
  s.TitleReady = 1;
  Run(51);  // the round set-up and the start banner
  Fly(256, 505, 270, 8);
  // The game-over banner takes 100 frames and the title follows on the next, which leaves 19 of
  // the 120 for the ball to be lost.
  Run(120);
  ASSERT_EQ(s.GameMode, ModeTitle);
  // The stage of the latest game over replaces the 3 from before.
  EXPECT_EQ(game.Reached, Reached(5, 0, 0, 0));
  EXPECT_EQ(ReadFile(dir.Path() / StagesReachedFile), "stages 5\r\n");
}

using ContinueEndToEnd = EndToEnd;

// Runs the real program twice. The first run continues from the file and records itself; the
// second replays that recording with the file gone and must reach the same stage from the
// recording's head line alone.
TEST_F(ContinueEndToEnd, TheGameContinuesFromTheFileAndItsRecordingReplaysTheContinueWithoutIt) {
  const auto file = data / StagesReachedFile;
  WriteFile(file, "stages 3\r\n");
  // One frame without keys, one with X, then 30 without.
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
  // Continuing only reads the file; it is rewritten when a game's end changes the stage.
  EXPECT_EQ(ReadFile(file), "stages 3\r\n");
  EXPECT_NE(ReadFile(recording).find("\n# stages reached: stages 3\n"), std::string::npos) << ReadFile(recording);

  // Replayed where nothing was reached, the recording still continues.
  std::filesystem::remove(file);
  // Writes its state to the same path as the first run, so the Dump below reads the replay's
  // result.
  run = Pomute(Headless("--input '" + recording.string() + "' --dump-state '" + state.string() + "'"));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Dump()["StageNo"], 2);
  // A replay must not leave a stage behind for the player's own games.
  EXPECT_FALSE(std::filesystem::exists(file));
}

// A game started at stage 5 by the stage choice is the game a continue
// from stage 5 starts, frame for frame; its recording notes the stages to
// choose from, so that it replays the same where none were reached, and a
// recording without that line chooses stage 1 as before.
TEST_F(ContinueEndToEnd, AStageChosenOnTheTitlePlaysAsAContinueAndReplaysTheSame) {
  const std::string play = "40 -\n30 X\n60 LEFT\n1 Z\n80 RIGHT+X\n";
  const std::string taps = "1 -\n1 RIGHT\n1 -\n1 RIGHT\n1 -\n1 RIGHT\n1 -\n1 RIGHT\n1 -\n";
  const auto state = dir.Path() / "state.json";
  const auto recording = dir.Path() / "recording.txt";
  auto dumpOf = [&](const std::string& script, const std::string& more = "") {
    const auto run = Pomute(Headless("--input '" + Script(script).string() + "' --dump-state '" + state.string() +
                                     "' " + more));
    EXPECT_EQ(run.status, 0) << run.err;
    return Dump();
  };
  const auto continued = dumpOf("# stages reached: stages 5\n9 -\n1 X\n" + play);
  const auto chosen = dumpOf("# stages reached: none\n# highest stages: stages 6\n" + taps + "1 Z\n" + play,
                             "--record '" + recording.string() + "'");
  EXPECT_EQ(continued["StageNo"], 4);
  EXPECT_EQ(chosen, continued);
  EXPECT_NE(ReadFile(recording).find("\n# highest stages: stages 6\n"), std::string::npos) << ReadFile(recording);
  EXPECT_FALSE(std::filesystem::exists(data / StagesReachedFile));

  const auto run = Pomute(Headless("--input '" + recording.string() + "' --dump-state '" + state.string() + "'"));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Dump(), continued);

  // Without the line (an older recording) the taps choose nothing, even
  // where the player's file offers stages.
  WriteFile(data / StagesReachedFile, "highest stages 6\r\n");
  EXPECT_EQ(dumpOf("# stages reached: none\n" + taps + "1 Z\n" + play)["StageNo"], 0);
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

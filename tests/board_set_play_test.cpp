// A board set of the player's own played by the real program: its boards
// in play, its best in its own folder with the shipped best untouched, a
// recording that names it and replays with it, and one line when it is
// missing; and the same when the set is chosen on the title with its key.
#include <gtest/gtest.h>

#include "boardsets/board_set.h"
#include "end_to_end.h"
#include "events/game_events.h"
#include "run/run.h"
#include "set_key_host.h"

namespace pomute {
namespace {

struct BoardSetPlay : EndToEnd {
  std::filesystem::path xdg = dir.Path() / "xdg";
  std::filesystem::path boards = xdg / "pomute" / "boards";

  ProcessResult Run(const std::string& args) { return Pomute(args, "XDG_DATA_HOME='" + xdg.string() + "' "); }
  std::string State(const char* name) { return (dir.Path() / name).string(); }
};

TEST_F(BoardSetPlay, ASetOfOnesOwnIsPlayedKeepsItsOwnBestAndItsRecordingNeedsIt) {
  // Every normal board without a target clears on its first frame, so a
  // game of the normal stages runs through them all and scores their
  // bonuses; the fixture's own boards would not.
  const std::string cleared = testing::StageFileText(22, [](int, int r, int) { return r == 0 ? 1 : 0; });
  std::string error;
  ASSERT_TRUE(CreateBoardSet(boards, "mine", "Kim", {cleared, testing::PlainStageFile(9), testing::PlainStageFile(22)},
                             error))
      << error;
  std::string keys = "3 -\n";
  for (int i = 0; i < 300; ++i) keys += "4 Z\n4 -\n";
  const auto script = Script(keys);
  const auto recording = dir.Path() / "recording.txt";
  const auto live = Run(Headless("--set mine --input '" + script.string() + "' --record '" + recording.string() +
                                 "' --dump-state '" + State("live.json") + "'"));
  ASSERT_EQ(live.status, 0) << live.err;
  const std::string best = testing::ReadFile(boards / "mine" / "user_data" / "打点王.txt");
  EXPECT_GT(std::stoi(best), 0) << best;
  EXPECT_FALSE(std::filesystem::exists(data / "user_data" / "打点王.txt"));
  const std::string text = testing::ReadFile(recording);
  const std::string digest = ReadBoardSet(boards / "mine").Digest;
  EXPECT_NE(text.find("\n# board set: " + digest + " mine\n"), std::string::npos) << text;

  // The recording replays with its set, found by its digest under another name.
  std::filesystem::rename(boards / "mine", boards / "renamed");
  const auto replay = Run(Headless("--no-save --input '" + recording.string() + "' --dump-state '" + State("replay.json") + "'"));
  ASSERT_EQ(replay.status, 0) << replay.err;
  EXPECT_EQ(testing::ReadFile(dir.Path() / "live.json"), testing::ReadFile(dir.Path() / "replay.json"));

  std::filesystem::remove_all(boards / "renamed");
  const auto missing = Run(Headless("--input '" + recording.string() + "'"));
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("board set 'mine' (digest " + digest + ")"), std::string::npos) << missing.err;
  EXPECT_EQ(std::count(missing.err.begin(), missing.err.end(), '\n'), 1) << missing.err;

  const auto none = Run(Headless("--set nobody --frames 1"));
  EXPECT_EQ(none.status, 2);
  EXPECT_NE(none.err.find("no board set 'nobody'"), std::string::npos) << none.err;
}

// The title's set key chooses the player's set, a game of the normal
// stages is played on it to a score, and the key chooses the shipped set
// again: the shipped best's file is as it was, byte for byte, and the
// set's best is in its own folder.
TEST_F(BoardSetPlay, ChoosingSetsOnTheTitleLeavesTheShippedBestAsItWas) {
  const std::string cleared = testing::StageFileText(22, [](int, int r, int) { return r == 0 ? 1 : 0; });
  std::string error;
  ASSERT_TRUE(CreateBoardSet(boards, "mine", "Kim", {cleared, testing::PlainStageFile(9), testing::PlainStageFile(22)},
                             error))
      << error;
  const auto shippedBest = data / "user_data" / "打点王.txt";
  testing::WriteFile(shippedBest, "10\r\n");
  const std::string before = testing::ReadFile(shippedBest);

  // The key on the title's first frames, Z tapped through the game, then
  // nothing but the key again once the title is back.
  testing::GameOnTheFirstSet game;
  RunSetup setup;
  setup.ProgramDir = data;
  setup.SaveDir = data;
  setup.Seed = 7;
  setup.Sets.push_back(PlayedSet{});
  for (const BoardSet& set : ListBoardSets(boards)) {
    ASSERT_TRUE(set.Playable()) << set.Error;
    setup.Sets.push_back(PlayedSet{set.Name, set.Digest, set.Boards, SaveFolderForSet(data, boards, set.Name)});
  }
  pomute::Run run(*game.Host);
  ASSERT_EQ(run.Start(std::move(setup), error), 0) << error;
  struct Ends final : FrameFollower {
    void AfterFrame(const Game& game) override {
      if (game.Events.Has(GameEvent::GameEnded)) {
        SetNames.push_back(game.BoardSetName);
        Frames.push_back(game.FrameCount);
      }
    }
    std::vector<std::string> SetNames;
    std::vector<int64_t> Frames;
  } ends;
  run.Follow(&ends);
  while (!run.Ended() && run.Player().FrameCount < game.Frames) run.Step();

  ASSERT_EQ(ends.SetNames, std::vector<std::string>{"mine"}) << "one game, on the player's set";
  EXPECT_LT(ends.Frames[0], game.TapsEnd + 100) << "the shipped set is chosen on the title, once the game has ended";
  EXPECT_EQ(run.SetName(), "") << "the shipped set chosen again";
  EXPECT_EQ(testing::ReadFile(shippedBest), before);
  const std::string best = testing::ReadFile(boards / "mine" / "user_data" / "打点王.txt");
  EXPECT_GT(std::stoi(best), 10) << best;
}

TEST_F(BoardSetPlay, ExportAndImportFromTheCommandLine) {
  std::string error;
  // The shipped boards pass the editor's checks, as an import asks.
  const BoardSet shipped = ReadShippedSet(POMUTE_DATA_DIR);
  ASSERT_TRUE(CreateBoardSet(boards, "mine", "Kim", shipped.Texts, error)) << error;
  const auto file = dir.Path() / "mine.txt";
  const auto out = Run("--export-set mine '" + file.string() + "'");
  ASSERT_EQ(out.status, 0) << out.err;
  std::filesystem::remove_all(boards / "mine");
  const auto in = Run("--import-set '" + file.string() + "'");
  ASSERT_EQ(in.status, 0) << in.err;
  EXPECT_NE(in.out.find((boards / "mine").string()), std::string::npos) << in.out;
  EXPECT_EQ(testing::ReadFile(boards / "mine" / StageFileNames[1]), shipped.Texts[1]);
  const auto listed = Run("--list-sets");
  EXPECT_NE(listed.out.find("mine, by Kim"), std::string::npos) << listed.out;

  testing::WriteFile(file, "pomute board set 1\nname = x\n");
  const auto refused = Run("--import-set '" + file.string() + "'");
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err.rfind("pomute: --import-set: " + file.string() + ": ", 0), 0u) << refused.err;
  EXPECT_EQ(std::count(refused.err.begin(), refused.err.end(), '\n'), 1) << refused.err;
}

}  // namespace
}  // namespace pomute

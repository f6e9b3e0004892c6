// A board set of the player's own played by the real program: its boards
// in play, its best in its own folder with the shipped best untouched, a
// recording that names it and replays with it, and one line when it is
// missing.
#include <gtest/gtest.h>

#include "boardsets/board_set.h"
#include "end_to_end.h"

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

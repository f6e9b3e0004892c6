// The data fingerprint a recording carries in its head: what changes it
// (the boards and enemies read), what does not (how the files are written),
// and the head line the game and the bot write.
#include <gtest/gtest.h>

#include <regex>

#include "end_to_end.h"
#include "shell/data_fingerprint.h"

namespace pomute {
namespace {

using testing::ReadFile;
using testing::WriteFile;

std::string EnemyText(int firstKind) {
  std::string text;
  for (int i = 0; i < 89; ++i) text += std::to_string(i == 0 ? firstKind : 1) + " " + std::to_string(100 + 50 * i) + " 400\n";
  return text;
}

TEST(DataFingerprint, FollowsTheBoardsAndEnemiesReadNotHowTheFilesAreWritten) {
  testing::ScratchDir dir;
  const auto data = dir.Path() / "game";
  testing::MakeDataFolder(data);
  const auto stages = data / "データ/ブロックデータ.txt";
  const auto enemies = data / "データ/敵データ.txt";
  const std::string original = DataFingerprint(data);
  EXPECT_TRUE(std::regex_match(original, std::regex("[0-9a-f]{16}"))) << original;
  EXPECT_EQ(DataFingerprint(data), original);

  // Other spacing and line ends: the same numbers, the same fingerprint.
  const std::string text = ReadFile(stages);
  std::string spaced;
  for (const char c : text) spaced += c == '\n' ? std::string("\r\n") : c == ' ' ? std::string("   ") : std::string(1, c);
  WriteFile(stages, spaced);
  EXPECT_EQ(DataFingerprint(data), original);

  // One cell of one board changed.
  std::string edited = text;
  const size_t digit = edited.find_first_of("0123456789", edited.size() / 2);
  edited[digit] = edited[digit] == '1' ? '0' : '1';
  WriteFile(stages, edited);
  const std::string oneCell = DataFingerprint(data);
  EXPECT_NE(oneCell, original);
  WriteFile(stages, text);
  EXPECT_EQ(DataFingerprint(data), original);

  // The enemy file: present, one kind changed, broken (counts as missing).
  WriteFile(enemies, EnemyText(1));
  const std::string withEnemies = DataFingerprint(data);
  EXPECT_NE(withEnemies, original);
  WriteFile(enemies, EnemyText(2));
  EXPECT_NE(DataFingerprint(data), withEnemies);
  WriteFile(enemies, "1 2 3\n");
  EXPECT_EQ(DataFingerprint(data), original);

  // The other two stage files count too.
  for (const char* other : {"データ/エキストラブロックデータ.txt", "データ/ハイブリッドブロックデータ.txt"}) {
    const std::string kept = ReadFile(data / other);
    WriteFile(data / other, "");
    EXPECT_NE(DataFingerprint(data), original) << other;
    WriteFile(data / other, kept);
  }
  EXPECT_EQ(DataFingerprint(data), original);
}

TEST(DataFingerprint, TheHeadLineGoesBothWays) {
  EXPECT_EQ(DataFingerprintHeadLine("0123456789abcdef"), "data fingerprint: 0123456789abcdef");
  EXPECT_EQ(DataFingerprintInHead({"seed 7", "stages reached: none", "data fingerprint: 0123456789abcdef"}),
            "0123456789abcdef");
  EXPECT_EQ(DataFingerprintInHead({"seed 7", "stages reached: none"}), std::nullopt);
}

using DataFingerprintEndToEnd = EndToEnd;

// The game's recording and the bot's carry the fingerprint of the data
// they were played with, and the game's still replays as it was played.
TEST_F(DataFingerprintEndToEnd, TheGameAndTheBotWriteItIntoTheirRecordings) {
  const std::string line = "\n# " + DataFingerprintHeadLine(DataFingerprint(data)) + "\n";
  const auto recording = dir.Path() / "recording.txt";
  const auto script = Script("1 -\n1 Z\n200 LEFT\n");
  auto run = Pomute(Headless("--input '" + script.string() + "' --record '" + recording.string() +
                             "' --dump-state '" + (dir.Path() / "state.json").string() + "'"));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(ReadFile(recording).find(line), std::string::npos) << ReadFile(recording);
  const auto played = Dump();
  run = Pomute(Headless("--input '" + recording.string() + "' --dump-state '" + (dir.Path() / "state.json").string() + "'"));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Dump(), played);

  const auto bot = dir.Path() / "bot";
  const std::string command = std::string("'") + POMUTE_AUTOPLAY_EXECUTABLE + "' --data '" + data.string() +
                              "' --mode stages --seed 3 --stop-after 300 --record '" + bot.string() + "' >/dev/null 2>&1";
  std::system(command.c_str());
  const auto made = bot / "stages-seed3.txt";
  ASSERT_TRUE(std::filesystem::exists(made));
  EXPECT_NE(ReadFile(made).find(line), std::string::npos) << ReadFile(made);
}

}  // namespace
}  // namespace pomute

// The score board's replay of a submitted recording: the game it holds
// (the Esc menu's way to the title included), any later game of a run's
// recording, the games it cannot play (on a player's own boards), and the
// limits that stop a replay before or while it plays.
#include <gtest/gtest.h>

#include "boardsets/set_boards.h"
#include "server/replay.h"
#include "shell/data_fingerprint.h"
#include "test_support.h"

namespace pomute::server {
namespace {

class ReplayFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    replayer_ = new Replayer(POMUTE_DATA_DIR);
    std::string error;
    ASSERT_TRUE(replayer_->Ready(error)) << error;
  }
  static void TearDownTestSuite() {
    delete replayer_;
    replayer_ = nullptr;
  }
  static std::string Head() {
    return "# pomute recording; replay: pomute --headless --seed 7 --input FILE\n# " +
           DataFingerprintHeadLine(replayer_->Fingerprint()) + "\n";
  }
  static Replayer* replayer_;
};
Replayer* ReplayFixture::replayer_ = nullptr;

TEST_F(ReplayFixture, AGameLeftThroughTheEscMenuEndsWithItsScore) {
  const ReplayResult r =
      replayer_->Play(Head() + "1 -\n1 Z\n300 -\n1 ESC\n5 -\n1 DOWN\n5 -\n1 Z\n500 -\n", ReplayLimits{});
  ASSERT_EQ(r.End, ReplayEnd::Ended) << r.Why;
  EXPECT_EQ(r.Seed, 7u);
  EXPECT_FALSE(r.ModeName.empty());
  EXPECT_EQ(r.Result, "left");
  EXPECT_EQ(r.Score, 0);
  EXPECT_EQ(r.TotalFrames, 815);
  EXPECT_LT(r.Frames, 320);  // from the game's first frame to the menu's choice, not the frames after
}

TEST_F(ReplayFixture, LimitsStopAReplay) {
  const struct {
    const char* What;
    std::string Recording;
    ReplayLimits Limits;
    ReplayEnd End;
  } cases[] = {
      {"frames past the cap", Head() + "2000001 -\n", ReplayLimits{}, ReplayEnd::TooLong},
      {"past its processor time", Head() + "500000 -\n", ReplayLimits{2000000, 0.001, true}, ReplayEnd::OverBudget},
      {"the title alone", Head() + "100 -\n", ReplayLimits{}, ReplayEnd::NoGameEnd},
      {"no seed in its head", "# data fingerprint: " + replayer_->Fingerprint() + "\n1 -\n", ReplayLimits{},
       ReplayEnd::Unreadable},
      {"other data", "# --seed 1\n# data fingerprint: 0000000000000000\n1 -\n", ReplayLimits{}, ReplayEnd::OtherData},
      {"a bad line", Head() + "1 JUMP\n", ReplayLimits{}, ReplayEnd::Unreadable},
  };
  for (const auto& c : cases) {
    const ReplayResult r = replayer_->Play(c.Recording, c.Limits);
    EXPECT_EQ(r.End, c.End) << c.What << ": " << r.Why;
    EXPECT_FALSE(r.Why.empty()) << c.What;
  }
}

// A run of several games, on data whose normal boards all clear on their
// first frame: a game of the normal stages runs through all of them and
// ends with their bonuses, whatever was drawn before it.
class RunOfGames : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new testing::ScratchDir;
    testing::MakeDataFolder(folder_->Path());
    testing::WriteFile(folder_->Path() / "データ/ブロックデータ.txt",
                       testing::StageFileText(22, [](int, int r, int) { return r == 0 ? 1 : 0; }));
    replayer_ = new Replayer(folder_->Path());
    std::string error;
    ASSERT_TRUE(replayer_->Ready(error)) << error;
  }
  static void TearDownTestSuite() {
    delete replayer_;
    delete folder_;
  }
  static std::string Head(const std::string& more = "") {
    return "# --seed 7\n# " + DataFingerprintHeadLine(replayer_->Fingerprint()) + "\n" + more;
  }
  // From the title: a game of the normal stages left at once through the
  // Esc menu (it scores nothing), and one played through to its end.
  static constexpr const char* kLeft = "1 -\n1 Z\n30 -\n1 ESC\n5 -\n1 DOWN\n5 -\n1 Z\n300 -\n";
  static constexpr const char* kCleared = "1 Z\n3000 -\n";
  static testing::ScratchDir* folder_;
  static Replayer* replayer_;
};
testing::ScratchDir* RunOfGames::folder_ = nullptr;
Replayer* RunOfGames::replayer_ = nullptr;

TEST_F(RunOfGames, TheGameAskedForIsRankedWithItsOwnScoreAndFrames) {
  const ReplayResult alone = replayer_->Play(Head() + "1 -\n" + kCleared, ReplayLimits{});
  ASSERT_EQ(alone.End, ReplayEnd::Ended) << alone.Why;
  ASSERT_GT(alone.Score, 0);
  ASSERT_EQ(alone.Result, "all cleared");

  const std::string run = Head() + kLeft + kCleared;
  const ReplayResult first = replayer_->Play(run, ReplayLimits{});
  ASSERT_EQ(first.End, ReplayEnd::Ended) << first.Why;
  EXPECT_EQ(first.Game, 1);
  EXPECT_EQ(first.Result, "left");
  EXPECT_EQ(first.Score, 0);
  EXPECT_EQ(replayer_->Play(run, ReplayLimits{}, 1).Frames, first.Frames);  // the default is the first game

  const ReplayResult second = replayer_->Play(run, ReplayLimits{}, 2);
  ASSERT_EQ(second.End, ReplayEnd::Ended) << second.Why;
  EXPECT_EQ(second.Game, 2);
  EXPECT_EQ(second.ModeName, "stages");
  EXPECT_EQ(second.Result, "all cleared");
  EXPECT_EQ(second.Score, alone.Score);
  EXPECT_EQ(second.Frames, alone.Frames);  // its own frames, not the run's
  EXPECT_EQ(second.Stage, alone.Stage);

  const ReplayResult past = replayer_->Play(run, ReplayLimits{}, 3);
  EXPECT_EQ(past.End, ReplayEnd::NoGameEnd);
  EXPECT_NE(past.Why.find("2 games"), std::string::npos) << past.Why;
}

TEST_F(RunOfGames, AGameOnAPlayersOwnBoardsIsOtherDataNamingTheSet) {
  const std::string mine = BoardSetNote("mine", "0123456789abcdef");
  const std::string shipped = BoardSetNote("", "");
  const struct {
    const char* What;
    std::string Recording;
    int64_t Game;
    bool Refused;
  } cases[] = {
      {"the head names the set", Head("# " + mine + "\n") + kLeft + kCleared, 2, true},
      {"the set chosen before the game asked for", Head() + kLeft + "# " + mine + "\n" + kCleared, 2, true},
      {"an earlier game on the set, the shipped boards again after it",
       Head("# " + mine + "\n") + kLeft + "# " + shipped + "\n" + kCleared, 2, true},
      {"the set chosen only after the game asked for", Head() + kLeft + "# " + mine + "\n" + kCleared, 1, false},
      {"the shipped set chosen again before any game", Head("# " + mine + "\n") + "1 -\n# " + shipped + "\n" + kLeft,
       1, false},
  };
  for (const auto& c : cases) {
    const ReplayResult r = replayer_->Play(c.Recording, ReplayLimits{}, c.Game);
    if (c.Refused) {
      EXPECT_EQ(r.End, ReplayEnd::OtherData) << c.What << ": " << r.Why;
      EXPECT_EQ(r.BoardSet, "mine") << c.What;
      EXPECT_NE(r.Why.find("'mine'"), std::string::npos) << c.What << ": " << r.Why;
    } else {
      EXPECT_EQ(r.End, ReplayEnd::Ended) << c.What << ": " << r.Why;
    }
  }
}

TEST(ReplaySeeds, AreReadFromTheHeadAsTheGameWritesThem) {
  EXPECT_EQ(SeedInHead({"pomute 0.1.0 recording; replay: pomute --headless --seed 4294967295 --input FILE"}),
            4294967295u);
  EXPECT_EQ(SeedInHead({"a game", "  pomute --headless --seed 12 --input FILE"}), 12u);
  EXPECT_EQ(SeedInHead({"--seed 4294967296"}), std::nullopt);
  EXPECT_EQ(SeedInHead({"--seed x"}), std::nullopt);
  EXPECT_EQ(SeedInHead({"no seed here"}), std::nullopt);
}

}  // namespace
}  // namespace pomute::server

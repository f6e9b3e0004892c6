// The score board's replay of a submitted recording: the game it holds
// (the Esc menu's way to the title included), and the limits that stop a
// replay before or while it plays.
#include <gtest/gtest.h>

#include "server/replay.h"
#include "shell/data_fingerprint.h"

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

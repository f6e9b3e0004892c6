// The shipped demos, as regression checks and as the title's attract mode:
// every demo replays to what it says it gives, the demos cover every mode,
// a change to a board is caught with the frame where the game parts, the
// demo files are read strictly, and the title's idle timer plays a demo
// that any key ends without the title taking that key.
#include <gtest/gtest.h>

#include <set>

#include "demo/attract.h"
#include "demo/demo_file.h"
#include "demo/demo_replay.h"
#include "demo/state_digest.h"
#include "shell/best_score.h"
#include "test_support.h"

namespace pomute {
namespace {

using testing::ScratchDir;
using testing::WriteFile;

// Every shipped demo, read.
std::vector<Demo> ShippedDemos() {
  std::vector<Demo> demos;
  for (const auto& path : ListDemos(POMUTE_DATA_DIR)) {
    Demo demo;
    std::string error;
    EXPECT_TRUE(LoadDemo(path, demo, error)) << error;
    demos.push_back(std::move(demo));
  }
  return demos;
}

TEST(ShippedDemos, ReplayToTheirStampsAndCoverEveryModeAndMostBlockKinds) {
  const auto demos = ShippedDemos();
  ASSERT_GE(demos.size(), 7u);
  std::set<int16_t> modes;
  std::set<int16_t> kindsBroken;
  for (const Demo& demo : demos) {
    ASSERT_TRUE(demo.Stamp) << demo.Path << " has no stamp (scripts/make-demos.sh stamps it)";
    DemoStamp replayed;
    std::string error;
    ASSERT_TRUE(ReplayDemo(POMUTE_DATA_DIR, demo, demo.Stamp->CheckEvery, replayed, error, [&](const Game& g) {
      modes.insert(g.State.GameMode);
      for (int cell = 0; cell < StageGrid::Cells; ++cell) {
        if (g.State.Grid.Breaking[cell] > 0) kindsBroken.insert(g.State.Grid.Kind[cell]);
      }
    })) << error;
    EXPECT_EQ(DescribeDifference(*demo.Stamp, replayed), "")
        << demo.Path << " no longer plays as recorded; if the change to the game is meant, remake the demos "
        << "with scripts/make-demos.sh";
  }
  for (const int16_t mode : {ModeStages, ModeBlockCount, ModeHidden, ModeBaseball, ModeExtra, ModeHybrid,
                             ModeScroller})
    EXPECT_TRUE(modes.count(mode)) << "no demo plays mode " << mode;
  // Of the breakable kinds 2..21, most should break somewhere in the demos.
  EXPECT_GE(kindsBroken.size(), 12u) << "the demos break only " << kindsBroken.size() << " block kinds";
  std::printf("the demos break %zu block kinds\n", kindsBroken.size());
}

TEST(ShippedDemos, AChangedBoardIsCaughtWithTheFrameWhereTheGamePartsFromTheDemo) {
  ScratchDir dir;
  std::filesystem::copy(POMUTE_DATA_DIR, dir.Path() / "game", std::filesystem::copy_options::recursive);
  // The normal stages' first board without its top-left block: the bot of
  // demo 1 still plays its keys, but the ball meets another board.
  const auto stages = dir.Path() / "game" / "データ" / "ブロックデータ.txt";
  std::string text = testing::ReadFile(stages);
  Demo demo;
  std::string error;
  ASSERT_TRUE(LoadDemo(ListDemos(POMUTE_DATA_DIR).front(), demo, error)) << error;
  ASSERT_TRUE(demo.Stamp);
  // Every board cell is one number; emptying the whole first board is
  // sure to change a game played on it.
  std::string changed;
  size_t numbers = 0;
  for (size_t i = 0; i < text.size();) {
    if (std::isdigit(static_cast<unsigned char>(text[i]))) {
      size_t j = i;
      while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
      changed += numbers++ < 256 ? "0" : text.substr(i, j - i);
      i = j;
    } else {
      changed += text[i++];
    }
  }
  WriteFile(stages, changed);
  DemoStamp replayed;
  ASSERT_TRUE(ReplayDemo(dir.Path() / "game", demo, demo.Stamp->CheckEvery, replayed, error)) << error;
  const std::string difference = DescribeDifference(*demo.Stamp, replayed);
  EXPECT_NE(difference.find("first differs by frame"), std::string::npos) << difference;
}

TEST(DemoDifference, NamesTheFirstCheckThatDiffers) {
  DemoStamp stored{900, 1, 30, {1, 2, 3, 4}};
  struct Case {
    const char* What;
    DemoStamp Replayed;
    const char* Says;
  } cases[] = {
      {"the same", stored, ""},
      {"a later check", {900, 9, 30, {1, 2, 3, 9}}, "first differs by frame 120 (it agreed at frame 90)"},
      {"the first check and a later one", {900, 9, 30, {9, 2, 9, 4}}, "first differs by frame 30 (it agreed at frame 0)"},
      {"only the end", {900, 9, 30, {1, 2, 3, 4}}, "the final state differs (frame 900)"},
      {"the length", {899, 1, 30, {1, 2, 3, 4}}, "it ran 899 frames, not 900"},
  };
  for (const auto& c : cases) {
    const std::string says = DescribeDifference(stored, c.Replayed);
    if (*c.Says == '\0') {
      EXPECT_EQ(says, "") << c.What;
    } else {
      EXPECT_NE(says.find(c.Says), std::string::npos) << c.What << ": " << says;
    }
  }
}

TEST(DemoFile, ReadsItsStampBackAndRefusesBadLinesNamingTheFile) {
  ScratchDir dir;
  const auto path = dir.Path() / "demo.txt";
  Demo demo;
  demo.Seed = 42;
  demo.About = {"a test demo"};
  demo.Body = "3 -\n2 LEFT+Z\n";
  DemoStamp stamp{5, 0x0123456789abcdefull, 2, {0xdeadbeef, 0x00000001}};
  WriteFile(path, DemoText(demo, stamp));
  Demo back;
  std::string error;
  ASSERT_TRUE(LoadDemo(path, back, error)) << error;
  EXPECT_EQ(back.Seed, 42u);
  ASSERT_TRUE(back.Stamp);
  EXPECT_EQ(*back.Stamp, stamp);
  EXPECT_EQ(back.Body, demo.Body);
  EXPECT_EQ(back.About, demo.About);
  EXPECT_EQ(back.Script.TotalFrames(), 5);

  struct Case {
    const char* Text;
    const char* Says;
  } cases[] = {
      {"# no seed here\n3 -\n", "no '# demo seed' line"},
      {"# demo seed -1\n3 -\n", "the seed '-1'"},
      {"# demo seed 1\n# demo frames 4\n3 -\n", "says 4 frames, but its script lasts 3"},
      {"# demo seed 1\n# demo digest 12345\n3 -\n", "not 16 hexadecimal digits"},
      {"# demo seed 1\n# demo checks 30 1234\n3 -\n", "not 8 hexadecimal digits"},
      {"# demo seed 1\n# demo checks 30 12345678\n# demo checks 20 12345678\n3 -\n", "spacing"},
      {"# demo seed 1\n# demo speed 3\n3 -\n", "line 2: '# demo speed' is not a demo line"},
      {"# demo seed 1\n3 JUMP\n", "unknown key"},
  };
  for (const auto& c : cases) {
    WriteFile(path, c.Text);
    EXPECT_FALSE(LoadDemo(path, back, error)) << c.Text;
    EXPECT_EQ(error.rfind(path.string() + ": ", 0), 0u) << error;
    EXPECT_NE(error.find(c.Says), std::string::npos) << c.Text << " gave: " << error;
  }
  // A fresh recording is read when its seed is given.
  WriteFile(path, "# pomute-autoplay: a recording\n3 -\n");
  EXPECT_TRUE(LoadDemo(path, back, error, 9u)) << error;
  EXPECT_EQ(back.Seed, 9u);
  EXPECT_FALSE(back.Stamp);
}

TEST(DemoGame, KeepsNoRecords) {
  ScratchDir dir;
  testing::FakePlatform machine;
  Game game(machine, POMUTE_DATA_DIR);
  game.SaveDir = dir.Path();
  Demo demo;
  std::string error;
  ASSERT_TRUE(StartDemoGame(game, demo, error)) << error;
  game.State.GameMode = ModeStages;
  game.State.Player.Score = 30;
  EXPECT_TRUE(SaveBestScore(game));
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "user_data"));
}

// The title's attract mode on a machine the test sets by hand, with one
// short demo of the normal stages.
struct AttractTest : ::testing::Test {
  ScratchDir dir;
  std::filesystem::path data = dir.Path() / "game";
  testing::FakePlatform machine;
  InputGate gate{machine};
  Game player{gate, data};
  static constexpr int64_t kIdle = 30;
  static constexpr int64_t kDemoFrames = 120;

  AttractTest() {
    std::filesystem::create_directories(data);
    std::filesystem::copy(POMUTE_DATA_DIR "/ビットマップ", data / "ビットマップ", std::filesystem::copy_options::recursive);
    std::filesystem::copy(POMUTE_DATA_DIR "/データ", data / "データ", std::filesystem::copy_options::recursive);
    WriteFile(data / "デモ" / "01-stages.txt", "# demo seed 5\n1 -\n1 Z\n118 -\n");
    std::string error;
    EXPECT_TRUE(StartUp(player, 1, error)) << error;
  }

  // Frames of the game on show, each followed by the attract mode.
  void Frames(Attract& attract, int64_t n) {
    for (int64_t i = 0; i < n; ++i) {
      ASSERT_TRUE(RunFrame(attract.Shown()));
      attract.AfterFrame();
    }
  }
};

TEST_F(AttractTest, IdleTitlePlaysTheDemoAndAKeyEndsItWithoutChoosing) {
  Attract attract(player, machine, gate, ListDemos(data), kIdle);
  Frames(attract, kIdle - 1);
  EXPECT_FALSE(attract.PlayingDemo());
  Frames(attract, 1);
  ASSERT_TRUE(attract.PlayingDemo());
  EXPECT_EQ(attract.DemoNumber(), 1);
  const TitleState titleBefore = player.State.Title;
  const int64_t playerFrames = player.FrameCount;

  Frames(attract, 10);
  EXPECT_EQ(attract.Shown().State.GameMode, ModeStages);  // the demo's game
  EXPECT_EQ(player.FrameCount, playerFrames);             // the player's stands still

  machine.Hold({VkZ});
  Frames(attract, 1);
  EXPECT_FALSE(attract.PlayingDemo());
  // Z is still held on the title: it chooses nothing until let go.
  Frames(attract, 20);
  EXPECT_EQ(player.State.GameMode, ModeTitle);
  EXPECT_EQ(player.State.Title.Cursor, titleBefore.Cursor);
  machine.Hold({});
  Frames(attract, 1);
  machine.Hold({VkZ});
  Frames(attract, 1);
  EXPECT_EQ(player.State.GameMode, ModeStages);  // a fresh press does
}

TEST_F(AttractTest, TheDemoEndsWithItsScriptAndTheNextIdleSpellPlaysItAgain) {
  Attract attract(player, machine, gate, ListDemos(data), kIdle);
  Frames(attract, kIdle);
  ASSERT_TRUE(attract.PlayingDemo());
  Frames(attract, kDemoFrames - 1);
  EXPECT_TRUE(attract.PlayingDemo());
  Frames(attract, 1);
  EXPECT_FALSE(attract.PlayingDemo());
  EXPECT_EQ(player.State.GameMode, ModeTitle);
  // Pressing keys on the title keeps the demos away.
  machine.Hold({VkDown});
  Frames(attract, kIdle + 5);
  EXPECT_FALSE(attract.PlayingDemo());
  machine.Hold({});
  Frames(attract, kIdle);
  EXPECT_TRUE(attract.PlayingDemo());
}

TEST_F(AttractTest, NoDemoWhileAGameIsOnAndABrokenDemoIsLeftOut) {
  WriteFile(data / "デモ" / "00-broken.txt", "# no seed\n1 -\n");
  Attract attract(player, machine, gate, ListDemos(data), kIdle);
  Frames(attract, kIdle);
  ASSERT_TRUE(attract.PlayingDemo());
  EXPECT_EQ(attract.DemoNumber(), 1);  // the good demo, now first of those left
  machine.Hold({VkX});
  Frames(attract, 1);
  machine.Hold({});
  Frames(attract, 2);
  machine.Hold({VkZ});
  Frames(attract, 1);
  machine.Hold({});
  ASSERT_EQ(player.State.GameMode, ModeStages);
  Frames(attract, 3 * kIdle);
  EXPECT_FALSE(attract.PlayingDemo());
}

}  // namespace
}  // namespace pomute

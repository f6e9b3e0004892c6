// Stage games played through the real executable headless from the title,
// on small fixture boards: a cleared stage and its bonus, a served ball, a
// lost ball with a life left, the last life and the saved best score, the
// uniform tiles and the panel, and boards of kinds beyond the sheet.
#include <cmath>

#include "end_to_end.h"
#include "shell/game_state.h"

namespace pomute {
namespace {

constexpr Pixel TileColour = Rgb(230, 120, 40);
Pixel KindColour(int kind) { return Rgb(20 + kind, 200, 90); }

struct StageEndToEnd : EndToEnd {
  StageEndToEnd() {
    // Board 0 of every set has nothing that must go: it is cleared at once.
    // Every later board has a row of targets across the top.
    WriteBoards([](int board, int row, int col) {
      if (board == 0) return row == 5 ? 1 : 0;
      if (row == 0) return 2;
      return (row == 3 && col % 2 == 0) ? 4 : 0;
    });
    Surface chars(992, 64, Black), charsMask(992, 64, White);
    for (int x = 256; x < 320; ++x)
      for (int y = 32; y < 48; ++y) chars.Set(x, y, TileColour);
    testing::WriteBmp(data / "ビットマップ/選手.bmp", chars);
    testing::WriteBmp(data / "ビットマップ/選手_mask.bmp", charsMask);
    Surface blocks(1344, 32, Black);
    for (int x = 0; x < 1344; ++x)
      for (int y = 0; y < 16; ++y) blocks.Set(x, y, KindColour(x / 64 + 1));
    testing::WriteBmp(data / "ビットマップ/ブロック.bmp", blocks);
  }

  template <typename KindOf>
  void WriteBoards(KindOf kindOf) {
    testing::WriteFile(data / "データ/ブロックデータ.txt", testing::StageFileText(22, kindOf));
    testing::WriteFile(data / "データ/エキストラブロックデータ.txt", testing::StageFileText(9, kindOf));
    testing::WriteFile(data / "データ/ハイブリッドブロックデータ.txt", testing::StageFileText(22, kindOf));
  }

  // Runs the script from the title and returns the dump of its last frame.
  nlohmann::json Run(const std::string& script, const std::string& extra = "") {
    const auto path = Script(script);
    const auto run = Pomute(Headless("--input '" + path.string() + "' --dump-state '" +
                                     (dir.Path() / "state.json").string() + "' " + extra));
    EXPECT_EQ(run.status, 0) << run.err;
    return Dump();
  }

  static std::vector<int> BoardKinds(int board) {
    std::vector<int> kinds(256);
    for (int r = 0; r < 32; ++r)
      for (int c = 0; c < 8; ++c) kinds[r + 32 * c] = board == 0 ? (r == 5) : (r == 0 ? 2 : (r == 3 && c % 2 == 0) * 4);
    return kinds;
  }
};

// From the title: two idle frames, the choice, then the first board's start
// banner (50 frames), its clear banner (50) and the advance frame, and the
// second board's start banner (50).
const std::string ToSecondBoard = "2 -\n1 Z\n151 -\n";
const std::string Serve = "1 X\n150 -\n";
const std::string LoseIt = "1 X\n700 -\n";

TEST_F(StageEndToEnd, AClearedStageScoresItsBonusAndTheNextStageStarts) {
  const auto j = Run(ToSecondBoard);
  EXPECT_EQ(j["GameMode"], ModeStages);
  EXPECT_EQ(j["StageNo"], 1);
  EXPECT_EQ(j["Player"]["Score"], 28);
  EXPECT_EQ(j["AdvanceStage"]["LifePoints"], 28);
  EXPECT_EQ(j["RunStageMode"]["IntroOn"], 0);
  EXPECT_EQ(j["RunStageMode"]["RoundReady"], 1);
  EXPECT_EQ(j["Grid"]["Kind"].get<std::vector<int>>(), BoardKinds(1));
  EXPECT_EQ(j["PanelVisible"], true);
  EXPECT_EQ(j["BallLive"], 0);
}

TEST_F(StageEndToEnd, AServedBallFliesAndReboundsInsideThePlayfield) {
  const auto j = Run(ToSecondBoard + Serve);
  EXPECT_EQ(j["BallLive"], 1);
  EXPECT_EQ(j["Ball"]["Rebounded"], 1);
  EXPECT_EQ(j["Ball"]["Speed"], 4);
  const double x = j["Ball"]["X"], y = j["Ball"]["Y"];
  EXPECT_GE(x, 0);
  EXPECT_LE(x, 496);
  EXPECT_GE(y, 0);
  EXPECT_LE(y, 456);
  EXPECT_GE(j["Random"]["Draws"].get<int>(), 1);  // the launch heading
}

TEST_F(StageEndToEnd, ALostBallWithALifeLeftRestoresTheStage) {
  const auto j = Run(ToSecondBoard + LoseIt);
  EXPECT_EQ(j["Player"]["Lives"], 1);
  EXPECT_EQ(j["StageNo"], 1);
  EXPECT_EQ(j["BallLive"], 0);
  EXPECT_EQ(j["RunStageMode"]["IntroOn"], 0);
  EXPECT_EQ(j["Ball"]["X"], 264);
  EXPECT_EQ(j["Grid"]["Kind"].get<std::vector<int>>(), BoardKinds(1));
}

TEST_F(StageEndToEnd, TheLastLostBallEndsTheGameAndSavesTheBestScore) {
  testing::WriteFile(data / "user_data/打点王.txt", "7\r\n");
  const auto j = Run(ToSecondBoard + LoseIt + LoseIt + LoseIt + "20 -\n");
  EXPECT_EQ(j["GameMode"], ModeTitle);
  EXPECT_EQ(j["Player"]["Lives"], 2);
  EXPECT_EQ(j["StageNo"], 0);
  EXPECT_EQ(j["PanelVisible"], false);
  EXPECT_EQ(testing::ReadFile(data / "user_data/打点王.txt"), "28\r\n");
}

TEST_F(StageEndToEnd, NoSaveEndsTheGameAsUsualButLeavesTheBestScoreFileAlone) {
  testing::WriteFile(data / "user_data/打点王.txt", "7\r\n");
  const auto j = Run(ToSecondBoard + LoseIt + LoseIt + LoseIt + "20 -\n", "--no-save");
  EXPECT_EQ(j["GameMode"], ModeTitle);
  EXPECT_EQ(testing::ReadFile(data / "user_data/打点王.txt"), "7\r\n");
}

TEST_F(StageEndToEnd, ARecordingPlayedInTheWindowWritesNoBestScoreWhereAHeadlessRunDoes) {
  // From the second board on, a block at the foot of the field crushes the
  // batter as soon as a served ball lets him rise: a short game.
  WriteBoards([](int board, int row, int col) {
    if (board == 0) return row == 5 ? 1 : 0;
    if (row == 0) return 2;
    return row == 31 && col == 0 ? 1 : 0;
  });
  std::string script = ToSecondBoard;
  for (int life = 0; life < 3; ++life) script += "1 X\n60 -\n";
  script += "60 -\n";
  const auto path = Script(script);
  const auto best = data / "user_data/打点王.txt";
  const struct {
    const char* Run;
    std::string Args;
    const char* Best;
  } cases[] = {
      {"headless", "--headless ", "28\r\n"},
      {"a demo in the window", "", "7\r\n"},
  };
  for (const auto& c : cases) {
    testing::WriteFile(best, "7\r\n");
    const auto run = Pomute(c.Args + "--seed 7 --data '" + data.string() + "' --input '" + path.string() +
                                "' --dump-state '" + (dir.Path() / "state.json").string() + "'",
                            // SDL's offscreen driver loads and unloads system libraries
                            // that keep memory; the leak checker of a sanitizer build
                            // cannot name them once unloaded (the window's own leaks are
                            // checked under Xvfb).
                            "SDL_VIDEODRIVER=offscreen SDL_RENDER_DRIVER=software XDG_CONFIG_HOME='" +
                                dir.Path().string() + "' ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" ");
    if (run.status == 1 && run.err.find("cannot open the window") != std::string::npos)
      GTEST_SKIP() << "SDL has no offscreen video driver here: " << run.err;
    ASSERT_EQ(run.status, 0) << c.Run << ": " << run.err;
    EXPECT_EQ(Dump()["GameMode"], ModeTitle) << c.Run << ": the game should have ended";
    EXPECT_EQ(testing::ReadFile(best), c.Best) << c.Run;
  }
}

TEST_F(StageEndToEnd, AGameThatEndsBelowTheBestLeavesTheFileAlone) {
  testing::WriteFile(data / "user_data/打点王.txt", "28\r\n");
  Run(ToSecondBoard + LoseIt + LoseIt + LoseIt + "20 -\n");
  EXPECT_EQ(testing::ReadFile(data / "user_data/打点王.txt"), "28\r\n");
}

TEST_F(StageEndToEnd, TheUniformModeDrawsOneTileAndThePanelStandsBesideTheField) {
  // Row 3 of the title starts the uniform-tile stages; the normal stages
  // show the same board by kind.
  Run("2 DOWN\n1 -\n1 DOWN\n1 -\n1 DOWN\n1 -\n1 Z\n160 -\n",
      "--screenshot '" + (dir.Path() / "uniform.png").string() + "'");
  const Picture uniform = ReadPng(dir.Path() / "uniform.png");
  ASSERT_EQ(uniform.Width, 768);
  Run(ToSecondBoard, "--screenshot '" + (dir.Path() / "normal.png").string() + "'");
  const Picture normal = ReadPng(dir.Path() / "normal.png");
  ASSERT_EQ(normal.Width, 768);
  for (const int c : {0, 5, 7}) {
    EXPECT_EQ(uniform.At(64 * c + 20, 8), TileColour);
    EXPECT_EQ(normal.At(64 * c + 20, 8), KindColour(2));
  }
  EXPECT_EQ(uniform.At(20, 3 * 16 + 8), TileColour);
  EXPECT_EQ(normal.At(20, 3 * 16 + 8), KindColour(4));
  // The panel is shown at x 512 in its own colour.
  EXPECT_EQ(normal.At(700, 300), Rgb(192, 192, 255));
  EXPECT_EQ(normal.At(511, 300), uniform.At(511, 300));
}

TEST_F(StageEndToEnd, BoardsWithKindsBeyondTheSheetPlayWithoutAFault) {
  WriteBoards([](int board, int row, int col) {
    const int odd[] = {-3, 22, 999, 15, 16, 17, 32767, -32768};
    if (row < 12) return odd[(board + row + col) % 8];
    return row == 12 ? 2 : 0;
  });
  std::string script = "2 -\n1 Z\n60 -\n";
  // Keep swinging and bunting while walking to and fro for a few thousand frames.
  for (int i = 0; i < 60; ++i) script += (i % 3 ? "20 LEFT+X\n20 RIGHT+Z\n" : "20 X\n20 RIGHT\n");
  const auto j = Run(script);
  EXPECT_TRUE(std::isfinite(j["Ball"]["X"].get<double>()));
  EXPECT_TRUE(std::isfinite(j["Ball"]["Y"].get<double>()));
  const double angle = j["Ball"]["Angle"];
  EXPECT_GE(angle, 0);
  EXPECT_LT(angle, 360);
  EXPECT_EQ(j["FrameCount"], 63 + 60 * 40);
}

}  // namespace
}  // namespace pomute

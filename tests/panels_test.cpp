#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "gfx/panels.h"
#include "test_support.h"

namespace pomute {
namespace {

// Every value-sheet region the panels use is one solid colour that names
// its left edge: Rgb(x / 256 + 1, x % 256, 7). Digit d is the region at 32 d.
Pixel RegionColour(int x) { return Rgb(x / 256 + 1, x % 256, 7); }

constexpr Pixel IconColour = Rgb(0x21, 0x02, 0x00);  // lives icon, ORed
constexpr Pixel RunnerColour = Rgb(0, 250, 0);
constexpr int NoRegion = -1;  // the panel colour
constexpr int Other = -2;     // anything else

struct PanelFixture : ::testing::Test {
  testing::FakePlatform machine;
  Game game{machine, "."};
  GameState& s = game.State;
  Surface& panel = game.Picture.Picture1;

  PanelFixture() {
    const int starts[] = {0,    32,   64,   96,   128,  160,  192,  224,  256,  288, 320, 384,
                          448,  1088, 1536, 1568, 1632, 1696, 2048, 2208, 2368, 2576};
    const int widths[] = {32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 64,
                          64, 64, 64, 32, 64, 64, 32, 160, 160, 64, 96};
    Surface value(2672, 32, Black), valueMask(2672, 32, White);
    for (size_t k = 0; k < std::size(starts); ++k)
      for (int x = starts[k]; x < starts[k] + widths[k]; ++x)
        for (int y = 0; y < 32; ++y) {
          value.Set(x, y, RegionColour(starts[k]));
          valueMask.Set(x, y, Black);
        }
    game.Sheets.Picvaluebmp = {value, valueMask};

    // Icon and runner both opaque in the mask, so an icon drawn masked
    // instead of ORed would show its own colour alone.
    Surface chars(992, 64, Black), charsMask(992, 64, White);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 96; ++x) {
        if (x < 32) chars.Set(x, y, IconColour);
        if (x >= 64) chars.Set(x, y, RunnerColour);
        if (x < 32 || x >= 64) charsMask.Set(x, y, Black);
      }
    game.Sheets.Piccharbmp = {chars, charsMask};

    // The background tells where each pixel came from: Rgb(x / 2, y / 2, 3).
    Surface back(512, 512);
    for (int y = 0; y < 512; ++y)
      for (int x = 0; x < 512; ++x) back.Set(x, y, Rgb(x / 2, y / 2, 3));
    game.Sheets.Picbackbmp = back;
  }

  // The value-sheet region shown at a panel pixel.
  int RegionAt(int x, int y) const {
    const Pixel p = panel.At(x, y);
    if (p == PanelColour) return NoRegion;
    if ((p & 255) != 7) return Other;
    return static_cast<int>((p >> 16) - 1) * 256 + static_cast<int>((p >> 8) & 255);
  }
  // The digit shown in the 32 x 32 cell at (x, y), -1 when the cell is empty.
  int DigitAt(int x, int y, int size = 32) const {
    const int r = RegionAt(x + size / 2, y + size / 2);
    return r >= 0 && r < 320 ? r / 32 : -1;
  }
  std::vector<int> Digits(int x, int y, int n, int size = 32) const {
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.push_back(DigitAt(x + i * size, y, size));
    return out;
  }
  bool RunnerAt(int x, int y) const { return panel.At(x + 16, y + 16) == RunnerColour; }
  std::vector<bool> Runners() const {
    return {RunnerAt(170, 352), RunnerAt(114, 288), RunnerAt(62, 352)};
  }
  // The diamond is the background's rows 215..511 fitted into 256 x 256.
  void ExpectDiamond() const {
    EXPECT_EQ(panel.At(1, 240), Rgb(0, 107, 3));
    EXPECT_EQ(panel.At(129, 368), Rgb(128, 181, 3));  // source (256, 363)
    EXPECT_EQ(panel.At(256, 495), Rgb(255, 255, 3));  // source (510, 510)
    EXPECT_EQ(panel.At(0, 300), PanelColour);
    EXPECT_EQ(panel.At(100, 239), PanelColour);
  }
};

TEST_F(PanelFixture, StageLayoutShowsBestScoreStageAndLives) {
  s.GameMode = ModeStages;
  s.BestStages = 7;
  s.Player.Score = 1234;
  s.StageNo = 11;
  s.Player.Lives = 3;
  DrawStagePanel(game);

  EXPECT_EQ(RegionAt(10, 10), 384);   // label left of the best
  EXPECT_EQ(Digits(80, 0, 3), (std::vector<int>{-1, -1, 7}));
  EXPECT_EQ(RegionAt(200, 10), 320);  // suffix
  EXPECT_EQ(Digits(80, 48, 3), (std::vector<int>{2, 3, 4}));  // lowest three digits
  EXPECT_EQ(RegionAt(200, 60), 320);
  EXPECT_EQ(RegionAt(150, 470), 2576);  // stage label
  // Stage 12: the label covers the tens digit's first six columns from row 460.
  EXPECT_EQ(RegionAt(175, 470), 2576);
  EXPECT_EQ(RegionAt(176, 470), 32);
  EXPECT_EQ(RegionAt(172, 459), 32);
  EXPECT_EQ(DigitAt(202, 458), 2);
  EXPECT_EQ(panel.At(5, 460), PanelColour | IconColour);  // ORed, not masked
  EXPECT_EQ(Digits(32, 464, 2, 16), (std::vector<int>{-1, 3}));
  // No diamond or runs in the stage layout.
  EXPECT_EQ(panel.At(129, 368), PanelColour);
  EXPECT_EQ(RegionAt(40, 150), NoRegion);
}

TEST_F(PanelFixture, LivesAreHalfSizeDigits) {
  struct Case {
    int16_t lives;
    std::vector<int> cells;
  };
  const Case cases[] = {{0, {-1, 0}}, {10, {1, 0}}, {99, {9, 9}}, {123, {2, 3}}};
  s.GameMode = ModeExtra;
  for (const Case& c : cases) {
    s.Player.Lives = c.lives;
    DrawStagePanel(game);
    EXPECT_EQ(Digits(32, 464, 2, 16), c.cells) << "lives " << c.lives;
    EXPECT_EQ(RegionAt(63, 479) == NoRegion, c.cells[1] == -1);
    EXPECT_EQ(RegionAt(64, 479), NoRegion);
    EXPECT_EQ(RegionAt(48, 480), NoRegion);
  }
}

TEST_F(PanelFixture, EachStageModeShowsItsOwnBest) {
  s.BestStages = 1;
  s.BestHidden = 2;
  s.BestExtra = 3;
  s.BestHybrid = 4;
  struct Case {
    int16_t mode;
    int best;
    bool hybrid;
  };
  const Case cases[] = {{ModeStages, 1, false},
                        {ModeHidden, 2, false},
                        {ModeExtra, 3, false},
                        {ModeHybrid, 4, true}};
  for (const Case& c : cases) {
    s.GameMode = c.mode;
    DrawStagePanel(game);
    EXPECT_EQ(DigitAt(144, 0), c.best) << "mode " << c.mode;
    EXPECT_EQ(RegionAt(40, 150), c.hybrid ? 2368 : NoRegion) << "mode " << c.mode;
  }
  // Outside the stage modes there is no stage panel to draw.
  for (int16_t mode : {ModeTitle, ModeBlockCount, ModeBaseball, ModeScroller}) {
    s.GameMode = mode;
    panel.Fill(Rgb(1, 2, 3));
    const int64_t before = game.Picture.PanelRedraws;
    DrawStagePanel(game);
    EXPECT_EQ(game.Picture.PanelRedraws, before);
    EXPECT_EQ(panel.At(100, 100), Rgb(1, 2, 3));
  }
}

TEST_F(PanelFixture, HybridLayoutAddsRunsDiamondAndTeamZerosRunners) {
  s.GameMode = ModeStages;  // the hybrid layout whatever the mode
  s.BestStages = 1;
  s.BestHybrid = 4;
  s.Teams[0].Runs = 12;
  s.Teams[1].Runs = 0;
  s.Teams[1].Bases = {0, 1, 1, 1};
  s.Player.Score = 5;
  DrawHybridPanel(game);

  EXPECT_EQ(RegionAt(40, 150), 2368);  // runs label, partly under the runs
  EXPECT_EQ(Digits(80, 140, 2), (std::vector<int>{1, 2}));
  ExpectDiamond();
  EXPECT_EQ(Runners(), (std::vector<bool>{false, false, false}));
  // Then the whole stage layout with the hybrid best.
  EXPECT_EQ(RegionAt(10, 10), 384);
  EXPECT_EQ(DigitAt(144, 0), 4);
  EXPECT_EQ(DigitAt(144, 48), 5);
  EXPECT_EQ(RegionAt(150, 470), 2576);
  // The icon combines with the diamond below it (source pixel (8, 470)).
  EXPECT_EQ(panel.At(5, 460), Rgb(4, 235, 3) | IconColour);

  s.Teams[0].Runs = 3;
  DrawHybridPanel(game);
  EXPECT_EQ(RegionAt(85, 150), 2368);  // no tens digit over the label
  EXPECT_EQ(DigitAt(112, 140), 3);
}

TEST_F(PanelFixture, ARunnerStandsOnlyOnABaseHoldingOne) {
  struct Case {
    std::array<int16_t, 4> bases;
    std::vector<bool> shown;
  };
  const Case cases[] = {
      {{0, 1, 0, 0}, {true, false, false}},
      {{0, 0, 1, 0}, {false, true, false}},
      {{0, 0, 0, 1}, {false, false, true}},
      {{0, 1, 1, 1}, {true, true, true}},
      {{1, 2, -1, 0}, {false, false, false}},
      {{0, 1, 5, 1}, {true, false, true}},
  };
  for (const Case& c : cases) {
    s.Teams[0].Bases = c.bases;
    DrawHybridPanel(game);
    EXPECT_EQ(Runners(), c.shown) << "hybrid";
    s.Teams[1].Bases = c.bases;
    s.Teams[0].Bases = {};
    DrawBaseballPanel(game, 1);
    EXPECT_EQ(Runners(), c.shown) << "baseball";
  }
}

TEST_F(PanelFixture, CountLayoutShowsBestCountAndCount) {
  s.BestCount = 5;
  s.Player.Score = 4321;
  s.Player.Lives = 3;
  s.StageNo = 4;
  DrawCountPanel(game);
  EXPECT_EQ(RegionAt(10, 10), 1088);
  EXPECT_EQ(Digits(64, 0, 3), (std::vector<int>{-1, -1, 5}));
  EXPECT_EQ(RegionAt(170, 10), 448);
  EXPECT_EQ(Digits(64, 32, 3), (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(RegionAt(170, 40), 448);
  // No stage number, no lives.
  for (auto [x, y] : {std::pair{5, 460}, {40, 470}, {150, 470}, {210, 470}})
    EXPECT_EQ(panel.At(x, y), PanelColour) << x << "," << y;
}

TEST_F(PanelFixture, BaseballLayoutShowsInningRunsHalfAndTheSideAtBat) {
  s.Inning = 10;
  s.Teams[0].Runs = 7;
  s.Teams[1].Runs = 15;
  s.Teams[0].Bases = {0, 1, 0, 0};
  s.Teams[1].Bases = {0, 0, 0, 1};
  s.Player.Score = 999;
  s.Player.Lives = 2;
  for (int16_t half : {0, 1}) {
    DrawBaseballPanel(game, half);
    SCOPED_TRACE(half);
    EXPECT_EQ(DigitAt(0, 140), 0);  // inning 10 shows its units digit
    EXPECT_EQ(RegionAt(40, 150), 1536);
    EXPECT_EQ(RegionAt(90, 110), 1568);
    EXPECT_EQ(RegionAt(186, 110), 1632);
    EXPECT_EQ(RegionAt(165, 150), 1696);  // between the runs
    EXPECT_EQ(Digits(80, 140, 2), (std::vector<int>{-1, 7}));
    EXPECT_EQ(Digits(176, 140, 2), (std::vector<int>{1, 5}));
    EXPECT_EQ(RegionAt(100, 70), 2048 + 160 * half);
    ExpectDiamond();
    EXPECT_EQ(Runners(), (std::vector<bool>{half == 0, false, half == 1}));
    // No score, best, stage number or lives: the diamond shows there.
    EXPECT_EQ(RegionAt(96, 16), NoRegion);
    EXPECT_EQ(RegionAt(96, 52), NoRegion);
    EXPECT_EQ(panel.At(5, 460), Rgb(4, 235, 3));
    EXPECT_EQ(panel.At(40, 470), Rgb(39, 240, 3));
    EXPECT_EQ(panel.At(176, 470), Rgb(175, 240, 3));
  }
  // A half that is neither leaves out the half label and the runners.
  for (int16_t half : {-1, 2}) {
    DrawBaseballPanel(game, half);
    EXPECT_EQ(RegionAt(100, 70), NoRegion);
    EXPECT_EQ(Runners(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(Digits(176, 140, 2), (std::vector<int>{1, 5}));
  }
}

TEST_F(PanelFixture, TheBaseballStartLayoutShowsTheFirstTopHalfWhateverTheStateHolds) {
  // What a game before this one may have left behind.
  s.Inning = 7;
  s.Teams[0].Runs = 4;
  s.Teams[1].Runs = 9;
  s.Teams[0].Bases = {0, 1, 1, 1};
  s.Player.Lives = 0;
  DrawBaseballStartPanel(game);
  EXPECT_EQ(DigitAt(0, 140), 1);
  EXPECT_EQ(Digits(80, 140, 2), (std::vector<int>{-1, 0}));
  EXPECT_EQ(Digits(176, 140, 2), (std::vector<int>{-1, 0}));
  EXPECT_EQ(RegionAt(100, 70), 2048);
  ExpectDiamond();
  EXPECT_EQ(Runners(), (std::vector<bool>{false, false, false}));
  EXPECT_EQ(panel.At(40, 470), Rgb(39, 240, 3)) << "no lives";
}

TEST_F(PanelFixture, EveryLayoutClearsThePanelAndRepaintsItOnce) {
  s.Player.Score = -45;
  s.BestCount = -3;
  const std::function<void()> layouts[] = {
      [&] { s.GameMode = ModeStages; DrawStagePanel(game); },
      [&] { s.GameMode = ModeHybrid; DrawStagePanel(game); },
      [&] { DrawHybridPanel(game); },
      [&] { DrawCountPanel(game); },
      [&] { DrawBaseballPanel(game, 0); },
      [&] { DrawBaseballStartPanel(game); },
  };
  for (const auto& draw : layouts) {
    panel.Fill(Rgb(1, 2, 3));
    const int64_t before = game.Picture.PanelRedraws;
    draw();
    EXPECT_EQ(game.Picture.PanelRedraws, before + 1);
    EXPECT_EQ(panel.At(250, 200), PanelColour);
    EXPECT_FALSE(game.Picture.PanelVisible);
  }
  // A negative score shows as 0.
  s.GameMode = ModeStages;
  DrawStagePanel(game);
  EXPECT_EQ(Digits(80, 48, 3), (std::vector<int>{-1, -1, 0}));
  DrawCountPanel(game);
  EXPECT_EQ(Digits(64, 0, 3), (std::vector<int>{-1, -1, 0}));
}

}  // namespace
}  // namespace pomute

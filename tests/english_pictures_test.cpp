// The English pictures against the Japanese ones: the same places, other
// words. The shipped sheets differ only inside the pictures that carry
// words, and headless runs of a table of scenes in both languages leave the
// same state dump and the same picture outside the boxes where words stand.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "end_to_end.h"
#include "gfx/sheets.h"
#include "overlay/overlay.h"
#include "platform/stb_bitmap.h"

namespace pomute {
namespace {

struct Box {
  int X, Y, Width, Height;
  bool Contains(int x, int y) const { return x >= X && x < X + Width && y >= Y && y < Y + Height; }
};

bool Inside(const std::vector<Box>& boxes, int x, int y) {
  for (const Box& b : boxes) {
    if (b.Contains(x, y)) return true;
  }
  return false;
}

// Reading two pictures of one size: where they differ outside `words`, and
// which of `mustDiffer` show the same pixels in both.
using PixelAt = std::function<Pixel(int, int)>;
void ExpectOtherWordsInTheSamePlaces(int width, int height, const PixelAt& japanese, const PixelAt& english,
                                     const std::vector<Box>& words, const std::vector<Box>& mustDiffer) {
  int outside = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (!Inside(words, x, y) && japanese(x, y) != english(x, y) && ++outside <= 3)
        ADD_FAILURE() << "the pictures differ at (" << x << ", " << y << "), where no words stand";
    }
  }
  EXPECT_EQ(outside, 0);
  for (const Box& b : mustDiffer) {
    bool differs = false;
    for (int y = b.Y; y < b.Y + b.Height && !differs; ++y) {
      for (int x = b.X; x < b.X + b.Width && !differs; ++x) differs = japanese(x, y) != english(x, y);
    }
    EXPECT_TRUE(differs) << "the same picture in both languages at (" << b.X << ", " << b.Y << ") "
                         << b.Width << " x " << b.Height;
  }
}

std::vector<Box> Join(std::vector<Box> a, const std::vector<Box>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The title's seven signboards (the row beside the cursor's row k) and the
// row of blocks under the logo.
std::vector<Box> TitleWords() {
  std::vector<Box> boxes;
  for (int row : {-2, -1, 0, 1, 3, 4, 5}) boxes.push_back({124, 175 + 58 * row + 2, 318, 44});
  boxes.push_back({476, 272, 3 * 68 + 64, 16});
  return boxes;
}

// ---------------------------------------------------------------- sheets

class EnglishSheets : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    sheets_ = new SpriteSheets[2];
    for (int set = 0; set < 2; ++set) {
      for (auto& [file, surface] :
           SheetLoadOrder(sheets_[set], set == 0 ? Language::Japanese : Language::English)) {
        std::string error;
        if (!LoadBmpWithStb(std::filesystem::path(POMUTE_DATA_DIR) / file.RelativePath, *surface, error))
          failures_ += std::string(file.RelativePath) + ": " + error + "\n";
      }
    }
  }
  static void TearDownTestSuite() {
    delete[] sheets_;
    sheets_ = nullptr;
  }
  void SetUp() override { ASSERT_EQ(failures_, "") << "both sets must load"; }

  static SpriteSheets* sheets_;
  static std::string failures_;
};
SpriteSheets* EnglishSheets::sheets_ = nullptr;
std::string EnglishSheets::failures_;

TEST_F(EnglishSheets, DifferFromTheJapaneseOnlyInsideThePicturesThatCarryWords) {
  // The value sheet: every label and banner at its place in the atlas; the
  // digits and the mark between the runs carry no words. The banners'
  // plates are opaque, so only the bare labels show in the mask.
  std::vector<Box> labels, banners;
  for (const auto& [x, w] : std::vector<std::pair<int, int>>{{320, 64},   {384, 64},  {448, 64},  {1088, 64},
                                                             {1536, 32},  {1568, 64}, {1632, 64}, {2368, 64},
                                                             {2576, 96}}) {
    labels.push_back({x, 0, w, 32});
  }
  for (const auto& [x, w] : std::vector<std::pair<int, int>>{
           {512, 192}, {704, 192}, {896, 192}, {1728, 160}, {1888, 160}, {2048, 160}, {2208, 160}, {2432, 64}}) {
    banners.push_back({x, 0, w, 32});
  }
  const std::vector<Box> value = Join(labels, banners);
  // The block sheet: the kinds with a mark (fast, slow, the seven plays, the
  // four run locks), intact and breaking. The blocks are opaque and break
  // into the same shards whatever their face: the mask is the same.
  std::vector<Box> blocks;
  for (int kind : {4, 5, 8, 9, 10, 11, 12, 13, 14, 18, 19, 20, 21}) blocks.push_back({64 * (kind - 1), 0, 64, 32});

  const SpriteSheets& ja = sheets_[0];
  const SpriteSheets& en = sheets_[1];
  const struct {
    const char* Name;
    const Surface& Japanese;
    const Surface& English;
    std::vector<Box> Words;
    std::vector<Box> MustDiffer;
  } cases[] = {
      {"value sheet", ja.Picvaluebmp[0], en.Picvaluebmp[0], value, value},
      {"value mask", ja.Picvaluebmp[1], en.Picvaluebmp[1], value, labels},
      {"block sheet", ja.Picblockbmp[0], en.Picblockbmp[0], blocks, blocks},
      {"block mask", ja.Picblockbmp[1], en.Picblockbmp[1], blocks, {}},
      {"title", ja.Pictitlebmp, en.Pictitlebmp, TitleWords(), TitleWords()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    ASSERT_EQ(c.English.Width(), c.Japanese.Width());
    ASSERT_EQ(c.English.Height(), c.Japanese.Height());
    ExpectOtherWordsInTheSamePlaces(
        c.Japanese.Width(), c.Japanese.Height(), [&](int x, int y) { return c.Japanese.At(x, y); },
        [&](int x, int y) { return c.English.At(x, y); }, c.Words, c.MustDiffer);
  }
}

// The overlay writes each mode's best after the label of its row: where
// it takes each label to end is where the label's white letters end (and
// their one-pixel outline), in either set, and the best's plate with five
// digits stays clear of the English row's hint (the Japanese hybrid row's
// has always been closer).
TEST_F(EnglishSheets, TheTitlesBestScoresStandRightAfterTheirLabel) {
  constexpr Pixel kLetters = White;
  constexpr Pixel kHint = Rgb(255, 230, 120);
  BitmapFont font;
  std::string error;
  ASSERT_TRUE(font.Load(std::filesystem::path(POMUTE_DATA_DIR) / "データ/フォント.txt", error)) << error;
  for (int set = 0; set < 2; ++set) {
    const Language words = set == 0 ? Language::Japanese : Language::English;
    const Surface& title = sheets_[set].Pictitlebmp;
    for (int row : {-1, 0, 1, 3, 5}) {
      SCOPED_TRACE(std::string(set == 0 ? "Japanese" : "English") + " row " + std::to_string(row));
      const int top = 175 + 58 * row + 2;
      int lastLetter = -1, firstHint = 1000;
      for (int y = top; y < top + 44; ++y) {
        for (int x = 124; x < 442; ++x) {
          if (title.At(x, y) == kLetters) lastLetter = std::max(lastLetter, x);
          if (title.At(x, y) == kHint) firstHint = std::min(firstHint, x);
        }
      }
      ASSERT_GE(lastLetter, 136) << "the row has a label";
      EXPECT_EQ(TitleLabelEnd(static_cast<int16_t>(row), words), lastLetter + 1);
      // The plate runs from 8 past the label's end over the digits and 4 more.
      if (words == Language::English) {
        EXPECT_LT(TitleLabelEnd(static_cast<int16_t>(row), words) + 8 + 4 + font.Width("32767") + 4, firstHint);
      }
    }
  }
  EXPECT_EQ(TitleLabelEnd(4, Language::English), -1) << "the baseball game keeps no best";
}

// ---------------------------------------------------------------- scenes

// The shipped data, with a normal and a hybrid board of our own: every
// kind that carries a mark along the top two rows, so that the board's
// words stand in known cells and a game's course does not hang on how the
// shipped boards are laid out. The extra stages hold a board without a
// target, cleared as soon as play starts.
struct EnglishScenes : EndToEnd {
  EnglishScenes() {
    std::filesystem::remove_all(data);
    std::filesystem::copy(POMUTE_DATA_DIR, data, std::filesystem::copy_options::recursive);
    const std::string board = testing::StageFileText(22, [](int, int r, int c) {
      const int top[8] = {4, 5, 8, 9, 10, 11, 12, 13};
      const int second[8] = {14, 18, 19, 20, 21, 2, 2, 2};
      return r == 0 ? top[c] : r == 1 ? second[c] : 0;
    });
    testing::WriteFile(data / "データ/ブロックデータ.txt", board);
    testing::WriteFile(data / "データ/ハイブリッドブロックデータ.txt", board);
    testing::WriteFile(data / "データ/エキストラブロックデータ.txt",
                       testing::StageFileText(9, [](int, int r, int c) { return r == 0 ? 8 + c % 7 : 0; }));
  }
};

// From the title: `downs` presses of Down (Up for a negative number), then Z.
std::string Choose(int downs) {
  std::string script = "5 -\n";
  for (int i = 0; i < downs; ++i) script += "1 DOWN\n8 -\n";
  for (int i = 0; i > downs; --i) script += "1 UP\n8 -\n";
  return script + "1 Z\n";
}

int Frames(const std::string& script) {
  int frames = 0;
  std::istringstream in(script);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line[0] != '#') frames += std::stoi(line);
  }
  return frames;
}

// Panel boxes, in the picture (the panel stands at x 512).
Box Panel(int x, int y, int w, int h) { return {512 + x, y, w, h}; }

const std::vector<Box> kStagePanel = {Panel(0, 0, 64, 32), Panel(176, 0, 64, 32), Panel(176, 48, 64, 32),
                                      Panel(80, 460, 96, 32)};
const Box kBanner = {160, 240, 192, 32};
const Box kWordRows = {0, 0, 512, 32};  // the board's two rows of marks

// The cells of the board whose kind carries a mark, as the dump has them.
std::vector<Box> MarkedCells(const nlohmann::json& dump) {
  std::vector<Box> cells;
  const auto& kinds = dump["Grid"]["Kind"];
  for (size_t i = 0; i < kinds.size(); ++i) {
    const int kind = kinds[i];
    const bool marked = kind == 4 || kind == 5 || (kind >= 8 && kind <= 14) || (kind >= 18 && kind <= 21);
    if (marked) cells.push_back({64 * static_cast<int>(i / 32), 16 * static_cast<int>(i % 32), 64, 16});
  }
  return cells;
}

TEST_F(EnglishScenes, ShowOtherWordsInTheSamePlacesAndLeaveTheSameDump) {
  // A normal stage and a baseball game where the ball is never hit.
  std::string giveUp = Choose(0), giveUpBaseball = Choose(4);
  for (int i = 0; i < 40; ++i) {
    giveUp += "60 -\n1 Z\n";
    giveUpBaseball += "60 -\n1 Z\n";
  }
  const std::string route = testing::ReadFile(std::filesystem::path(POMUTE_SOURCE_DIR) / "tests/scroller_route.txt");
  const int toGoal = Frames(route.substr(0, route.find("# goal")));

  struct Scene {
    const char* Name;
    std::string Script;
    int Frames;
    std::vector<const char*> Flags;  // the dump's fields, each 1, that say the scene is on screen
    std::vector<Box> MustDiffer;
    std::vector<Box> MayDiffer;
  };
  const Scene scenes[] = {
      {"title", "", 2, {"/TitleReady"}, TitleWords(), {}},
      {"normal stage, play ball", Choose(0), Frames(Choose(0)) + 30, {"/RunStageMode/IntroOn"},
       Join(kStagePanel, {kBanner, kWordRows}), {}},
      {"game over", giveUp, 1800, {"/RunStageMode/OverOn"}, Join(kStagePanel, {kBanner}), {kWordRows}},
      {"extra stage cleared", Choose(-1), Frames(Choose(-1)) + 85, {"/RunStageMode/ClearOn"},
       Join(kStagePanel, {kBanner}), {}},
      {"block count", Choose(1), Frames(Choose(1)) + 30, {"/RunBlockCountMode/IntroOn"},
       {Panel(0, 0, 64, 32), Panel(160, 0, 64, 32), Panel(160, 32, 64, 32), kBanner}, {}},
      {"baseball, play ball", Choose(4), Frames(Choose(4)) + 30, {"/RunBaseballMode/IntroOn"},
       {Panel(32, 140, 32, 32), Panel(80, 100, 64, 32), Panel(176, 100, 64, 32), Panel(30, 60, 160, 32), kBanner},
       {}},
      {"baseball, top half", Choose(4), Frames(Choose(4)) + 80, {"/RunBaseballMode/HalfOn"},
       {Panel(32, 140, 32, 32), Panel(80, 100, 64, 32), Panel(176, 100, 64, 32), Panel(30, 60, 160, 32), kBanner},
       {}},
      {"baseball, bottom half", giveUpBaseball, 500, {"/RunBaseballMode/HalfOn", "/RunBaseballMode/Half"},
       {Panel(32, 140, 32, 32), Panel(80, 100, 64, 32), Panel(176, 100, 64, 32), Panel(30, 60, 160, 32), kBanner},
       {}},
      {"hybrid stage", Choose(5), Frames(Choose(5)) + 30, {"/RunStageMode/IntroOn"},
       Join(kStagePanel, {Panel(32, 140, 64, 32), kBanner, kWordRows}), {}},
      {"side-scroller's finish", route, toGoal + 40, {"/RunScrollerMode/Goal"}, {{192, 400, 64, 32}}, {}},
  };
  for (const Scene& scene : scenes) {
    SCOPED_TRACE(scene.Name);
    const auto script = Script(scene.Script);
    nlohmann::json dumps[2];
    Picture pictures[2];
    for (int set = 0; set < 2; ++set) {
      const auto shot = dir.Path() / "shot.png";
      const auto run = Pomute(Headless("--no-save --input '" + script.string() + "' --frames " +
                                       std::to_string(scene.Frames) + " --lang " + (set == 0 ? "ja" : "en") +
                                       " --dump-state '" + (dir.Path() / "state.json").string() +
                                       "' --screenshot '" + shot.string() + "'"));
      ASSERT_EQ(run.status, 0) << run.err;
      dumps[set] = Dump();
      pictures[set] = ReadPng(shot);
      ASSERT_EQ(pictures[set].Width, 768);
    }
    EXPECT_EQ(dumps[0], dumps[1]) << "the rules saw the same game";
    for (const char* flag : scene.Flags) {
      ASSERT_EQ(dumps[0].at(nlohmann::json::json_pointer(flag)), 1) << flag << ": the scene is not on screen";
    }
    // The baseball board is dealt at random: its marks stand where the dump says.
    const std::vector<Box> cells = MarkedCells(dumps[0]);
    const std::vector<Box> words = Join(Join(scene.MustDiffer, scene.MayDiffer), cells);
    ExpectOtherWordsInTheSamePlaces(
        768, 512, [&](int x, int y) { return pictures[0].At(x, y); }, [&](int x, int y) { return pictures[1].At(x, y); },
        words, scene.MustDiffer);
  }
}

}  // namespace
}  // namespace pomute

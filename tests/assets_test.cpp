// The shipped bitmaps, loaded the way the game loads them: sizes, the mask
// convention, every picture of the atlas present, the diamond's bases
// under the runner markers, and the scroller tile joining at its repeat.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "gfx/sheets.h"
#include "gfx/surface.h"
#include "platform/stb_bitmap.h"

namespace pomute {
namespace {

const std::filesystem::path DataDir = POMUTE_DATA_DIR;

class Assets : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    sheets_ = new SpriteSheets;
    for (auto& [file, surface] : SheetLoadOrder(*sheets_)) {
      std::string error;
      if (!LoadBmpWithStb(DataDir / file.RelativePath, *surface, error))
        failures_ += std::string(file.RelativePath) + ": " + error + "\n";
    }
  }
  static void TearDownTestSuite() {
    delete sheets_;
    sheets_ = nullptr;
  }
  void SetUp() override { ASSERT_EQ(failures_, "") << "the bitmaps must load"; }

  static SpriteSheets* sheets_;
  static std::string failures_;
  SpriteSheets& s = *sheets_;
};
SpriteSheets* Assets::sheets_ = nullptr;
std::string Assets::failures_;

struct Pair {
  const char* Name;
  const Surface* Sheet;
  const Surface* Mask;
};

std::vector<Pair> Pairs(const SpriteSheets& s) {
  return {{"character", &s.Piccharbmp[0], &s.Piccharbmp[1]},
          {"ball", &s.Picballbmp[0], &s.Picballbmp[1]},
          {"block", &s.Picblockbmp[0], &s.Picblockbmp[1]},
          {"value", &s.Picvaluebmp[0], &s.Picvaluebmp[1]}};
}

TEST_F(Assets, EverySheetCoversAtLeastWhatTheGameReads) {
  SpriteSheets shapes;
  auto order = SheetLoadOrder(shapes);
  auto loaded = SheetLoadOrder(s);
  for (size_t i = 0; i < order.size(); ++i) {
    const SheetFile& file = order[i].first;
    EXPECT_GE(loaded[i].second->Width(), file.MinWidth) << file.RelativePath;
    EXPECT_GE(loaded[i].second->Height(), file.MinHeight) << file.RelativePath;
  }
}

TEST_F(Assets, MasksArePureBlackAndWhiteAndTheSheetIsBlackWhereTheyAreWhite) {
  for (const Pair& p : Pairs(s)) {
    SCOPED_TRACE(p.Name);
    ASSERT_EQ(p.Sheet->Width(), p.Mask->Width());
    ASSERT_EQ(p.Sheet->Height(), p.Mask->Height());
    int grey = 0, colourUnderWhite = 0;
    for (int y = 0; y < p.Mask->Height(); ++y)
      for (int x = 0; x < p.Mask->Width(); ++x) {
        const Pixel m = p.Mask->At(x, y);
        if (m != Black && m != White) ++grey;
        if (m == White && p.Sheet->At(x, y) != Black) ++colourUnderWhite;
      }
    EXPECT_EQ(grey, 0) << "mask pixels neither black nor white";
    EXPECT_EQ(colourUnderWhite, 0) << "sheet pixels that would show through the mask";
  }
}

struct Region {
  const char* What;
  int X, Y, W, H;
};

int OpaquePixels(const Surface& mask, const Region& r) {
  int n = 0;
  for (int y = r.Y; y < r.Y + r.H; ++y)
    for (int x = r.X; x < r.X + r.W; ++x) n += mask.At(x, y) == Black;
  return n;
}

TEST_F(Assets, EveryPictureOfTheAtlasIsThere) {
  std::vector<std::pair<const Surface*, Region>> regions;
  const Surface* value = &s.Picvaluebmp[1];
  for (int d = 0; d < 10; ++d) regions.push_back({value, {"digit", 32 * d, 0, 32, 32}});
  for (const Region& r : std::initializer_list<Region>{
           {"score suffix", 320, 0, 64, 32},      {"best label", 384, 0, 64, 32},
           {"count suffix", 448, 0, 64, 32},      {"start banner", 512, 0, 192, 32},
           {"stage clear banner", 704, 0, 192, 32}, {"game over banner", 896, 0, 192, 32},
           {"best count label", 1088, 0, 64, 32}, {"inning label", 1536, 0, 32, 32},
           {"team 0 label", 1568, 0, 64, 32},     {"team 1 label", 1632, 0, 64, 32},
           {"mark between runs", 1696, 0, 32, 32}, {"team 0 wins", 1728, 0, 160, 32},
           {"team 1 wins", 1888, 0, 160, 32},     {"top half", 2048, 0, 160, 32},
           {"bottom half", 2208, 0, 160, 32},     {"runs label", 2368, 0, 64, 32},
           {"scroller finish", 2432, 0, 64, 32},  {"stage label", 2576, 0, 96, 32}})
    regions.push_back({value, r});
  const Surface* chars = &s.Piccharbmp[1];
  for (const Region& r : std::initializer_list<Region>{
           {"batter standing", 0, 0, 32, 32}, {"batter swinging", 32, 0, 32, 32},
           {"runner", 64, 0, 32, 32},         {"batter bunting", 96, 0, 32, 32},
           {"bat phase 0", 0, 32, 32, 32},    {"bat phase 1 and cursor", 32, 32, 32, 32},
           {"bat phase 2", 64, 32, 32, 32},   {"bunting bat", 96, 32, 32, 32}})
    regions.push_back({chars, r});
  for (int k = 1; k <= 10; ++k)
    for (int f = 0; f < 2; ++f) regions.push_back({chars, {"enemy", 64 * k + 288 + 32 * f, 0, 32, 32}});
  for (int f = 0; f < 4; ++f) regions.push_back({&s.Picballbmp[1], {"ball", 16 * f, 0, 16, 16}});
  for (int k = 1; k <= 21; ++k)
    regions.push_back({&s.Picblockbmp[1], {"breaking block", 64 * (k - 1), 16, 64, 16}});

  for (const auto& [mask, r] : regions)
    EXPECT_GT(OpaquePixels(*mask, r), 0) << r.What << " at (" << r.X << ", " << r.Y << ")";
}

// Intact blocks and the uniform tile are copied without their masks; their
// masks say so by being black all over.
TEST_F(Assets, PicturesCopiedWithoutMasksAreOpaqueAllOver) {
  const Region intactRow{"intact blocks", 0, 0, 64 * 21, 16};
  EXPECT_EQ(OpaquePixels(s.Picblockbmp[1], intactRow), intactRow.W * intactRow.H);
  const Region tile{"uniform tile", 256, 32, 64, 16};
  EXPECT_EQ(OpaquePixels(s.Piccharbmp[1], tile), tile.W * tile.H);
}

// The panel shows the background's lower part shrunk into 256 x 256 at
// (1, 240), and stands a 32 x 32 runner at each base's marker. The bases
// are the only pure white in the background: each must lie within its
// marker once shrunk, so that a runner covers it.
TEST_F(Assets, TheDiamondsBasesLieUnderTheRunnerMarkers) {
  Surface panel(256, 512, Rgb(192, 192, 255));
  StretchBlit(panel, 1, 240, 256, 256, s.Picbackbmp, 0, 215, 512, 297, RasterOp::Copy);
  const struct {
    const char* base;
    int x, y;
  } markers[] = {{"first", 170, 352}, {"second", 114, 288}, {"third", 62, 352}};
  for (const auto& m : markers) {
    SCOPED_TRACE(m.base);
    EXPECT_EQ(panel.At(m.x + 16, m.y + 16), White) << "no base under the middle of the marker";
    // The white around the marker's middle stays inside the marker.
    std::vector<std::pair<int, int>> todo{{m.x + 16, m.y + 16}};
    std::vector<bool> seen(256 * 512, false);
    int outside = 0;
    while (!todo.empty()) {
      auto [x, y] = todo.back();
      todo.pop_back();
      if (!panel.Contains(x, y) || seen[y * 256 + x] || panel.At(x, y) != White) continue;
      seen[y * 256 + x] = true;
      if (x < m.x || x >= m.x + 32 || y < m.y || y >= m.y + 32) ++outside;
      todo.insert(todo.end(), {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}});
    }
    EXPECT_EQ(outside, 0) << "base pixels beyond the marker";
  }
}

// The title's bat cursor is drawn 48 pixels wide at x 70, from y 59 down to
// the bottom; the picture keeps that column plain (one colour across every
// row) so the cursor reads wherever it stands.
TEST_F(Assets, TheTitleKeepsTheCursorColumnPlain) {
  const Surface& t = s.Pictitlebmp;
  int busyRows = 0;
  for (int y = 59; y < 512; ++y)
    for (int x = 70; x < 118; ++x)
      if (t.At(x, y) != t.At(70, y)) {
        ++busyRows;
        break;
      }
  EXPECT_EQ(busyRows, 0);
}

// The scroller repeats its tile every 768 pixels. Row by row, the step from
// column 767 to column 0 must be no bigger than the steps between the
// columns on either side of the join: a cut cloud or a hill that ends at a
// different height stands out against a smooth neighbourhood.
TEST_F(Assets, TheScrollTileJoinsAtItsRepeat) {
  const Surface& t = s.Picscrollbmp;
  auto step = [&](int x0, int x1, int y) {
    const Pixel a = t.At(x0, y), b = t.At(x1, y);
    int d = 0;
    for (int shift : {0, 8, 16}) d += std::abs(int((a >> shift) & 255) - int((b >> shift) & 255));
    return d;
  };
  int badRows = 0;
  for (int y = 0; y < 512; ++y) {
    int nearby = 0;
    for (int k = 0; k < 4; ++k) {
      nearby = std::max(nearby, step(763 + k, 764 + k, y));
      nearby = std::max(nearby, step(k, k + 1, y));
    }
    if (step(767, 0, y) > nearby) {
      ++badRows;
      ADD_FAILURE() << "row " << y << " jumps at the join";
      if (badRows > 5) break;
    }
  }
}

}  // namespace
}  // namespace pomute

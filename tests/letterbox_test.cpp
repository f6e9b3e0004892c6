// Where the window shows the picture: the game's window presents there and
// the editor's reads its clicks from there.
#include <gtest/gtest.h>

#include "platform/letterbox.h"

namespace pomute {
namespace {

TEST(Letterbox, WholeMultiplesCentredElseAsLargeAsTheShapeAllows) {
  struct Case {
    const char* Name;
    int W, H;
    bool Fill;
    PictureRect At;
  };
  const Case cases[] = {
      {"the picture's own size", 768, 512, false, {0, 0, 768, 512}},
      {"room for twice, bars round it", 1600, 1100, false, {32, 38, 1536, 1024}},
      {"wider than twice, not taller", 2000, 1023, false, {616, 255, 768, 512}},
      {"a fullscreen with --fit", 1920, 1080, true, {150, 0, 1620, 1080}},
      {"smaller than the picture", 600, 600, false, {0, 100, 600, 400}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const PictureRect at = Letterbox(c.W, c.H, c.Fill);
    EXPECT_EQ(at.X, c.At.X);
    EXPECT_EQ(at.Y, c.At.Y);
    EXPECT_EQ(at.W, c.At.W);
    EXPECT_EQ(at.H, c.At.H);
  }
}

}  // namespace
}  // namespace pomute

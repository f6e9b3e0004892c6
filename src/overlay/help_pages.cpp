// The help (F1): the keys of the mode at hand, then every block kind with
// its own picture from the block sheet and a line on what it does.
#include <string>

#include "overlay/overlay.h"
#include "overlay/painter.h"
#include "overlay/texts.h"

namespace pomute {

namespace {

constexpr int kLeft = 32;
constexpr int kLine = 22;
constexpr int kLegendLine = 24;

// Legend rows from kind `first` to `last`, from y on; returns the y after.
int DrawLegend(const Painter& paint, Language language, const Game& game, int first, int last, int y) {
  const Surface& blocks = game.Sheets.Picblockbmp[0];
  for (int kind = first; kind <= last; ++kind) {
    const LayerBox at = paint.Layer.Use(kLeft + 8, y + 1, 64, 16);
    paint.Layer.CopyOpaque(at.X, at.Y, blocks, 64 * (kind - 1), 0, 64, 16);
    paint.Text(kLeft + 88, y, BlockMeaning(kind, language), InkWhite);
    y += kLegendLine;
  }
  return y;
}

}  // namespace

// Which kinds each page's legend shows.
constexpr int kFirstPageLastKind = 7;
constexpr int kLastKind = 21;

void DrawHelpPage(const Painter& paint, Language language, const Game& game, int page) {
  paint.Plate(0, 0, OverlayLayer::Width, OverlayLayer::Height, PlateSolid);
  const int16_t mode = game.State.GameMode;
  const std::string heading = std::string(Say(Words::HelpTitle, language)) + "  " + ModeName(mode, language);
  paint.Text(kLeft, 12, heading, InkGold, 2);
  const std::string pages = std::to_string(page + 1) + "/" + std::to_string(Overlay::HelpPages);
  paint.Text(OverlayLayer::Width - kLeft - paint.Width(pages), 20, pages, InkWhite);
  int y = 64;
  if (page == 0) {
    for (const char* line : ModeControls(mode, language)) {
      paint.Text(kLeft, y, line, InkWhite);
      y += kLine;
    }
    y += 10;
    paint.Text(kLeft, y, Say(Words::Legend, language), InkGold);
    y = DrawLegend(paint, language, game, 1, kFirstPageLastKind, y + kLine + 4);
  } else {
    paint.Text(kLeft, y, Say(Words::Legend, language), InkGold);
    DrawLegend(paint, language, game, kFirstPageLastKind + 1, kLastKind, y + kLine + 4);
  }
  paint.CentredText(OverlayLayer::Width / 2, OverlayLayer::Height - 28, Say(Words::HelpKeys, language), InkWhite);
}

}  // namespace pomute

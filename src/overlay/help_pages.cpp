// The help (F1): the keys of the mode at hand, then every block kind with
// its own picture from the block sheet and a line on what it does; in the
// side-scroller, which has no blocks, its enemies with their pictures.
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

// The side-scroller's enemy kinds in two columns, each with its first
// animation frame from the character sheet, drawn through its mask onto
// the help's plate; from y on.
void DrawEnemies(const Painter& paint, Language language, const Game& game, int y) {
  const Surface& chars = game.Sheets.Piccharbmp[0];
  const Surface& mask = game.Sheets.Piccharbmp[1];
  constexpr int kRows = 5;
  constexpr int kEnemyLine = 40;
  for (int kind = ActorWalker; kind <= ActorFleer; ++kind) {
    const int column = (kind - 1) / kRows;
    const int x = kLeft + 8 + column * (OverlayLayer::Width / 2 - 16);
    const int top = y + ((kind - 1) % kRows) * kEnemyLine;
    const LayerBox at = paint.Layer.Use(x, top, 32, 32);
    const int sx = 64 * kind + 288;
    for (int dy = 0; dy < at.Height; ++dy) {
      for (int dx = 0; dx < at.Width; ++dx) {
        if (!chars.Contains(sx + dx, dy) || !mask.Contains(sx + dx, dy)) continue;
        // Black in the mask is the picture; white lets the plate show.
        if ((mask.At(sx + dx, dy) & 0xFFFFFFu) != 0) continue;
        paint.Layer.Set(at.X + dx, at.Y + dy, Opaque(chars.At(sx + dx, dy)));
      }
    }
    paint.Text(x + 44, top + 7, EnemyMeaning(kind, language), InkWhite);
  }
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
  const std::string pages = std::to_string(page + 1) + "/" + std::to_string(Overlay::HelpPagesOf(mode));
  paint.Text(OverlayLayer::Width - kLeft - paint.Width(pages), 20, pages, InkWhite);
  int y = 64;
  if (mode == ModeScroller) {
    for (const char* line : ModeControls(mode, language)) {
      paint.Text(kLeft, y, paint.Keyed(line, language), InkWhite);
      y += kLine;
    }
    y += 10;
    paint.Text(kLeft, y, Say(Words::EnemiesHeading, language), InkGold);
    DrawEnemies(paint, language, game, y + kLine + 4);
  } else if (page == 0) {
    for (const char* line : ModeControls(mode, language)) {
      paint.Text(kLeft, y, paint.Keyed(line, language), InkWhite);
      y += kLine;
    }
    y += 10;
    paint.Text(kLeft, y, Say(Words::Legend, language), InkGold);
    y = DrawLegend(paint, language, game, 1, kFirstPageLastKind, y + kLine + 4);
  } else {
    paint.Text(kLeft, y, Say(Words::Legend, language), InkGold);
    DrawLegend(paint, language, game, kFirstPageLastKind + 1, kLastKind, y + kLine + 4);
  }
  const Words keys = Overlay::HelpPagesOf(mode) > 1 ? Words::HelpKeys : Words::HelpClose;
  paint.CentredText(OverlayLayer::Width / 2, OverlayLayer::Height - 28, paint.Keyed(Say(keys, language), language), InkWhite);
}

}  // namespace pomute

// The Esc menu over a game, the prompt under a banner that waits for a
// press, and the side-scroller's gauge of the way to the goal.
#include <algorithm>

#include "modes/baseball_mode.h"
#include "modes/play_frame.h"
#include "modes/scroller_frame.h"
#include "modes/scroller_world.h"
#include "overlay/overlay.h"
#include "overlay/painter.h"
#include "overlay/texts.h"

namespace pomute {

void DrawMenu(const Painter& paint, Language language, const std::vector<MenuItem>& items, int row, bool overTitle) {
  // The middle of the playfield, like the banners; over the title, of the
  // whole picture.
  const int centre = overTitle ? 384 : 256;
  constexpr int kWidth = 300;
  constexpr int kRowHeight = 50;
  const int rows = static_cast<int>(items.size());
  const int height = rows * kRowHeight + 56;
  // Where the menu has always stood, unless a longer list needs more room.
  const int top = 176 + height <= 504 ? 176 : std::max(8, 256 - height / 2);
  paint.FramedPlate(centre - kWidth / 2, top, kWidth, height, PlateSolid, PlateEdge);
  for (int i = 0; i < rows; ++i) {
    const int y = top + 16 + i * kRowHeight;
    const bool chosen = i == row;
    if (chosen) paint.Plate(centre - kWidth / 2 + 12, y - 4, kWidth - 24, BitmapFont::Height * 2 + 8, InkGold);
    paint.CentredText(centre, y, Say(items[static_cast<size_t>(i)].Label, language), chosen ? InkDark : InkWhite, 2);
  }
  paint.CentredText(centre, top + height - 30, paint.Keyed(Say(Words::MenuKeys, language), language), InkWhite);
}

std::optional<std::pair<int, int>> PromptPlace(const GameState& s) {
  if (s.GameMode == ModeBaseball) {
    const RunBaseballModeState& m = s.RunBaseballMode;
    // A banner still counting its frames gives no place; the prompt comes once the ticks reach the
    // banner's full length.
    const bool waiting = (m.HalfOn == 1 && m.HalfTicks >= HalfBannerFrames) ||
                         (m.ResultOn == 1 && m.ResultTicks >= ResultBannerFrames);
    if (waiting) return std::make_pair(BannerX + NarrowBannerWidth / 2, BannerY + 32 + 6);
  } else if (s.GameMode == ModeScroller) {
    const ScrollerFrameState& f = s.RunScrollerMode;
    if (f.Goal == 1 && f.GoalTicks >= FinishWait)
      return std::make_pair(FinishBannerLeft + FinishBannerWidth / 2, FinishBannerTop + 32 + 6);
  }
  return std::nullopt;
}

void DrawBannerPrompt(const Painter& paint, Language language, std::pair<int, int> place) {
  // On the same backing as the overlay's other notes, so that it reads over
  // whatever the banner stands on.
  const std::string prompt = paint.Keyed(Say(Words::PressZ, language), language);
  const int width = paint.Width(prompt) + 16;
  paint.FramedPlate(place.first - width / 2, place.second - 4, width, BitmapFont::Height + 8, PlateSolid, PlateEdge);
  paint.CentredText(place.first, place.second, prompt, InkWhite);
}

int ScrollerGaugeFill(const GameState& s) {
  const int scrolled = std::clamp(static_cast<int>(s.ScrollX), 0, static_cast<int>(ScrollLimit));
  return scrolled * ScrollerGaugeLength / ScrollLimit;
}

void DrawScrollerGauge(const Painter& paint, Language language, int fill) {
  // Top right, clear of the sound and demo marks: a bar that fills as the
  // view nears the stage's end, the goal named at its end.
  constexpr int kRight = OverlayLayer::Width - 8;
  constexpr int kTop = 8;
  const char* goal = Say(Words::GaugeGoal, language);
  const int width = ScrollerGaugeLength + paint.Width(goal) + 32;
  const int left = kRight - width;
  paint.FramedPlate(left, kTop, width, BitmapFont::Height + 8, PlateSolid, PlateEdge);
  const int barTop = kTop + 7;
  constexpr int kBarHeight = BitmapFont::Height - 6;
  paint.Plate(left + 8, barTop, ScrollerGaugeLength, kBarHeight, PlateDim);
  paint.Plate(left + 8, barTop, std::clamp(fill, 0, ScrollerGaugeLength), kBarHeight, InkGold);
  paint.Text(left + 16 + ScrollerGaugeLength, kTop + 4, goal, InkWhite);
}

}  // namespace pomute

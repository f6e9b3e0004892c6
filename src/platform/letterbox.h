// Where a window shows the game's 768 x 512 picture: the same rule for the
// game's window and the editor's, so that a click lands where it is seen.
#pragma once

#include <algorithm>
#include <cstdint>

#include "gfx/screen.h"

namespace pomute {

struct PictureRect {
  int X = 0, Y = 0, W = 0, H = 0;
};

// The largest whole multiple of the picture that fits a w x h area, at
// least 1.
inline int WholeScale(int w, int h) { return std::max(1, std::min(w / Screen::Width, h / Screen::Height)); }

// The largest whole scale at which the window fits a display's usable
// w x h area with room to spare for its frame, at least 1: twice the size
// on 1920 x 1080, once on 1366 x 768. A window opens at it when neither the
// command line nor the settings choose a scale.
constexpr int WindowFrameRoom = 24;  // a title bar's height, about
inline int FittingWindowScale(int w, int h) { return WholeScale(w, h - WindowFrameRoom); }

// How a fullscreen shows the picture: by default (Auto) at the largest
// whole multiple when that fills at least 85 % of the screen's height,
// else as large as its shape allows (Fill, --fit); WholeMultiple keeps to
// whole multiples, however wide the bars around them.
enum class FullscreenSize { Auto, WholeMultiple, Fill };

// Whether a fullscreen of w x h shows the picture as large as its shape
// allows rather than at a whole multiple.
inline bool FillsFullscreen(int w, int h, FullscreenSize size) {
  if (size != FullscreenSize::Auto) return size == FullscreenSize::Fill;
  return int64_t{WholeScale(w, h)} * Screen::Height * 100 < int64_t{h} * 85;
}

// The picture in a w x h window: centred at the largest whole multiple
// that fits; in a window smaller than it, or always when `fill` (a
// fullscreen with --fit), as large as its shape allows, centred.
inline PictureRect Letterbox(int w, int h, bool fill) {
  if (w >= Screen::Width && h >= Screen::Height && !fill) {
    const int scale = WholeScale(w, h);
    return {(w - Screen::Width * scale) / 2, (h - Screen::Height * scale) / 2, Screen::Width * scale,
            Screen::Height * scale};
  }
  int width = w;
  int height = w * Screen::Height / Screen::Width;
  if (height > h) {
    height = h;
    width = h * Screen::Width / Screen::Height;
  }
  return {(w - width) / 2, (h - height) / 2, std::max(1, width), std::max(1, height)};
}

}  // namespace pomute

// Where a window shows the game's 768 x 512 picture: the same rule for the
// game's window and the editor's, so that a click lands where it is seen.
#pragma once

#include <algorithm>

#include "gfx/screen.h"

namespace pomute {

struct PictureRect {
  int X = 0, Y = 0, W = 0, H = 0;
};

// The largest whole multiple of the picture that fits a w x h area, at
// least 1.
inline int WholeScale(int w, int h) { return std::max(1, std::min(w / Screen::Width, h / Screen::Height)); }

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

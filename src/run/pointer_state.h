// The pointer as a host sees it: a mouse over the window's picture, or a
// finger on the page's, in the picture's own pixels.
#pragma once

#include <array>
#include <cstdint>

#include "gfx/screen.h"

namespace pomute {

enum class PointerButton { Left, Right, Middle };
constexpr int PointerButtonCount = 3;

// The pointer now, as a host sees it: where it is in the picture's pixels
// (0..767 across, 0..511 down) and which buttons are held.
struct PointerState {
  bool Over = false;  // over the picture (for a finger: one on it)
  int X = 0;
  int Y = 0;
  std::array<bool, PointerButtonCount> Held{};

  bool Holds(PointerButton b) const { return Held[static_cast<size_t>(b)]; }
};

// The playfield is the picture's left 512 x 512 pixels; the panel beside
// it takes no pointer.
constexpr int PlayfieldWidth = 512;
inline bool OverPlayfield(int x, int y) { return x >= 0 && x < PlayfieldWidth && y >= 0 && y < Screen::Height; }

// A spot of a window showing the picture at (left, top), width x height
// window pixels, in the picture's pixels; false when it is not on the
// picture.
inline bool SpotInPicture(int x, int y, int left, int top, int width, int height, int& px, int& py) {
  if (width <= 0 || height <= 0 || x < left || y < top || x >= left + width || y >= top + height) return false;
  px = static_cast<int>(static_cast<int64_t>(x - left) * Screen::Width / width);
  py = static_cast<int>(static_cast<int64_t>(y - top) * Screen::Height / height);
  return true;
}

}  // namespace pomute

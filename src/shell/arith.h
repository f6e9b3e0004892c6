// The game's arithmetic: reals become integers by rounding to the nearest
// whole number with ties to the even one; Int rounds down; Mod keeps the
// sign of the dividend.
#pragma once

#include <cmath>
#include <cstdint>

namespace pomute {

// Nearest whole number, halves to even (2.5 -> 2, 3.5 -> 4, -0.5 -> 0).
// The floating-point environment keeps its default round-to-nearest-even
// mode throughout the game, which is exactly this rule.
inline double RoundHalfEven(double v) { return std::nearbyint(v); }

// A whole-numbered real as an int, held inside the int range so that a
// position that has run far away can never make the conversion undefined.
inline int ClampToInt(double whole) {
  if (!(whole > -1e9)) return -1000000000;  // also catches NaN
  if (whole > 1e9) return 1000000000;
  return static_cast<int>(whole);
}

// A real rounded half-to-even and taken as an int.
inline int RoundToInt(double v) { return ClampToInt(RoundHalfEven(v)); }

// Int: the largest whole number not above v, as an int.
inline int FloorToInt(double v) { return ClampToInt(std::floor(v)); }

// An int stored into a 16-bit field, saturating instead of wrapping.
inline int16_t SaturateToInt16(int v) {
  if (v > INT16_MAX) return INT16_MAX;
  if (v < INT16_MIN) return INT16_MIN;
  return static_cast<int16_t>(v);
}

}  // namespace pomute

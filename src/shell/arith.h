// The game's arithmetic: reals become integers by rounding to the nearest
// whole number with ties to the even one.
#pragma once

#include <cmath>
#include <cstdint>

namespace pomute {

// Nearest whole number, halves to even (2.5 -> 2, 3.5 -> 4, -0.5 -> 0).
// The floating-point environment keeps its default round-to-nearest-even
// mode throughout the game, which is exactly this rule.
inline double RoundHalfEven(double v) { return std::nearbyint(v); }

}  // namespace pomute

// The baseball game: five innings (more on a tie), each half-inning played
// on a freshly dealt board by the side at bat, team 0 in the top halves and
// team 1 in the bottom halves, until one team has won and the player has
// pressed the bunt button under the result banner.
#pragma once

#include "shell/game.h"

namespace pomute {

// Frames the half-inning banner and the result banner stand before a bunt
// takes them down.
constexpr int16_t HalfBannerFrames = 50;
constexpr int16_t ResultBannerFrames = 100;

// One frame of the baseball game.
void RunBaseballMode(Game& game);

}  // namespace pomute

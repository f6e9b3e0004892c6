// The status panel's four layouts. Each clears Picture1 to the panel
// colour, draws its labels, numbers and pictures in a fixed order and counts
// one repaint. They only read the game state.
#pragma once

#include <cstdint>

#include "shell/game.h"

namespace pomute {

// The layout of the current stage mode: the stage layout with the mode's
// best score in the normal, hidden and extra stages, the hybrid layout in
// the hybrid stages. Draws nothing in any other mode.
void DrawStagePanel(Game& game);

// The hybrid layout (runs, the diamond and its runners over the stage
// layout), always with the hybrid stages' best score.
void DrawHybridPanel(Game& game);

// The block-count layout: the best count and the count.
void DrawCountPanel(Game& game);

// The baseball layout: inning, both teams' runs, the half-inning label and
// the runners of the side at bat (team `half`, 0 or 1).
void DrawBaseballPanel(Game& game, int16_t half);

// The baseball layout as the first half-inning starts: the first inning,
// no runs, the top half's label and empty bases.
void DrawBaseballStartPanel(Game& game);

}  // namespace pomute

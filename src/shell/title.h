// The title menu: a cursor beside eight rows, moved with up and down (once
// at once, then every tenth frame while held), choosing a mode with button 1
// once the button has been let go since the title appeared; button 2 on a
// stage mode's row continues its latest game from the stage it reached.
#pragma once

#include "shell/game.h"

namespace pomute {

constexpr int16_t TitleTopRow = -2;
constexpr int16_t TitleBottomRow = 5;

// The cursor's y on the title picture for menu row k.
constexpr int TitleCursorY(int row) { return 175 + 58 * row; }

// The mode a menu row starts, or -1 for the row that holds no mode.
int16_t TitleRowMode(int16_t row);

// One frame of the title.
void RunTitle(Game& game);

}  // namespace pomute

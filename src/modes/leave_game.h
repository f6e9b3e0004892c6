// Leaving a game for the title at the player's asking: the game ends as
// its mode ends it when it is over (the best score saved when it beats the
// best held, the title next), whatever banner is showing.
#pragma once

#include "shell/game.h"

namespace pomute {

// Ends the game in progress and reports GameEnded with GameEnd::Quit. On
// the title it does nothing.
void LeaveGame(Game& game);

}  // namespace pomute

// The endless block-count mode: an empty board with one cluster of four
// bombs near the top, one point for every block hit and a fresh cluster
// after it, one strike of the bat at the ball in flight per cluster, and
// the game over (with the count saved as the best) at the first lost ball.
#pragma once

#include "shell/game.h"

namespace pomute {

// Random places a cluster placement tries before it settles for its last.
constexpr int ClusterAttempts = 32001;

// Empties every cell of the board (break countdowns stay), asks for a new
// cluster and shows the status panel.
void ClearCountBoard(Game& game);

// Puts four bombs on two neighbouring rows (within rows 0..9) and columns,
// at the first random place whose four cells are empty; the last place
// tried when none was. Gives the batter his one strike back.
void PlaceCluster(GameState& s);

// The game is over (`end` says how): reported, the best count saved when
// it beats the best, the title next.
void EndBlockCountGame(Game& game, GameEnd end);

// One frame of the block-count mode.
void RunBlockCountMode(Game& game);

}  // namespace pomute

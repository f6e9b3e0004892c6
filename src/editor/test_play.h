// Test play: the real game set up to play one edited board in its mode
// from its first round, as a game of that mode stands there, with the
// lives a game starts with, and the test over once the board is cleared
// or the game is lost.
#pragma once

#include "editor/board_sets.h"
#include "shell/game.h"

namespace pomute::editor {

// Where a board of the set is played: its own place among the boards a
// game plays, or, for a spare board no game plays, the last of them.
int PlaySlot(const BoardSet& set, int board);

// Sets up `game`, whose sheets are loaded, to play board `board` of
// `sets[set]`, with every stored board as edited. The mode's best score
// is read from game.SaveDir for the panel; a test play should not write
// records (Game::WritesRecords).
void SetUpTestPlay(Game& game, const BoardSets& sets, int set, int board, uint32_t seed);

// Whether the test play set up for `slot` has ended: the board cleared
// (the game moved on) or the game over (it left the mode).
bool TestPlayOver(const GameState& s, int16_t mode, int slot);

}  // namespace pomute::editor

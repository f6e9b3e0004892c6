// The four stage modes (normal, uniform-tile, extra and hybrid stages): a
// game plays the mode's boards in order, each in rounds that start with the
// start banner and end with the board cleared (bonus, next stage) or the
// ball lost or the batter crushed (a life, or the game-over banner).
#pragma once

#include <cstdint>

#include "shell/game.h"

namespace pomute {

// True for the modes RunStageMode drives.
bool IsStageMode(int16_t mode);

// The boards a stage mode plays and how many of them a game plays.
struct StageSet {
  const StageGrid* Boards = nullptr;
  int Played = 0;
};
StageSet StageSetFor(const GameState& s, int16_t mode);

// Uses up one life and puts batter and ball back.
void LoseLife(GameState& s);

// Scores the clear bonus (Player.Y \ 16), turns every 50 bonus points into
// a life (at most one per stage) and moves on to the next stage's board.
void AdvanceStage(Game& game);

// The game is over (`end` says how): reported, the best score saved when
// it beats the best, the stage reached noted, the title next.
void EndStageGame(Game& game, GameEnd end);

// One frame of a stage mode.
void RunStageMode(Game& game);

}  // namespace pomute

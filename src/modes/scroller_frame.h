// The side-scroller's frame: load the stage on the first frame of a visit,
// play one step (hero, enemies, shots, bat and hits), draw the scene, and
// run the finish once the goal has been struck. Being hit returns to the
// title at once; after the finish, button 1 does.
#pragma once

#include "shell/game.h"

namespace pomute {

// Frames the finish banner stands before button 1 returns to the title.
constexpr int16_t FinishWait = 100;
// Where the finish banner stands, and its width.
constexpr int32_t FinishBannerLeft = 192;
constexpr int32_t FinishBannerTop = 400;
constexpr int32_t FinishBannerWidth = 64;

// One frame of the side-scroller. If the enemy file cannot be read when
// the stage starts, sets game.FatalError and does nothing else.
void RunScrollerMode(Game& game);

// One step of play with the pad sampled this frame (GameState::Pad): the
// hero steers and his counters advance, the enemies and shots move, and
// the bat and the hits are decided (Goal is set when the goal is struck).
void PlayScrollerStep(GameState& s);

// What the bat struck and whether the hero was hit, this frame. The bat
// (only while swinging) strikes every actor its box meets: the goal and
// the ordinary kinds are struck away, the dropper, prop and patroller stay.
// A hit by an actor's central 8 x 8 or a shot's central 4 x 4 (never by
// the prop) sends the game to the title and clears `ready`. Returns 1 when
// the goal was struck.
int16_t CheckScrollerHits(GameState& s, int16_t& ready);

}  // namespace pomute

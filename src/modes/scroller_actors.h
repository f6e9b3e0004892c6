// How the side-scroller's enemies move and fire, once per frame of play.
// Only actors on screen move; an actor off screen waits, frozen, until it
// comes back into view. Shots fly left and are retired once out of view.
#pragma once

#include <optional>

#include "shell/game_state.h"

namespace pomute {

// Moves every actor on screen by its kind, in index order, placing the
// actors again after each move so that the actors after it are judged on
// or off screen by that placement; shooters fire at random (one draw each
// per frame) and the goal whenever its shot has gone.
void AnimateActors(GameState& s);

// Carries every shot in flight 5 pixels to the left.
void MoveShots(GameState& s);

// The fixed centre x of the circle or sway of actor i of this kind, or
// nothing when the actor has none.
std::optional<double> FixedCentre(int16_t kind, int i);

}  // namespace pomute

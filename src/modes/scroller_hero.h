// The side-scroller's hero: he stands at screen x 240 facing right, walks
// the world under him, jumps along a fixed 50-frame curve and swings a bat
// for 30 frames with a cooldown between swings.
#pragma once

#include "shell/game_state.h"

namespace pomute {

constexpr int HeroScreenX = 240;
constexpr int HeroGround = 480;  // HeroTop while standing: feet at the window's bottom
constexpr int WalkStep = 3;
constexpr int16_t SwingLength = 30;
constexpr int16_t SwingCooldownLimit = 35;
constexpr int16_t JumpLength = 50;

// HeroTop at jump time t: 480 - (215 t - 4.9 t t) / 40, rounded, never
// below the ground.
int16_t JumpHeight(int16_t t);

// The hero's and the bat's boxes from ScrollX and jump time t.
void PlaceHero(GameState& s, int16_t t);

// Walks with the pad's direction (placing the hero at jump time t), counts
// the swing cooldown, and starts a swing on button 1 or a jump on button 2.
void SteerHero(GameState& s, const PadState& pad, int16_t t);

// Advances the swing and jump counters by one frame, ending a swing after
// 30 frames and a jump after 50.
void StepHeroCounters(GameState& s);

}  // namespace pomute

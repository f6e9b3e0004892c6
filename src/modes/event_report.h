// The drivers' side of the frame's event list: the bat and wall routines
// wrapped so that what they did is reported, and the banners and game ends
// reported as the drivers raise them. Reporting only reads the state.
#pragma once

#include <cstdint>

#include "shell/game.h"

namespace pomute {

// StrikeBall, reporting a contact when the ball is served or turned.
void StrikeAndReport(Game& game, BatterRecord& b);

// BounceWalls, reporting a rebound off a side wall or the top.
int16_t BounceAndReport(Game& game);

// After the frame's batting: reports a swing that began (SwingKind was
// `swingBefore`) and one that ran out without meeting the ball.
void ReportSwing(Game& game, int16_t swingBefore);

// A banner's flag `before` and after the frame: reports it when raised.
inline void ReportRaised(Game& game, int16_t before, int16_t after, GameEvent banner,
                         int32_t detail = 0, int32_t value = 0) {
  if (before == 0 && after == 1) game.Events.Report(banner, detail, value);
}

// The game of the current mode is over: how, with its score and the best
// the title read when it was chosen (0 for modes without one).
void ReportGameEnd(Game& game, GameEnd end, int32_t score);

}  // namespace pomute

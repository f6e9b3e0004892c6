// The bot of the side-scroller: a beam search on copies of the game. Every
// four frames of the hero's way count as one step, held with one of nine
// ways to hold the pad (walk left, stand or walk right; with the bat, a
// jump or neither). From the real game it keeps the plays that got
// furthest without the hero being hit (a couple per place, jump and swing
// time), step after step, for 160 frames ahead, plays the first 32 frames
// of the best and looks again from there. Where every kept play is hit
// before the end of the look, it looks again four and sixteen times as
// wide. Once the goal is within reach, it plays the way to it whole.
#pragma once

#include <deque>
#include <vector>

#include "autoplay/lookahead.h"

namespace pomute::autoplay {

class ScrollerBot {
 public:
  explicit ScrollerBot(Lookahead& look) : look_(look) {}

  // The keys for the frame about to run.
  Keys Next(const GameState& s);

  long Decisions() const { return decisions_; }
  long FramesLooked() const { return framesLooked_; }

 private:
  // A look `beam` plays wide; `deep` tells whether some play lived to its
  // end (or struck the goal).
  std::vector<Keys> Search(const GameState& s, size_t beam, bool& deep);

  Lookahead& look_;
  std::deque<Keys> plan_;
  // A play grown by one step, with what it is sorted and sifted by.
  struct Grown {
    PlayState State;
    int16_t ScrollX = 0;
    int16_t JumpTicks = 0;
    int16_t SwingCooldown = 0;
  };
  // The plays of the step being grown and of the step before, kept from
  // look to look so that the states are not allocated again each time.
  std::vector<PlayState> parents_;
  std::vector<Grown> children_;
  long decisions_ = 0;
  long framesLooked_ = 0;
};

}  // namespace pomute::autoplay

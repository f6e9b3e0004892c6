// Batting for the block-breaking modes: where to stand, and when to bunt
// or swing, so that the ball goes where the mode wants it. Every way of
// meeting the ball that the batter can still reach is tried on a copy of
// the game and followed until the ball comes back down to him (or is lost,
// or the mode's goal is reached); a judge that knows the mode's rules
// scores what each try did, and the best one is played.
#pragma once

#include <vector>

#include "autoplay/lookahead.h"

namespace pomute::autoplay {

// How a look ahead ended.
enum class LookEnd {
  Open,      // nothing decided yet
  Lost,      // the ball is lost, the batter crushed: the mode takes a life or ends
  Done,      // the mode's goal is reached (the stage advanced, the game ended well)
  Returned,  // the ball is back within the batter's reach
  OutOfTime, // the look ran out of frames with the ball still in the air
};

struct Look {
  LookEnd End = LookEnd::Open;
  int StrikeFrame = -1;  // frame of the strike, counted from the decision
  int Frames = 0;        // frames looked at in all, the strike's included
  int Slack = 0;         // at the return: frames the batter has to spare
};

// What a mode's rules make of a look ahead.
class Judge {
 public:
  virtual ~Judge() = default;
  // At the start of every decision, with the real game's state.
  virtual void Begin(const GameState& s) = 0;
  // After every frame of a look: Lost, Done or Open.
  virtual LookEnd Check(const GameState& s) = 0;
  // Whether the rules let the bat meet the ball in flight in this state.
  virtual bool MayStrike(const GameState&) const { return true; }
  // Sees every frame of a look after the strike (for guidance).
  virtual void Watch(const GameState&) {}
  // Starts a fresh look (clears what Watch gathered).
  virtual void Reset() {}
  // How good the state a look ended in is; higher is better.
  virtual double Value(const GameState& s, const Look& look) = 0;
};

class BatPlanner {
 public:
  BatPlanner(Lookahead& look, Judge& judge) : look_(look), judge_(judge) {}

  // The keys for the coming frames: launching the resting ball, getting
  // into place, or the whole way to the next strike. Never empty.
  std::vector<Keys> Plan(const GameState& s);

  // Decisions and frames looked at so far, for the report.
  long Decisions() const { return decisions_; }
  long FramesLooked() const { return framesLooked_; }

 private:
  std::vector<Keys> Launch(const GameState& s);
  std::vector<Keys> Meet(const GameState& s);

  Lookahead& look_;
  Judge& judge_;
  long decisions_ = 0;
  long framesLooked_ = 0;
};

}  // namespace pomute::autoplay

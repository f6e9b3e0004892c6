// What the bots of the block-breaking modes share: between the mode's
// banners they play the planner's keys frame by frame, planning afresh
// whenever a plan has been played out.
#pragma once

#include <deque>
#include <optional>

#include "autoplay/batting.h"

namespace pomute::autoplay {

class BlockBot {
 public:
  // `judge` must outlive the bot.
  BlockBot(Lookahead& look, Judge& judge) : planner_(look, judge) {}
  virtual ~BlockBot() = default;

  // The keys for the frame about to run.
  Keys Next(const GameState& s);

  const BatPlanner& Planner() const { return planner_; }

 protected:
  // The keys for a frame on which the batter does not play (a banner, a
  // set-up), or nothing when he does.
  virtual std::optional<Keys> Between(const GameState& s) = 0;

 private:
  BatPlanner planner_;
  std::deque<Keys> plan_;
};

}  // namespace pomute::autoplay

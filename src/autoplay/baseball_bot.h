// The bot of the baseball game: it bats for both sides, each half-inning
// keeping the ball in play and aiming at the play blocks until the rising
// batter ends the half, and presses the bunt button where a banner waits
// for it.
#pragma once

#include "autoplay/block_bot.h"

namespace pomute::autoplay {

class BaseballJudge : public Judge {
 public:
  void Begin(const GameState& s) override;
  LookEnd Check(const GameState& s) override;
  double Value(const GameState& s, const Look& look) override;

 private:
  int16_t half_ = 0;
  int16_t inning_ = 0;
  int runs_ = 0;
  int blocks_ = 0;
  int y_ = 0;
};

class BaseballBot : public BlockBot {
 public:
  explicit BaseballBot(Lookahead& look) : BlockBot(look, judge_) {}

 protected:
  std::optional<Keys> Between(const GameState& s) override;

 private:
  BaseballJudge judge_;
};

}  // namespace pomute::autoplay

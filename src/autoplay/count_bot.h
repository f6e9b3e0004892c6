// The bot of the block-count mode: every strike must send the ball into
// the cluster of bombs (or some block) before it comes back, since a ball
// that hit nothing since the last strike cannot be struck again.
#pragma once

#include "autoplay/block_bot.h"

namespace pomute::autoplay {

class CountJudge : public Judge {
 public:
  void Begin(const GameState& s) override { score_ = s.Player.Score; }
  LookEnd Check(const GameState& s) override;
  bool MayStrike(const GameState& s) const override { return s.RunBlockCountMode.Restruck == 0; }
  double Value(const GameState& s, const Look& look) override;

 private:
  int32_t score_ = 0;
};

class CountBot : public BlockBot {
 public:
  explicit CountBot(Lookahead& look) : BlockBot(look, judge_) {}

 protected:
  std::optional<Keys> Between(const GameState& s) override;

 private:
  CountJudge judge_;
};

}  // namespace pomute::autoplay

// The bot of the four stage modes: clears each board by breaking the
// blocks that must go (kind 2, and the run-locked kinds once enough runs
// are in), scoring runs on the play blocks when locks still need them, and
// keeping the ball in play and the batter clear of the blocks.
#pragma once

#include <array>
#include <vector>

#include "autoplay/block_bot.h"

namespace pomute::autoplay {

class StageJudge : public Judge {
 public:
  void Begin(const GameState& s) override;
  LookEnd Check(const GameState& s) override;
  void Watch(const GameState& s) override;
  void Reset() override { closest_ = 1e9; }
  double Value(const GameState& s, const Look& look) override;

 private:
  int16_t mode_ = 0;
  int16_t stage_ = 0;
  int mustGo_ = 0;      // must-go blocks standing at the decision
  int breakable_ = 0;   // other breakable blocks standing
  int runs_ = 0;
  int runsNeeded_ = 0;  // runs still missing for the highest lock
  int y_ = 0;
  // What a frame of play costs: more the less time is left before the
  // rising batter meets the lowest block.
  double frameCost_ = 1;
  // For each cell, how far the ball has to go from there to a block it
  // should hit: around the unbreakable blocks, through the others.
  std::array<double, StageGrid::Cells> way_{};
  double closest_ = 1e9;
  // Decisions in a row that began with as many must-go blocks standing:
  // the longer play stalls, the more getting near them counts.
  int stalled_ = 0;
};

class StageBot : public BlockBot {
 public:
  explicit StageBot(Lookahead& look) : BlockBot(look, judge_) {}

 protected:
  std::optional<Keys> Between(const GameState& s) override;

 private:
  StageJudge judge_;
};

// Must-go blocks not yet struck: kind 2 and the run-locked kinds.
int StandingMustGo(const StageGrid& g);

}  // namespace pomute::autoplay

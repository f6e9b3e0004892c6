// A bot that plays the stage modes as a person would: it sees only what the
// picture shows (the ball, the batter, the blocks as drawn, the banners),
// never a frame ahead, and reacts late: every decision is taken on what
// the picture showed a human reaction time ago (about 250 ms at skill 1,
// 120 ms at skill 10, with spread), with its own walking since then known
// from the keys it pressed. It judges where the ball will come down by
// following its seen path straight, off the side walls and the top, and it
// misjudges that point and the frame of its swing by errors that shrink
// with skill. In the uniform-tile mode it cannot tell one block from
// another. It swings to send the ball towards the lowest block that must
// go (any block, where it cannot tell).
#pragma once

#include <cstdint>
#include <deque>
#include <random>
#include <utility>

#include "autoplay/pad_keys.h"
#include "shell/game_state.h"

namespace pomute::autoplay {

struct SkillLevel {
  int Level = 10;
  int DelayFrames = 7;          // mean reaction time, in frames of 17 ms
  int DelaySpread = 2;          // the reaction time is drawn from mean ± spread
  double LandingError = 4;      // standard deviation of the judged landing x, pixels
  double TimingError = 0.5;     // standard deviation of the swing's frame
};

// Skill 1 (a beginner) to 10 (a practised player).
SkillLevel SkillOf(int level);

// The shortest reaction time a bot of this skill ever has, in frames.
int ShortestDelay(const SkillLevel& skill);

class PersonBot {
 public:
  PersonBot(int level, uint32_t seed);

  // The keys for the frame about to run; `s` is read only as the picture
  // shows it.
  Keys Next(const GameState& s);

  const SkillLevel& Skill() const { return skill_; }
  int Delay() const { return delay_; }
  // Where the bot means to stand (the bat zone's left edge), as judged on
  // its latest look at the ball.
  int TargetX() const { return plan_.TargetX; }

 private:
  // What the picture shows on one frame.
  struct Sight {
    int64_t Frame = 0;
    bool InPlay = false;     // no banner holds the play, a round is on
    bool Resting = false;    // the ball sits on the bat
    double BallX = 0, BallY = 0;
    int BatX = 0, BatY = 0;
    int16_t Mode = 0;
    int16_t Runs = 0;
    // The blocks as drawn: a kind, -1 for a block of the uniform tile, 0
    // for none (or one breaking away).
    std::array<int16_t, StageGrid::Cells> Blocks{};
  };
  struct Plan {
    bool Valid = false;
    double Vx = 0, Vy = 0;  // the seen velocity it was made for
    int TargetX = 256;      // where to stand
    int64_t PressAt = -1;   // frame of the swing
    int64_t MadeAt = -1;    // frame the plan was made on
  };

  Sight See(const GameState& s) const;
  void MakePlan(const Sight& now, double vx, double vy, int64_t seenFrame);
  int EstimatedX(const Sight& seen) const;
  int DrawDelay();

  SkillLevel skill_;
  std::mt19937 random_;
  int delay_ = 0;
  int64_t frame_ = 0;
  std::deque<Sight> seen_;        // the latest sights, newest last
  std::deque<std::pair<int64_t, Keys>> pressed_;  // the keys pressed on the latest frames
  Plan plan_;
  int64_t swungAt_ = -1000;       // frame of the last swing pressed
  int64_t launchAt_ = -1;         // frame to serve the resting ball
  int64_t changeSeen_ = -1;
  int64_t plannedAt_ = -1;        // sight frame the plan was made from       // sight frame of a change of course not yet planned for
};

}  // namespace pomute::autoplay

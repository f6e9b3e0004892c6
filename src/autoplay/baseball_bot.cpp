#include "autoplay/baseball_bot.h"

#include <algorithm>

#include "modes/baseball_board.h"

namespace pomute::autoplay {

namespace {

// The half-inning ends once the batter has risen above this.
constexpr int RiseLimit = 396;

int Standing(const GameState& s) {
  int n = 0;
  for (int r = 0; r < BaseballRows; ++r) {
    for (int c = 0; c < StageGrid::Cols; ++c) {
      const int i = StageGrid::Index(r, c);
      if (s.Grid.Kind[i] != 0 && s.Grid.Breaking[i] == 0) ++n;
    }
  }
  return n;
}

int Runners(const TeamScore& t) { return t.Bases[1] + t.Bases[2] + t.Bases[3]; }

}  // namespace

void BaseballJudge::Begin(const GameState& s) {
  half_ = s.RunBaseballMode.Half;
  inning_ = s.Inning;
  runs_ = s.Teams[half_].Runs;
  blocks_ = Standing(s);
  y_ = s.Player.Y;
}

LookEnd BaseballJudge::Check(const GameState& s) {
  const RunBaseballModeState& m = s.RunBaseballMode;
  // A side that takes the lead in a late bottom half wins at once.
  if (m.ResultOn == 1) return LookEnd::Done;
  if (s.GameMode != ModeBaseball || s.HalfDealt == 0 || m.Half != half_ || s.Inning != inning_)
    return LookEnd::Lost;
  return LookEnd::Open;
}

double BaseballJudge::Value(const GameState& s, const Look& look) {
  const TeamScore& team = s.Teams[half_];
  // Runs first, then runners on base, then blocks out of the way; the
  // batter's rise is the half-inning's clock.
  double v = 1000.0 * (team.Runs - runs_) + 200.0 * Runners(team) + 20.0 * (blocks_ - Standing(s));
  v += 10.0 * (s.Player.Y - y_) - 0.2 * look.Frames + std::min(look.Slack, 20);
  // Losing the ball ends the half early; the batter's rise ends it anyway.
  if (look.End == LookEnd::Lost && s.Player.Y >= RiseLimit) v -= 1e6;
  return v;
}

std::optional<Keys> BaseballBot::Between(const GameState& s) {
  const RunBaseballModeState& m = s.RunBaseballMode;
  // A banner that waits for the bunt button takes it from its 50th frame
  // (the result banner from its 100th); one press, then nothing held, so
  // that the ball is not launched the moment play begins.
  if (m.ResultOn == 1) return m.ResultTicks >= 99 ? Keys(KeyZ) : NoKeys;
  if (m.HalfOn == 1) return m.HalfTicks >= 49 ? Keys(KeyZ) : NoKeys;
  if (m.InPlay == 0 || m.Delay < 20) return NoKeys;
  return std::nullopt;
}

}  // namespace pomute::autoplay

#include "autoplay/count_bot.h"

#include <algorithm>

namespace pomute::autoplay {

LookEnd CountJudge::Check(const GameState& s) {
  if (s.GameMode != ModeBlockCount || s.RunBlockCountMode.BallLost == 1) return LookEnd::Lost;
  return LookEnd::Open;
}

double CountJudge::Value(const GameState& s, const Look& look) {
  double v = 1000.0 * (s.Player.Score - score_) - look.Frames + std::min(look.Slack, 20);
  if (look.End == LookEnd::Lost) v -= 1e8;
  return v;
}

std::optional<Keys> CountBot::Between(const GameState& s) {
  const RunBlockCountModeState& m = s.RunBlockCountMode;
  // Play starts once the start banner has stood its 50 frames; once the
  // ball is lost nothing the batter does matters.
  if (m.Ready == 0 || m.IntroTicks < 50 || m.OverOn == 1) return NoKeys;
  return std::nullopt;
}

}  // namespace pomute::autoplay

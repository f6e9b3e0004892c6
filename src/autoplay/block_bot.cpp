#include "autoplay/block_bot.h"

namespace pomute::autoplay {

Keys BlockBot::Next(const GameState& s) {
  if (const auto keys = Between(s)) {
    plan_.clear();
    return *keys;
  }
  if (plan_.empty()) {
    // A stunned batter's pad is not read; there is nothing to plan.
    if (s.Player.Stunned != 0) return NoKeys;
    const auto keys = planner_.Plan(s);
    plan_.assign(keys.begin(), keys.end());
  }
  const Keys k = plan_.front();
  plan_.pop_front();
  return k;
}

}  // namespace pomute::autoplay

#include "autoplay/stage_bot.h"

#include <algorithm>
#include <cmath>

namespace pomute::autoplay {

namespace {

bool MustGo(int kind) { return kind == 2 || (kind >= 18 && kind <= 21); }
bool IsPlay(int kind) { return kind >= 8 && kind <= 14; }
bool Breakable(int kind) { return kind >= 1 && kind <= 17 && kind != 2 && kind != 3; }

int Standing(const StageGrid& g, bool (*which)(int)) {
  int n = 0;
  for (int i = 0; i < StageGrid::Cells; ++i) {
    if (g.Breaking[i] == 0 && which(g.Kind[i])) ++n;
  }
  return n;
}

int Runners(const TeamScore& t) { return t.Bases[1] + t.Bases[2] + t.Bases[3]; }

}  // namespace

int StandingMustGo(const StageGrid& g) { return Standing(g, MustGo); }

void StageJudge::Begin(const GameState& s) {
  mode_ = s.GameMode;
  stage_ = s.StageNo;
  mustGo_ = StandingMustGo(s.Grid);
  breakable_ = Standing(s.Grid, Breakable);
  runs_ = s.Teams[0].Runs;
  y_ = s.Player.Y;
  int highest = 0;
  for (int i = 0; i < StageGrid::Cells; ++i) {
    const int k = s.Grid.Kind[i];
    if (k >= 18 && k <= 21 && s.Grid.Breaking[i] == 0) highest = std::max(highest, k - 17);
  }
  runsNeeded_ = std::max(0, highest - runs_);
  targets_.clear();
  for (int r = 0; r < StageGrid::Rows; ++r) {
    for (int c = 0; c < StageGrid::Cols; ++c) {
      const int i = StageGrid::Index(r, c);
      const int k = s.Grid.Kind[i];
      if (s.Grid.Breaking[i] != 0) continue;
      const bool open = k == 2 || (k >= 18 && k <= 21 && k - 17 <= runs_);
      if (open || (runsNeeded_ > 0 && IsPlay(k))) targets_.push_back({r, c});
    }
  }
}

LookEnd StageJudge::Check(const GameState& s) {
  if (s.RunStageMode.BallLost == 1 || s.RunStageMode.Crushed == 1) return LookEnd::Lost;
  if (s.GameMode != mode_ || s.StageNo != stage_) return LookEnd::Done;
  return LookEnd::Open;
}

void StageJudge::Watch(const GameState& s) {
  const double bx = s.Ball.X + 8;
  const double by = s.Ball.Y + 8;
  for (const auto& [r, c] : targets_) {
    const int i = StageGrid::Index(r, c);
    if (s.Grid.Kind[i] == 0 || s.Grid.Breaking[i] != 0) continue;
    const double dx = std::max({64.0 * c - bx, bx - (64.0 * c + 64), 0.0});
    const double dy = std::max({16.0 * r - by, by - (16.0 * r + 16), 0.0});
    closest_ = std::min(closest_, std::hypot(dx, dy));
  }
}

double StageJudge::Value(const GameState& s, const Look& look) {
  if (look.End == LookEnd::Done) return 1e9 - look.Frames;
  const int gone = mustGo_ - StandingMustGo(s.Grid);
  double v = 1000.0 * gone;
  if (runsNeeded_ > 0) {
    v += 700.0 * std::min(s.Teams[0].Runs - runs_, runsNeeded_);
    v += 150.0 * Runners(s.Teams[0]);
  }
  v += 2.0 * (breakable_ - Standing(s.Grid, Breakable));
  v += 3.0 * (s.Player.Y - y_);
  v -= 0.3 * std::min(closest_, 600.0);
  v -= 0.1 * look.Frames;
  v += std::min(look.Slack, 20);
  if (look.End == LookEnd::Lost) v -= 1e8;
  return v;
}

Keys StageBot::Next(const GameState& s) {
  const RunStageModeState& m = s.RunStageMode;
  if (m.RoundReady == 0 || m.IntroOn == 1) {
    plan_.clear();
    return NoKeys;
  }
  if (plan_.empty()) {
    if (s.Player.Stunned != 0) return NoKeys;
    const auto keys = planner_.Plan(s);
    plan_.assign(keys.begin(), keys.end());
  }
  const Keys k = plan_.front();
  plan_.pop_front();
  return k;
}

}  // namespace pomute::autoplay

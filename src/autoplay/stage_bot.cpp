/*
 * Scores looks ahead for the stage modes, so that the bot prefers keys that clear the board soon
 * and keep the ball. StageJudge::Begin takes a baseline from the real state at each decision:
 * blocks left, runs, batter height and a map of distances to useful blocks. Watch then follows the
 * ball over that map, and Value weighs the look's final state against the baseline. Begin
 * therefore has to run before the others, and Reset clears the closest distance between looks.
 */
#include "autoplay/stage_bot.h"

#include <algorithm>
#include <cmath>
#include <queue>

namespace pomute::autoplay {

namespace {

// Kinds 18 to 21 are locked until the team has kind - 17 runs: 1 for kind 18, 4 for kind 21.
bool MustGo(int kind) { return kind == 2 || (kind >= 18 && kind <= 21); }
bool IsPlay(int kind) { return kind >= 8 && kind <= 14; }
// Leaves out kind 2, which MustGo counts, and kind 3, which the ball cannot get through.
bool Breakable(int kind) { return kind >= 1 && kind <= 17 && kind != 2 && kind != 3; }

int Standing(const StageGrid& g, bool (*which)(int)) {
  int n = 0;
  for (int i = 0; i < StageGrid::Cells; ++i) {
    if (g.Breaking[i] == 0 && which(g.Kind[i])) ++n;
  }
  return n;
}

int Runners(const TeamScore& t) { return t.Bases[1] + t.Bases[2] + t.Bases[3]; }

// Passing a block the ball must break on the way costs about this much.
constexpr double BreakThrough = 48;

// Shortest ways from every cell to the nearest target cell, between cell
// centres, through empty and breakable cells.
void FindWays(const GameState& s, const std::vector<int>& targets,
              std::array<double, StageGrid::Cells>& way, int runs) {
  // Cells that no way reaches keep this value; Value caps it before use.
  way.fill(1e9);
  using Entry = std::pair<double, int>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> todo;
  for (const int i : targets) {
    way[i] = 0;
    todo.push({0, i});
  }
  auto passable = [&](int i) {
    const int k = s.Grid.Kind[i];
    if (k == 0 || s.Grid.Breaking[i] != 0) return true;
    if (k == 3 || k < 0 || k > 21) return false;
    return k < 18 || k - 17 <= runs;
  };
  while (!todo.empty()) {
    const auto [d, i] = todo.top();
    todo.pop();
    // A cell is queued again whenever a shorter way to it turns up, so outdated entries are
    // dropped here.
    if (d > way[i]) continue;
    const int r = i % StageGrid::Rows;
    const int c = i / StageGrid::Rows;
    // Cells are 16 pixels high and 64 wide. A step down into a standing breakable block costs 16 +
    // 48 = 64, as much as one empty step sideways.
    const int steps[4][3] = {{1, 0, 16}, {-1, 0, 16}, {0, 1, 64}, {0, -1, 64}};
    for (const auto& st : steps) {
      const int nr = r + st[0];
      const int nc = c + st[1];
      if (nr < 0 || nr >= StageGrid::Rows || nc < 0 || nc >= StageGrid::Cols) continue;
      const int n = StageGrid::Index(nr, nc);
      if (!passable(n)) continue;
      const bool empty = s.Grid.Kind[n] == 0 || s.Grid.Breaking[n] != 0;
      const double nd = d + st[2] + (empty ? 0 : BreakThrough);
      if (nd < way[n]) {
        way[n] = nd;
        todo.push({nd, n});
      }
    }
  }
}

}  // namespace

int StandingMustGo(const StageGrid& g) { return Standing(g, MustGo); }

void StageJudge::Begin(const GameState& s) {
  const int standing = StandingMustGo(s.Grid);
  // Has to come before the fields below are overwritten, because it compares with the previous
  // decision.
  stalled_ = (s.GameMode == mode_ && s.StageNo == stage_ && standing == mustGo_) ? stalled_ + 1 : 0;
  mode_ = s.GameMode;
  stage_ = s.StageNo;
  mustGo_ = standing;
  breakable_ = Standing(s.Grid, Breakable);
  runs_ = s.Teams[0].Runs;
  y_ = s.Player.Y;
  int highest = 0;
  for (int i = 0; i < StageGrid::Cells; ++i) {
    const int k = s.Grid.Kind[i];
    if (k >= 18 && k <= 21 && s.Grid.Breaking[i] == 0) highest = std::max(highest, k - 17);
  }
  // With a highest lock of kind 20 and 1 run in, 3 - 1 = 2 runs are missing.
  runsNeeded_ = std::max(0, highest - runs_);

  // The batter rises a pixel every 21 frames of flight; the lowest block
  // that does not make way crushes him when he reaches it.
  int lowest = 0;
  for (int i = 0; i < StageGrid::Cells; ++i) {
    const int k = s.Grid.Kind[i];
    if (k != 0 && k != 3) lowest = std::max(lowest, 16 * (i % StageGrid::Rows) + 16);
  }
  // With the batter's bottom at 200 and the lowest block ending at 80, 21 * 120 = 2520 frames
  // remain; 10 must-go blocks then make a frame cost 10000 / 2520, about 4. The floor of 100
  // avoids a zero or negative divisor.
  const double framesLeft = std::max(100.0, 21.0 * (s.Player.Bottom - lowest));
  frameCost_ = std::clamp(1000.0 * std::max(mustGo_, 1) / framesLeft, 1.0, 50.0);
  std::vector<int> targets;
  for (int i = 0; i < StageGrid::Cells; ++i) {
    const int k = s.Grid.Kind[i];
    if (s.Grid.Breaking[i] != 0) continue;
    const bool open = k == 2 || (k >= 18 && k <= 21 && k - 17 <= runs_);
    // Locks that are still closed are no targets; while runs are missing, the play blocks are.
    if (open || (runsNeeded_ > 0 && IsPlay(k))) targets.push_back(i);
  }
  FindWays(s, targets, way_, runs_);
}

LookEnd StageJudge::Check(const GameState& s) {
  // Tested first, so a loss on the very frame the board changes still counts as a loss.
  if (s.RunStageMode.BallLost == 1 || s.RunStageMode.Crushed == 1) return LookEnd::Lost;
  if (s.GameMode != mode_ || s.StageNo != stage_) return LookEnd::Done;
  return LookEnd::Open;
}

void StageJudge::Watch(const GameState& s) {
  // Clamped because the ball can be outside the grid, where the index would be out of range.
  const int col = std::clamp(static_cast<int>(std::floor((s.Ball.X + 8) / 64)), 0, StageGrid::Cols - 1);
  const int row = std::clamp(static_cast<int>(std::floor((s.Ball.Y + 8) / 16)), 0, StageGrid::Rows - 1);
  closest_ = std::min(closest_, way_[StageGrid::Index(row, col)]);
}

double StageJudge::Value(const GameState& s, const Look& look) {
  // Above any other outcome, and the quicker clear wins.
  if (look.End == LookEnd::Done) return 1e9 - look.Frames;
  const int gone = mustGo_ - StandingMustGo(s.Grid);
  double v = 1000.0 * gone;
  if (runsNeeded_ > 0) {
    v += 700.0 * std::min(s.Teams[0].Runs - runs_, runsNeeded_);
    v += 150.0 * Runners(s.Teams[0]);
  }
  v += 2.0 * (breakable_ - Standing(s.Grid, Breakable));
  // A pixel of rise is 21 frames of time.
  v += 21.0 * std::min(frameCost_, 2.0) * (s.Player.Y - y_);
  // The weight grows from 0.3 to 3.3 after ten stalled decisions. The cap at 1500 keeps an
  // unreachable target from swamping the other terms.
  v -= 0.3 * (1 + std::min(stalled_, 10)) * std::min(closest_, 1500.0);
  v -= frameCost_ * look.Frames;
  v += std::min(look.Slack, 20);
  // Subtracted rather than returned, so that when every look loses, the least bad one still ranks
  // first.
  if (look.End == LookEnd::Lost) v -= 1e8;
  return v;
}

// No keys while the round is not ready or its intro runs; an empty result leaves the choice to the
// search.
std::optional<Keys> StageBot::Between(const GameState& s) {
  const RunStageModeState& m = s.RunStageMode;
  if (m.RoundReady == 0 || m.IntroOn == 1) return NoKeys;
  return std::nullopt;
}

}  // namespace pomute::autoplay

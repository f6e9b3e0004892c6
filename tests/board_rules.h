// What makes a stored board fair to play: which blocks must go, which the
// ball can get to, and how many runs the play blocks of a board can score.
// The board tests hold every shipped board to these rules.
#pragma once

#include <algorithm>
#include <array>
#include <map>
#include <vector>

#include "shell/game_state.h"

namespace pomute::testing {

// Rows 26 to 31 are where the batter stands; a block there crushes him.
constexpr int FirstBatterRow = 26;

inline int KindAt(const StageGrid& g, int r, int c) { return g.Kind[StageGrid::Index(r, c)]; }

inline bool IsPlay(int kind) { return kind >= 8 && kind <= 14; }
inline bool IsLock(int kind) { return kind >= 18 && kind <= 21; }
inline int RunsToOpen(int lockKind) { return lockKind - 17; }

// Kind 2 always has to go; on hybrid boards so do the locked kinds.
inline bool MustGo(int kind, bool hybrid) { return kind == 2 || (hybrid && IsLock(kind)); }

// Bases as three bits (first = bit 0); one play applied, runs returned.
inline int Advance(int& bases, int play) {
  const int b1 = bases & 1, b2 = (bases >> 1) & 1, b3 = (bases >> 2) & 1;
  const int on = b1 + b2 + b3;
  switch (play) {
    case 1: bases = 1 | b1 << 1 | b2 << 2; return b3;                    // single
    case 2: bases = 2 | b1 << 2; return b3 + b2;                         // double
    case 3: bases = 4; return on;                                        // triple
    case 4: bases = 0; return on + 1;                                    // home run
    case 5:                                                              // walk
      if (!b1) { bases |= 1; return 0; }
      if (!b2) { bases |= 2; return 0; }
      if (!b3) { bases |= 4; return 0; }
      return 1;
    case 6: case 7:                                                      // advances
      if (on == 0) return 0;
      bases = b1 << 1 | b2 << 2;
      return b3;
    default: return 0;
  }
}

// The fewest and the most runs a set of play blocks scores when every one
// of them is hit once, over all orders of hitting them.
struct RunRange {
  int Fewest = 0;
  int Most = 0;
};

class RunCounter {
 public:
  explicit RunCounter(const std::vector<int>& playKinds) {
    for (int k : playKinds) ++left_[k - 8];
  }
  RunRange Range() { return {Best(left_, 0, false), Best(left_, 0, true)}; }

 private:
  using Left = std::array<int, 7>;
  int Best(const Left& left, int bases, bool most) {
    const auto key = std::make_tuple(left, bases, most);
    if (auto it = memo_.find(key); it != memo_.end()) return it->second;
    int result = -1;
    for (int e = 0; e < 7; ++e) {
      if (left[e] == 0) continue;
      Left rest = left;
      --rest[e];
      int b = bases;
      const int runs = Advance(b, e + 1) + Best(rest, b, most);
      result = result < 0 ? runs : (most ? std::max(result, runs) : std::min(result, runs));
    }
    if (result < 0) result = 0;
    memo_[key] = result;
    return result;
  }
  Left left_{};
  std::map<std::tuple<Left, int, bool>, int> memo_;
};

// The cells the ball can get to: a flood from the empty batter rows under
// the board through empty cells and blocks it can break. Steel (kind 3) and
// unknown kinds are walls; a locked block is a wall until the plays the
// ball can already get to can score the runs that open it. The plays found
// are kept, so the caller can ask what they score.
struct Reach {
  std::array<bool, StageGrid::Cells> Seen{};
  std::vector<int> Plays;
  bool At(int r, int c) const { return Seen[StageGrid::Index(r, c)]; }
};

inline Reach Flood(const StageGrid& g, int openRuns) {
  Reach reach;
  std::vector<std::pair<int, int>> todo;
  for (int r = FirstBatterRow; r < StageGrid::Rows; ++r)
    for (int c = 0; c < StageGrid::Cols; ++c) todo.push_back({r, c});
  while (!todo.empty()) {
    const auto [r, c] = todo.back();
    todo.pop_back();
    if (r < 0 || r >= StageGrid::Rows || c < 0 || c >= StageGrid::Cols) continue;
    const int i = StageGrid::Index(r, c);
    const int k = g.Kind[i];
    if (reach.Seen[i] || k < 0 || k == 3 || k > 21) continue;
    if (IsLock(k) && RunsToOpen(k) > openRuns) continue;
    reach.Seen[i] = true;
    if (IsPlay(k)) reach.Plays.push_back(k);
    todo.insert(todo.end(), {{r + 1, c}, {r - 1, c}, {r, c + 1}, {r, c - 1}});
  }
  return reach;
}

inline Reach Reachable(const StageGrid& g) {
  int open = 0;
  for (;;) {
    Reach reach = Flood(g, open);
    const int most = RunCounter(reach.Plays).Range().Most;
    if (most <= open) return reach;
    open = most;
  }
}

}  // namespace pomute::testing

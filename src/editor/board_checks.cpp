#include "editor/board_checks.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/block_kinds.h"

namespace pomute::editor {

namespace {

// Where the batter stands when a round starts, and how fast he rises while
// the ball is in flight: one pixel every 21 frames.
constexpr int StartBottom = 456 + 32;
constexpr int FramesPerPixel = 21;

// One play on bases b (bit 0 first base ... bit 2 third): the runs it
// brings in; b becomes the bases after it.
int Play(int& b, int play) {
  const int first = b & 1, second = (b >> 1) & 1, third = (b >> 2) & 1;
  switch (play) {
    case 1:
      b = ((b << 1) & 7) | 1;
      return third;
    case 2:
      b = 2 | (first << 2);
      return third + second;
    case 3:
      b = 4;
      return third + second + first;
    case 4:
      b = 0;
      return third + second + first + 1;
    case 5:
      if (!first) {
        b |= 1;
      } else if (!second) {
        b |= 2;
      } else if (!third) {
        b |= 4;
      } else {
        return 1;
      }
      return 0;
    default:  // the advances move runners only when there are any
      if (b == 0) return 0;
      b = (b << 1) & 7;
      return third;
  }
}

class RunSearch {
 public:
  explicit RunSearch(const std::array<int, 7>& counts) : left_(counts) {
    size_t states = 8;
    for (size_t e = 0; e < 7; ++e) {
      stride_[e] = states;
      states *= static_cast<size_t>(counts[e]) + 1;
    }
    total_ = states;
  }

  // States the full search may have to visit: the bases times every
  // number of each play still to come.
  size_t States() const { return total_; }

  // {fewest, most} runs still to come from bases b with left_ to play.
  std::pair<int, int> From(int b) {
    if (memo_.empty()) memo_.assign(total_, {-1, -1});
    size_t key = static_cast<size_t>(b);
    bool any = false;
    for (size_t e = 0; e < 7; ++e) {
      key += stride_[e] * static_cast<size_t>(left_[e]);
      any = any || left_[e] > 0;
    }
    if (!any) return {0, 0};
    if (memo_[key].first >= 0) return memo_[key];
    std::pair<int, int> best{1 << 20, 0};
    for (size_t e = 0; e < 7; ++e) {
      if (left_[e] == 0) continue;
      int next = b;
      const int runs = Play(next, static_cast<int>(e) + 1);
      --left_[e];
      const auto rest = From(next);
      ++left_[e];
      best.first = std::min(best.first, runs + rest.first);
      best.second = std::max(best.second, runs + rest.second);
    }
    memo_[key] = best;
    return best;
  }

  // Whether some order scores `goal` runs from bases b; quick for boards
  // rich in plays, which reach it at once.
  bool Reaches(int b, int goal) {
    if (goal <= 0) return true;
    if (++visits_ > 1000000) return false;
    // The home run first, then the triple, the double, and so on.
    for (const int play : {3, 2, 1, 0, 4, 5, 6}) {
      if (left_[static_cast<size_t>(play)] == 0) continue;
      int next = b;
      const int runs = Play(next, play + 1);
      --left_[static_cast<size_t>(play)];
      const bool found = Reaches(next, goal - runs);
      ++left_[static_cast<size_t>(play)];
      if (found) return true;
    }
    return false;
  }

 private:
  std::array<int, 7> left_;
  std::array<size_t, 7> stride_{};
  size_t total_ = 0;
  std::vector<std::pair<int, int>> memo_;  // by bases and plays left; -1 not yet known
  long visits_ = 0;
};

bool NextToBomb(const StageGrid& g, int r, int c) {
  for (int dr = -1; dr <= 1; ++dr) {
    for (int dc = -1; dc <= 1; ++dc) {
      const int rr = r + dr, cc = c + dc;
      if ((dr == 0 && dc == 0) || rr < 0 || rr >= StageGrid::Rows || cc < 0 || cc >= StageGrid::Cols) continue;
      if (g.Kind[static_cast<size_t>(StageGrid::Index(rr, cc))] == 15) return true;
    }
  }
  return false;
}

// Cells the ball can get to from the rows at and under the batter's start
// height, through empty cells and blocks it can break, with locks of up to
// `runs` runs open; a bomb reached opens its neighbours too.
std::array<bool, StageGrid::Cells> Reach(const StageGrid& g, int runs) {
  std::array<bool, StageGrid::Cells> seen{};
  std::vector<std::pair<int, int>> todo;
  for (int r = StartBottom / 16 - 2; r < StageGrid::Rows; ++r) {
    for (int c = 0; c < StageGrid::Cols; ++c) todo.emplace_back(r, c);
  }
  auto visit = [&](int r, int c, bool blasted) {
    if (r < 0 || r >= StageGrid::Rows || c < 0 || c >= StageGrid::Cols) return;
    const size_t i = static_cast<size_t>(StageGrid::Index(r, c));
    if (seen[i]) return;
    const int16_t kind = g.Kind[i];
    const bool wall = kind == 3 || kind < 0 || kind > LastKind || RunsNeeded(kind) > runs;
    if (wall && !blasted) return;
    seen[i] = true;
    todo.emplace_back(r, c);
  };
  std::vector<std::pair<int, int>> starts;
  starts.swap(todo);
  for (auto [r, c] : starts) visit(r, c, false);
  while (!todo.empty()) {
    const auto [r, c] = todo.back();
    todo.pop_back();
    const bool bomb = g.Kind[static_cast<size_t>(StageGrid::Index(r, c))] == 15;
    for (int dr = -1; dr <= 1; ++dr) {
      for (int dc = -1; dc <= 1; ++dc) {
        if ((dr == 0) == (dc == 0) && !bomb) continue;  // the ball goes up, down, left and right
        if (dr == 0 && dc == 0) continue;
        visit(r + dr, c + dc, bomb);
      }
    }
  }
  return seen;
}

}  // namespace

RunRange RunsFromPlays(const std::array<int, 7>& counts) {
  // No order needs more than seven of one play for the four runs the
  // highest lock asks (seven walks or singles bring in four), so more are
  // not searched. When the plays are too many to search every order, only
  // whether they can bring in four runs is looked for.
  std::array<int, 7> capped{};
  for (size_t e = 0; e < 7; ++e) capped[e] = std::min(counts[e], 7);
  RunSearch search(capped);
  // A board's checks are redrawn with every edit: the full search is kept
  // to a few thousand states, well within a frame.
  if (search.States() <= 32768) {
    const auto [fewest, most] = search.From(0);
    return RunRange{fewest, most};
  }
  int most = 0;
  while (most < 4 && search.Reaches(0, most + 1)) ++most;
  return RunRange{-1, most};
}

BoardChecks CheckBoard(const StageGrid& board) {
  BoardChecks k;
  std::array<int, 7> plays{};
  int lowestCrushing = -1;
  for (int r = 0; r < StageGrid::Rows; ++r) {
    for (int c = 0; c < StageGrid::Cols; ++c) {
      const int16_t kind = board.Kind[static_cast<size_t>(StageGrid::Index(r, c))];
      if (kind >= 0 && kind < PaletteKinds) {
        ++k.Counts[static_cast<size_t>(kind)];
      } else {
        ++k.OffPalette;
      }
      if (MustGo(kind)) ++k.MustGo;
      if (RunsNeeded(kind) > 0 && !NextToBomb(board, r, c)) k.LockRuns = std::max(k.LockRuns, RunsNeeded(kind));
      if (PlayOf(kind) > 0) ++plays[static_cast<size_t>(PlayOf(kind) - 1)];
      // Every kind but steel crushes the rising batter; steel makes way.
      if (kind == 0 || kind == 3) continue;
      if (16 * r + 16 >= StartBottom) {
        ++k.CrushAtOnce;
      } else {
        lowestCrushing = std::max(lowestCrushing, r);
      }
    }
  }
  k.Runs = RunsFromPlays(plays);
  // What the ball can reach opens locks with the runs its plays score,
  // which may let it reach further.
  std::array<bool, StageGrid::Cells> seen{};
  for (int runs = 0;;) {
    seen = Reach(board, runs);
    std::array<int, 7> reachable{};
    for (int i = 0; i < StageGrid::Cells; ++i) {
      const int play = PlayOf(board.Kind[static_cast<size_t>(i)]);
      if (seen[static_cast<size_t>(i)] && play > 0) ++reachable[static_cast<size_t>(play - 1)];
    }
    const int most = std::min(RunsFromPlays(reachable).Most, 4);
    if (most <= runs) break;
    runs = most;
  }
  for (int i = 0; i < StageGrid::Cells; ++i) {
    if (MustGo(board.Kind[static_cast<size_t>(i)]) && !seen[static_cast<size_t>(i)]) ++k.WalledIn;
  }
  if (k.CrushAtOnce == 0 && lowestCrushing >= 0) {
    k.MeetRow = lowestCrushing;
    k.MeetFrames = FramesPerPixel * (StartBottom - (16 * lowestCrushing + 16));
  }
  return k;
}

std::vector<CheckLine> DescribeChecks(const BoardChecks& k, Language language) {
  const bool ja = language == Language::Japanese;
  const auto n = [](int value) { return std::to_string(value); };
  std::vector<CheckLine> lines;
  if (k.MustGo == 0) {
    lines.push_back({ja ? "壊すものがなく、すぐクリアになる" : "Nothing must go: clears at once", true});
  } else {
    lines.push_back({ja ? "壊すべきブロック " + n(k.MustGo) + " 個" : n(k.MustGo) + " blocks must go", false});
  }
  if (k.LockRuns > 0) {
    const std::string need = ja ? "錠に " + n(k.LockRuns) + " 点要る、"
                                : "Locks need " + n(k.LockRuns) + " run" + (k.LockRuns > 1 ? "s" : "") + "; ";
    if (k.Runs.Most < k.LockRuns) {
      lines.push_back({need + (ja ? "プレイでは " + n(k.Runs.Most) + " 点まで" : "plays give " + n(k.Runs.Most)), true});
    } else if (k.Runs.Fewest >= k.LockRuns) {
      lines.push_back({need + (ja ? "プレイで取れる" : "plays give them"), false});
    } else if (k.Runs.Fewest >= 0) {
      lines.push_back(
          {need + (ja ? "プレイで最低 " + n(k.Runs.Fewest) + " 点" : "plays give " + n(k.Runs.Fewest) + " at worst"),
           false});
    } else {
      lines.push_back({need + (ja ? "プレイで取れうる" : "plays can give them"), false});
    }
  }
  if (k.WalledIn > 0) {
    lines.push_back({ja ? "球が届かない壊すべきブロック " + n(k.WalledIn) + " 個"
                        : n(k.WalledIn) + " must-go blocks out of the ball's reach",
                     true});
  }
  if (k.CrushAtOnce > 0) {
    lines.push_back({ja ? "31-32 行の " + n(k.CrushAtOnce) + " 個がすぐ打者をつぶす"
                        : n(k.CrushAtOnce) + " blocks in rows 31-32 crush at once",
                     true});
  } else if (k.MeetRow >= 0) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.1f", k.MeetFrames * 0.017);
    lines.push_back({ja ? std::string("打者は ") + seconds + " 秒で " + n(k.MeetRow + 1) + " 行に届く"
                        : "Batter meets row " + n(k.MeetRow + 1) + " after " + seconds + " s",
                     false});
  }
  if (k.OffPalette > 0) {
    lines.push_back({ja ? "不明な種類のマス " + n(k.OffPalette) + " 個" : n(k.OffPalette) + " cells of unknown kinds", true});
  }
  return lines;
}

}  // namespace pomute::editor

/*
 * Moves runners round the bases and turns those reaching home into runs. Bases 1 to 3 hold the
 * runners, while element 0 gathers the runs of one event and is emptied again before
 * AdvanceRunners returns.
 */
#include "modes/base_running.h"

#include <algorithm>

#include "engine/batter_box.h"

namespace pomute {

void AdvanceRunners(GameState& s, int16_t team, int16_t event) {
  if (team != 0 && team != 1) return;
  auto& b = s.Teams[static_cast<size_t>(team)].Bases;
  const bool anyRunner = b[1] + b[2] + b[3] >= 1;
  // Works from third base down, so each runner is read before his base is overwritten.
  auto moveUpOne = [&] {
    b[0] = b[3];
    b[3] = b[2];
    b[2] = b[1];
  };
  switch (event) {
    case 1:
      moveUpOne();
      b[1] = 1;
      break;
    case 2:
      // With all bases full, two score, the runner from first reaches third and the batter takes
      // second.
      b[0] = static_cast<int16_t>(b[3] + b[2]);
      b[3] = b[1];
      b[2] = 1;
      b[1] = 0;
      break;
    case 3:
      b[0] = static_cast<int16_t>(b[3] + b[2] + b[1]);
      b[3] = 1;
      b[2] = 0;
      b[1] = 0;
      break;
    case 4:
      b[0] = static_cast<int16_t>(b[3] + b[2] + b[1] + 1);
      b[3] = 0;
      b[2] = 0;
      b[1] = 0;
      break;
    case 5:
      // Only forced runners move: with first and third taken, second fills and nobody scores.
      if (b[1] == 0) b[1] = 1;
      else if (b[2] == 0) b[2] = 1;
      else if (b[3] == 0) b[3] = 1;
      else b[0] = 1;
      break;
    case 6:
    case 7:
      if (!anyRunner) break;
      moveUpOne();
      b[1] = 0;
      if (event == 7) {
        s.Player.Y = static_cast<int16_t>(s.Player.Y - 10);
        UpdateBatterBox(s.Player);
      }
      break;
    default:
      break;
  }
  // Runs never wrap round: the count stops at the ends of its 16-bit field.
  int16_t& runs = s.Teams[static_cast<size_t>(team)].Runs;
  runs = static_cast<int16_t>(std::clamp(static_cast<int>(runs) + b[0], -32768, 32767));
  b[0] = 0;
}

// Returns 0 while undecided or tied, otherwise the leading team's index plus one.
int16_t DecideWinner(const GameState& s, int16_t half, int16_t inning) {
  if (inning < 5 || half != 1) return 0;
  if (s.Teams[0].Runs > s.Teams[1].Runs) return 1;
  if (s.Teams[0].Runs < s.Teams[1].Runs) return 2;
  return 0;
}

}  // namespace pomute

// What the editor tells a board's maker about the board as it stands:
// whether anything must go (else it clears on its first frame), whether
// the play blocks can score the runs its locks need, which blocks crush
// the batter the moment he first rises, and how many blocks of each kind
// it holds.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "editor/kind_texts.h"
#include "shell/game_state.h"

namespace pomute::editor {

// The fewest and the most runs a set of play blocks scores when every one
// of them is struck, over every order of striking them; counts[e - 1]
// blocks carry play e (1 single ... 7 advance raising the batter).
// Fewest is -1 when the plays are too many to try every order.
struct RunRange {
  int Fewest = 0;
  int Most = 0;
};
RunRange RunsFromPlays(const std::array<int, 7>& counts);

struct BoardChecks {
  std::array<int, PaletteKinds> Counts{};  // blocks of each kind (Counts[0]: empty cells)
  int OffPalette = 0;                      // cells holding a kind outside 0..21
  int MustGo = 0;                          // kind 2 and the locks
  // The most runs a lock needs, leaving out locks beside a bomb, which
  // the bomb's blast breaks whatever the runs.
  int LockRuns = 0;
  RunRange Runs;
  // Blocks that must go but that the ball cannot reach from the batter's
  // height: walled in by steel, or behind locks the plays it can reach
  // cannot open. A bomb it reaches opens its eight neighbours.
  int WalledIn = 0;
  // Blocks the batter meets on his very first rise from the start height,
  // so that the first ball in flight crushes him.
  int CrushAtOnce = 0;
  // Otherwise the lowest row that crushes him and the frames of flight
  // until he has risen to it; -1 when nothing can.
  int MeetRow = -1;
  int MeetFrames = -1;
};

BoardChecks CheckBoard(const StageGrid& board);

// One line of the checks for the panel; Warning lines tell of a board that
// cannot be cleared as it stands.
struct CheckLine {
  std::string Text;
  bool Warning = false;
};
std::vector<CheckLine> DescribeChecks(const BoardChecks& checks, Language language = Language::English);

}  // namespace pomute::editor

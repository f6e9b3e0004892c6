// Undo and redo of one board's edits: each step is the board's kinds as
// they stood before it (a stroke of the mouse is one step, however many
// cells it painted).
#pragma once

#include <array>
#include <cstdint>
#include <deque>

#include "shell/game_state.h"

namespace pomute::editor {

using BoardKinds = std::array<int16_t, StageGrid::Cells>;

class BoardHistory {
 public:
  // Steps kept; the oldest go first beyond it.
  static constexpr size_t Depth = 500;

  // A step that took the board from `before` to something else.
  void Record(const BoardKinds& before);

  // Undoes the last step of a board now holding `now`: true and `now`
  // back as it was, or false when there is nothing to undo.
  bool Undo(BoardKinds& now);
  bool Redo(BoardKinds& now);

  size_t UndoSteps() const { return undo_.size(); }
  size_t RedoSteps() const { return redo_.size(); }

 private:
  std::deque<BoardKinds> undo_;
  std::deque<BoardKinds> redo_;
};

}  // namespace pomute::editor

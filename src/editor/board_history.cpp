/*
 * Keeps whole-board snapshots on two stacks: undoing or redoing trades the present board for the
 * top snapshot, and recording a new edit empties the redo side.
 */
#include "editor/board_history.h"

namespace pomute::editor {

void BoardHistory::Record(const BoardKinds& before) {
  undo_.push_back(before);
  if (undo_.size() > Depth) undo_.pop_front();
  redo_.clear();
}

bool BoardHistory::Undo(BoardKinds& now) {
  if (undo_.empty()) return false;
  redo_.push_back(now);
  now = undo_.back();
  undo_.pop_back();
  return true;
}

bool BoardHistory::Redo(BoardKinds& now) {
  if (redo_.empty()) return false;
  undo_.push_back(now);
  now = redo_.back();
  redo_.pop_back();
  return true;
}

}  // namespace pomute::editor

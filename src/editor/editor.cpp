#include "editor/editor.h"

#include <algorithm>
#include <cstdlib>

namespace pomute::editor {

namespace {

int Wrap(int value, int count) { return ((value % count) + count) % count; }

}  // namespace

Editor::Editor(BoardSets sets, std::filesystem::path programDir, std::filesystem::path copyBase)
    : sets_(std::move(sets)), programDir_(std::move(programDir)), copyBase_(std::move(copyBase)) {
  for (int s = 0; s < BoardSets::Count; ++s) histories_.emplace_back(sets_[s].Boards.size());
}

BoardKinds& Editor::KindsOf(int set, int board) { return sets_[set].Boards[static_cast<size_t>(board)].Kind; }

void Editor::StepBoard(int delta) {
  EndStroke();
  board_ = Wrap(board_ + delta, static_cast<int>(CurrentSet().Boards.size()));
  Changed();
}

void Editor::StepSet(int delta) {
  EndStroke();
  set_ = Wrap(set_ + delta, BoardSets::Count);
  board_ = 0;
  Changed();
}

void Editor::StepKind(int delta) { PickKind(Wrap(kind_ + delta, PaletteKinds)); }

void Editor::PickKind(int kind) {
  if (kind < 0 || kind >= PaletteKinds || kind == kind_) return;
  kind_ = kind;
  Changed();
}

void Editor::MoveCursor(int rows, int cols) {
  cursorRow_ = std::clamp(cursorRow_ + rows, 0, StageGrid::Rows - 1);
  cursorCol_ = std::clamp(cursorCol_ + cols, 0, StageGrid::Cols - 1);
  Changed();
}

void Editor::BeginStroke() {
  EndStroke();
  strokeBefore_ = KindsOf(set_, board_);
}

void Editor::Paint(int row, int col, int16_t kind) {
  if (row < 0 || row >= StageGrid::Rows || col < 0 || col >= StageGrid::Cols) return;
  int16_t& cell = KindsOf(set_, board_)[static_cast<size_t>(StageGrid::Index(row, col))];
  if (cell == kind) return;
  if (!strokeBefore_) History().Record(KindsOf(set_, board_));
  cell = kind;
  Changed();
}

void Editor::PaintLine(int row0, int col0, int row1, int col1, int16_t kind) {
  // Cells are four times as wide as they are high: the line is followed in
  // pixels, so that it looks straight on the board.
  const int x0 = 64 * col0 + 32, y0 = 16 * row0 + 8;
  const int x1 = 64 * col1 + 32, y1 = 16 * row1 + 8;
  const int steps = std::max({std::abs(x1 - x0) / 8, std::abs(y1 - y0) / 8, 1});
  for (int i = 0; i <= steps; ++i) {
    const int x = x0 + (x1 - x0) * i / steps;
    const int y = y0 + (y1 - y0) * i / steps;
    Paint(y / 16, x / 64, kind);
  }
}

void Editor::EndStroke() {
  if (!strokeBefore_) return;
  if (*strokeBefore_ != KindsOf(set_, board_)) History().Record(*strokeBefore_);
  strokeBefore_.reset();
}

bool Editor::Undo() {
  EndStroke();
  if (!History().Undo(KindsOf(set_, board_))) {
    Say({"Nothing to undo on this board", "この面では元に戻せるものがありません"});
    return false;
  }
  Changed();
  return true;
}

bool Editor::Redo() {
  EndStroke();
  if (!History().Redo(KindsOf(set_, board_))) {
    Say({"Nothing to redo on this board", "この面ではやり直せるものがありません"});
    return false;
  }
  Changed();
  return true;
}

size_t Editor::UndoSteps() const { return History().UndoSteps(); }
size_t Editor::RedoSteps() const { return History().RedoSteps(); }

void Editor::Copy() {
  EndStroke();
  clipboard_ = KindsOf(set_, board_);
  const std::string board = std::to_string(board_ + 1);
  Say({std::string("Copied ") + CurrentSet().Name + " board " + board,
       std::string(SetNameOf(CurrentSet().Mode, Language::Japanese)) + " " + board + " 面をコピーしました"});
}

bool Editor::Paste() {
  EndStroke();
  if (!clipboard_) {
    Say({"Nothing copied yet: Ctrl+C copies a board", "まだ何もコピーしていません (Ctrl+C で面をコピー)"});
    return false;
  }
  BoardKinds& kinds = KindsOf(set_, board_);
  if (kinds != *clipboard_) {
    History().Record(kinds);
    kinds = *clipboard_;
  }
  const std::string board = std::to_string(board_ + 1);
  Say({"Pasted onto board " + board, board + " 面に貼り付けました"});
  return true;
}

bool Editor::Save() {
  EndStroke();
  std::string error;
  if (!sets_.Save(programDir_, error)) {
    Say({"Not saved (the edits are kept): " + error, "保存できません (編集はそのまま): " + error}, true);
    return false;
  }
  const std::string where = (programDir_ / "データ").string();
  Say({"Saved in " + where, "保存しました: " + where});
  return true;
}

bool Editor::SaveCopy() {
  EndStroke();
  const std::filesystem::path to = FreshFolder(copyBase_);
  std::string error;
  if (!sets_.SaveCopy(programDir_, to, error)) {
    Say({"No copy saved: " + error, "コピーを保存できません: " + error}, true);
    return false;
  }
  programDir_ = to;
  const std::string command = "pomute --edit --data " + to.string();
  Say({"Saved a copy: " + command, "コピーを保存しました: " + command});
  return true;
}

void Editor::Say(Said line, bool warning) {
  message_ = std::move(line);
  warns_ = warning;
  Changed();
  messageRevision_ = revision_;
}

}  // namespace pomute::editor

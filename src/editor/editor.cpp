/*
 * Carries out the editor's commands on the board chosen by set_ and board_. Cell changes pass
 * through Paint, which leaves the undo step to an open stroke or records one itself. Commands that
 * switch, save, copy or undo call EndStroke first, so that a stroke half done is settled on the
 * board it began on. Saves go either into a board set of the player's own or into a program
 * folder, as OpenEditor arranged. Outcomes are told through Say in English and Japanese.
 */
#include "editor/editor.h"

#include "boardsets/board_set.h"
#include "boardsets/set_file.h"
#include "editor/set_import.h"

#include <algorithm>
#include <cstdlib>

namespace pomute::editor {

namespace {

// The second remainder is for negative values, whose % is negative or zero in C++: -1 of 22 gives
// -1, then 21.
int Wrap(int value, int count) { return ((value % count) + count) % count; }

}  // namespace

Editor::Editor(BoardSets sets, std::filesystem::path programDir, std::filesystem::path copyBase)
    : sets_(std::move(sets)), programDir_(std::move(programDir)), copyBase_(std::move(copyBase)) {
  // One group of histories per set with a history for each board, so undo on one board never
  // touches another.
  for (int s = 0; s < BoardSets::Count; ++s) histories_.emplace_back(sets_[s].Boards.size());
}

BoardKinds& Editor::KindsOf(int set, int board) { return sets_[set].Boards[static_cast<size_t>(board)].Kind; }

void Editor::StepBoard(int delta) {
  // Must come before board_ moves: EndStroke compares the stroke's start with whichever board is
  // current.
  EndStroke();
  board_ = Wrap(board_ + delta, static_cast<int>(CurrentSet().Boards.size()));
  Changed();
}

void Editor::StepSet(int delta) {
  EndStroke();
  set_ = Wrap(set_ + delta, BoardSets::Count);
  // The sets differ in their number of boards, so the old number might not exist in the new one.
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
  // Kept as a full copy; EndStroke records it as a single step if the board has changed by then.
  strokeBefore_ = KindsOf(set_, board_);
}

void Editor::Paint(int row, int col, int16_t kind) {
  if (row < 0 || row >= StageGrid::Rows || col < 0 || col >= StageGrid::Cols) return;
  int16_t& cell = KindsOf(set_, board_)[static_cast<size_t>(StageGrid::Index(row, col))];
  if (cell == kind) return;
  // Recorded before the cell changes, as a step holds the board as it stood. Inside a stroke
  // nothing is recorded here, so that the whole stroke undoes at once.
  if (!strokeBefore_) History().Record(KindsOf(set_, board_));
  cell = kind;
  Changed();
}

void Editor::PaintLine(int row0, int col0, int row1, int col1, int16_t kind) {
  // Cells are four times as wide as they are high: the line is followed in
  // pixels, so that it looks straight on the board.
  const int x0 = 64 * col0 + 32, y0 = 16 * row0 + 8;
  const int x1 = 64 * col1 + 32, y1 = 16 * row1 + 8;
  // One sample every 8 pixels along the longer side, half a cell's height, so no row is skipped.
  // At least 1, so that a line within one cell does not divide by zero. From column 0 to 1 in a
  // row, x runs from 32 to 96 in 8 steps and crosses into column 1 at the fourth.
  const int steps = std::max({std::abs(x1 - x0) / 8, std::abs(y1 - y0) / 8, 1});
  for (int i = 0; i <= steps; ++i) {
    const int x = x0 + (x1 - x0) * i / steps;
    const int y = y0 + (y1 - y0) * i / steps;
    // Samples that fall in the same cell cost nothing, as Paint returns when the kind is already
    // there. Outside a stroke each changed cell would be an undo step of its own.
    Paint(y / 16, x / 64, kind);
  }
}

void Editor::EndStroke() {
  if (!strokeBefore_) return;
  // A stroke that left the board as it found it adds no step.
  if (*strokeBefore_ != KindsOf(set_, board_)) History().Record(*strokeBefore_);
  strokeBefore_.reset();
}

bool Editor::Undo() {
  // Closes an open stroke first, so that it becomes the step undone here.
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
  // Holds the kinds themselves, so the copy survives later edits and can be pasted in another set.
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
  // Pasting a board onto its equal records no step, but still reports success.
  if (kinds != *clipboard_) {
    History().Record(kinds);
    kinds = *clipboard_;
  }
  const std::string board = std::to_string(board_ + 1);
  Say({"Pasted onto board " + board, board + " 面に貼り付けました"});
  return true;
}

void Editor::SaveIntoSet(std::filesystem::path boardsFolder, std::string name, bool made) {
  boardsFolder_ = std::move(boardsFolder);
  setName_ = std::move(name);
  setMade_ = made;
}

namespace {

bool SaveSet(BoardSets& sets, const std::filesystem::path& boardsFolder, const std::string& name, bool& made,
             std::string& error) {
  // Taken once and used for both the files and MarkSaved, so that what counts as saved is exactly
  // what was written.
  const std::array<std::string, 3> texts = sets.Texts();
  const bool saved = made ? SaveBoardSetFiles(boardsFolder / name, texts, error)
                          : CreateBoardSet(boardsFolder, name, "", texts, error);
  if (!saved) return false;
  // Reached only on success: after a failed creation the next save tries to create the set again.
  made = true;
  sets.MarkSaved(texts);
  return true;
}

}  // namespace

bool Editor::Save() {
  EndStroke();
  std::string error;
  if (EditsASet()) {
    if (!SaveSet(sets_, boardsFolder_, setName_, setMade_, error)) {
      Say({"Not saved (the edits are kept): " + error, "保存できません (編集はそのまま): " + error}, true);
      return false;
    }
    const std::string where = (boardsFolder_ / setName_).string();
    Say({"Saved in " + where, "保存しました: " + where});
    return true;
  }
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
  if (EditsASet()) {
    // A copy of a set is a new set beside it, which later saves go to.
    std::string name = FreshSetName(boardsFolder_, setName_);
    // Makes SaveSet create a set under the fresh name. Only a local flag and name are used until
    // it succeeds, so a failure leaves later saves going to the old set.
    bool made = false;
    std::string error;
    if (!SaveSet(sets_, boardsFolder_, name, made, error)) {
      Say({"No copy saved: " + error, "コピーを保存できません: " + error}, true);
      return false;
    }
    setName_ = std::move(name);
    setMade_ = true;
    const std::string where = (boardsFolder_ / setName_).string();
    Say({"Saved a copy: " + where, "コピーを保存しました: " + where});
    return true;
  }
  const std::filesystem::path to = FreshFolder(copyBase_);
  std::string error;
  if (!sets_.SaveCopy(programDir_, to, error)) {
    Say({"No copy saved: " + error, "コピーを保存できません: " + error}, true);
    return false;
  }
  // Later saves go into the copy, and the folder opened first is left alone.
  programDir_ = to;
  const std::string command = "pomute --edit --data " + to.string();
  Say({"Saved a copy: " + command, "コピーを保存しました: " + command});
  return true;
}

std::string PathOfClipboardText(const std::string& text) {
  size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  // Without a line break find_first_of gives npos, and the length is still large enough to take
  // all the rest.
  std::string line = text.substr(first, text.find_first_of("\r\n", first) - first);
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.pop_back();
  constexpr char kFile[] = "file://";
  if (line.rfind(kFile, 0) == 0) {
    std::string path;
    const std::string rest = line.substr(sizeof kFile - 1);
    // file://host/path: only this machine's files.
    const size_t slash = rest.find('/');
    // A slash at 0 means that no host was given; otherwise the part before it must be exactly
    // localhost.
    if (slash == std::string::npos || (slash != 0 && rest.compare(0, slash, "localhost") != 0)) return {};
    for (size_t i = slash; i < rest.size(); ++i) {
      const auto hex = [](char c) {
        return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
      };
      // Both digits must be there and be hexadecimal; a stray % falls through and is kept as it
      // is.
      if (rest[i] == '%' && i + 2 < rest.size() && hex(rest[i + 1]) >= 0 && hex(rest[i + 2]) >= 0) {
        // Decodes one byte at a time, so %E3 gives 14 * 16 + 3 = 227, and a character of several
        // bytes is put together by successive turns.
        path += static_cast<char>(hex(rest[i + 1]) * 16 + hex(rest[i + 2]));
        i += 2;
      } else {
        path += rest[i];
      }
    }
    return path;
  }
  return line[0] == '/' ? line : std::string();
}

// Chooses what is edited and where saves go: the program's own files when asked for or when there
// is no boards folder, a named set that exists, or else a new set begun from the shipped boards.
// On failure nothing is returned and error says why.
std::optional<Editor> OpenEditor(const GameFolders& folders, const std::string& setName, bool programFiles,
                                 std::string& error) {
  BoardSets sets;
  if (programFiles || folders.Boards.empty()) {
    if (!sets.Load(folders.Program, error)) return std::nullopt;
    Editor ed(std::move(sets), folders.Program, folders.Save / "edited-boards");
    const std::string where = (folders.Program / "データ").string();
    ed.Say({"Editing " + where, "編集中: " + where});
    return ed;
  }
  if (!setName.empty()) {
    const std::filesystem::path folder = folders.Boards / setName;
    std::error_code ec;
    // The name is checked first, and the disk is looked at only for one that passes.
    if (std::string why; !ValidSetName(setName, why) || !std::filesystem::is_directory(folder, ec)) {
      error = "there is no board set '" + setName + "' in " + folders.Boards.string() + " (pomute --list-sets lists them)";
      return std::nullopt;
    }
    if (!sets.LoadSet(folder, error)) return std::nullopt;
    Editor ed(std::move(sets), folders.Program, folders.Save / "edited-boards");
    ed.SaveIntoSet(folders.Boards, setName, true);
    ed.Say({"Editing your board set in " + folder.string(), "編集中: " + folder.string()});
    return ed;
  }
  if (!sets.Load(folders.Program, error)) return std::nullopt;
  Editor ed(std::move(sets), folders.Program, folders.Save / "edited-boards");
  const std::string name = FreshSetName(folders.Boards, "my boards");
  // Passing false means that the set is not yet on disk: the first save creates its folder.
  ed.SaveIntoSet(folders.Boards, name, false);
  const std::string where = (folders.Boards / name).string();
  ed.Say({"Editing a new board set, copied from the shipped boards; Ctrl+S saves it in " + where,
          "編集中: 新しいボードセット (Ctrl+S で保存) " + where});
  return ed;
}

std::filesystem::path Editor::ExportFile() const {
  // The exports folder stands beside the boards folder, not in it.
  return boardsFolder_.parent_path() / "exports" / (setName_ + ".pomute-set.txt");
}

bool Editor::ExportSet(const std::filesystem::path& file) {
  EndStroke();
  std::string error;
  if (!EditsASet()) {
    Say({"Ctrl+E writes a board set of your own; these are the files of " + programDir_.string(),
         "Ctrl+E は自分のボードセットを書き出します"}, true);
    return false;
  }
  // The export is given only the folder and the set's name, not the boards in memory, so unsaved
  // edits would be left out of the file.
  if (!setMade_ || Unsaved()) {
    Say({"Save first (Ctrl+S): the file holds the set as saved", "先に保存してください (Ctrl+S)"}, true);
    return false;
  }
  if (!ExportBoardSet(boardsFolder_, setName_, file, error)) {
    Say({"Not exported: " + error, "書き出せません: " + error}, true);
    return false;
  }
  Say({"Exported to " + file.string(), "書き出しました: " + file.string()});
  return true;
}

bool Editor::ImportSet(const std::filesystem::path& file) {
  EndStroke();
  if (boardsFolder_.empty()) {
    Say({"No folder for board sets of your own (no home folder)", "ボードセットの置き場所がありません"}, true);
    return false;
  }
  std::string made, error;
  // The import becomes a set of its own, whose name comes back in `made`; the boards open in the
  // editor and the place they save to stay the same.
  if (!ImportBoardSet(file, boardsFolder_, made, error)) {
    Say({"Not imported: " + error, "読み込めません: " + error}, true);
    return false;
  }
  const std::string where = (boardsFolder_ / made).string();
  Say({"Imported the set '" + made + "' into " + where, "読み込みました: " + where});
  return true;
}

void Editor::Say(Said line, bool warning) {
  message_ = std::move(line);
  warns_ = warning;
  Changed();
  // Read after Changed, so that it is the revision which includes the message itself.
  messageRevision_ = revision_;
}

}  // namespace pomute::editor

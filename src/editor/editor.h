// The board editor's state and everything a key or a click does to it,
// without a window: which set and board are open, the kind picked, the
// keyboard cursor, painting, undo and redo per board, the copied board,
// saving, and the one line the panel says about the last thing done.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "editor/board_checks.h"
#include "editor/board_history.h"
#include "editor/board_sets.h"
#include "shell/folders.h"

namespace pomute::editor {

class Editor {
 public:
  // The sets as loaded from `programDir`, which saves write back to;
  // `copyBase` is where Ctrl+Shift+S puts its copies (base-1, base-2, ...).
  Editor(BoardSets sets, std::filesystem::path programDir, std::filesystem::path copyBase);

  int Set() const { return set_; }
  int Board() const { return board_; }  // 0 for the first
  int Kind() const { return kind_; }
  int CursorRow() const { return cursorRow_; }
  int CursorCol() const { return cursorCol_; }
  const BoardSet& CurrentSet() const { return sets_[set_]; }
  const StageGrid& Current() const { return sets_[set_].Boards[static_cast<size_t>(board_)]; }
  const BoardSets& Sets() const { return sets_; }
  const std::filesystem::path& ProgramDir() const { return programDir_; }
  // Whether the open board is one a game of its mode plays.
  bool Played() const { return board_ < CurrentSet().Played; }

  // Moving about: the next or previous board (wrapping round), the next
  // set (at its first board), the kind picked (wrapping round 0..21).
  void StepBoard(int delta);
  void StepSet(int delta);
  void StepKind(int delta);
  void PickKind(int kind);
  void MoveCursor(int rows, int cols);

  // Painting. A stroke gathers the cells painted while a mouse button is
  // held into one undo step; Paint outside a stroke is a step by itself.
  void BeginStroke();
  void Paint(int row, int col, int16_t kind);
  void EndStroke();
  // Paints every cell on the straight line between two cells, both ends
  // included (a mouse dragged quickly skips cells between two readings).
  void PaintLine(int row0, int col0, int row1, int col1, int16_t kind);
  void PaintAtCursor(int16_t kind) { Paint(cursorRow_, cursorCol_, kind); }

  bool Undo();
  bool Redo();
  size_t UndoSteps() const;
  size_t RedoSteps() const;

  // The open board to the clipboard, and the clipboard onto the open board
  // (one undo step).
  void Copy();
  bool Paste();

  // Saves the three sets into the program folder; a folder that cannot be
  // written keeps the edits and says so.
  bool Save();
  // Saves a copy of the whole data folder with the edits into a fresh
  // folder, which later saves then go to.
  bool SaveCopy();

  // Where the saves go for a board set of the player's own: the set
  // `name` under `boardsFolder`, made by the first save when `made` is
  // false. The program folder's files are then never written; Ctrl+Shift+S
  // saves a copy as a new set beside it.
  void SaveIntoSet(std::filesystem::path boardsFolder, std::string name, bool made);
  bool EditsASet() const { return !setName_.empty(); }
  const std::string& SetName() const { return setName_; }
  // The set as saved, written as one file to share (Ctrl+E), and a set
  // file taken in as a new set of the player's (Ctrl+I).
  bool ExportSet(const std::filesystem::path& file);
  bool ImportSet(const std::filesystem::path& file);
  // Where Ctrl+E puts the set's file: exports/NAME.pomute-set.txt beside
  // the sets' folder.
  std::filesystem::path ExportFile() const;
  bool Unsaved() const { return sets_.Unsaved(); }

  BoardChecks Checks() const { return CheckBoard(Current()); }

  // The line about the last thing done, in English (for the terminal),
  // and in either language (for the panel).
  const std::string& Message() const { return message_.English; }
  const std::string& MessageIn(Language language) const { return message_.In(language); }
  // Whether the line tells of something that failed.
  bool MessageWarns() const { return warns_; }
  // The revision at which the line was said: while nothing else has
  // changed since, the panel shows it whole, however long.
  uint64_t MessageRevision() const { return messageRevision_; }
  void Say(Said line, bool warning = false);

  // Grows with every change that alters what the editor shows.
  uint64_t Revision() const { return revision_; }

 private:
  BoardKinds& KindsOf(int set, int board);
  BoardHistory& History() { return histories_[static_cast<size_t>(set_)][static_cast<size_t>(board_)]; }
  const BoardHistory& History() const {
    return histories_[static_cast<size_t>(set_)][static_cast<size_t>(board_)];
  }
  void Changed() { ++revision_; }

  BoardSets sets_;
  std::filesystem::path programDir_;
  std::filesystem::path copyBase_;
  std::filesystem::path boardsFolder_;  // the player's sets, when a set is edited
  std::string setName_;                 // the set edited; empty: the program folder's files
  bool setMade_ = false;
  std::vector<std::vector<BoardHistory>> histories_;
  int set_ = 0;
  int board_ = 0;
  int kind_ = 1;
  int cursorRow_ = 0;
  int cursorCol_ = 0;
  std::optional<BoardKinds> strokeBefore_;  // the board as the stroke found it
  std::optional<BoardKinds> clipboard_;
  Said message_;
  uint64_t messageRevision_ = 0;
  bool warns_ = false;
  uint64_t revision_ = 1;
};

// The file a clipboard's text names: a path, or a file:// address (its
// %XX escapes undone), a line ending or blanks around it taken off; empty
// when the text is neither.
std::string PathOfClipboardText(const std::string& text);

// The editor as `pomute --edit` and the title open it. `programFiles`
// (`pomute --edit --data DIR`, or no home folder for the sets): on the
// program folder's stage files, saved in place, the way the game's own
// boards are made. Otherwise on the player's board set `setName`, saved
// into it; without one, on a new set copied from the shipped boards, which
// the first save makes in the user's data folder: the shipped boards are
// never written. Nothing, with one line in `error`, when the boards do not
// read.
std::optional<Editor> OpenEditor(const GameFolders& folders, const std::string& setName, bool programFiles,
                                 std::string& error);

}  // namespace pomute::editor

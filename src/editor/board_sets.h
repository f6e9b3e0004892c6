// The three stage sets of a data folder as the editor holds them: the
// boards as edited, and each file's text as last read or saved, so that a
// save rewrites only the values that changed.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "editor/stage_text.h"
#include "shell/game_state.h"

namespace pomute::editor {

struct BoardSet {
  const char* Name;              // for the panel
  const char* RelativePath;      // under the program folder
  int16_t Mode;                  // the mode that plays it
  int Played;                    // boards a game of that mode plays; the rest are spares
  std::vector<StageGrid> Boards;  // as edited
  StageText Text;                 // the file as last read or saved
};

class BoardSets {
 public:
  BoardSets();

  // Reads the three stage files under `programDir`. On failure returns
  // false with one line naming the file and what is wrong.
  bool Load(const std::filesystem::path& programDir, std::string& error);
  // The same for a board set of the player's own, whose folder holds the
  // three files themselves (not under データ/); Save then writes there.
  bool LoadSet(const std::filesystem::path& setFolder, std::string& error);

  // The text each file would hold now, and, once those texts are saved
  // by other means, what the next save compares with.
  std::array<std::string, 3> Texts() const;
  void MarkSaved(const std::array<std::string, 3>& texts);

  // Writes the three files under `programDir`, each through a temporary
  // file renamed over it. Stops at the first that cannot be written, with
  // one line saying so; the edits stay as they are either way.
  bool Save(const std::filesystem::path& programDir, std::string& error);

  // Copies the data folders of `from` (the pictures, the data files, the
  // sounds, the demos) into `to`, which must not exist yet, then saves the
  // edited sets there.
  bool SaveCopy(const std::filesystem::path& from, const std::filesystem::path& to,
                std::string& error);

  // Whether a set's boards differ from its file as last read or saved.
  bool Unsaved(int set) const;
  bool Unsaved() const;

  static constexpr int Count = 3;
  BoardSet& operator[](int set) { return sets_[static_cast<size_t>(set)]; }
  const BoardSet& operator[](int set) const { return sets_[static_cast<size_t>(set)]; }

 private:
  std::filesystem::path PathOf(const std::filesystem::path& folder, int set) const;
  bool LoadFrom(const std::filesystem::path& folder, std::string& error);

  std::array<BoardSet, Count> sets_;
  bool flat_ = false;  // the files stand in the folder itself
};

// The data folders of a program folder that a copy takes along (those
// that are there: the sounds and the demos may be missing), and the one
// file beside them.
inline constexpr const char* DataFolders[] = {"ビットマップ", "データ", "サウンド", "デモ"};
inline constexpr const char* DataFileBesideThem = "gamecontrollerdb.txt";

// The first of `base`-1, `base`-2, ... that does not exist.
std::filesystem::path FreshFolder(const std::filesystem::path& base);

}  // namespace pomute::editor

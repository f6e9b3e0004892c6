// One board set as one text file, to give to someone else: a first line
// that says what the file is, the set's name, author and digest, then the
// three stage files one after another, each under a line naming it:
//   pomute board set 1
//   name = My boards
//   author = Kim
//   digest = 0123456789abcdef
//   [file ブロックデータ.txt]
//   ...the stage file's text...
//   [file エキストラブロックデータ.txt]
//   ...
//   [file ハイブリッドブロックデータ.txt]
//   ...
// docs/board-set-file.md describes it in full.
#pragma once

#include <array>
#include <filesystem>
#include <string>

#include "boardsets/board_set.h"

namespace pomute {

inline constexpr char SetFileFirstLine[] = "pomute board set 1";
inline constexpr size_t MaxSetFileBytes = 16u << 20;

// The file's text for a set; false with one line when a stage file holds
// a line the format keeps for its own ("[file ...").
bool SetFileText(const std::string& name, const std::string& author, const std::array<std::string, SetSeries>& texts,
                 const std::string& digest, std::string& text, std::string& error);

// What a set file holds, read and checked: the name, the author, the
// stage files' texts and their boards, whose digest is the one the file
// names. False with one line naming what is wrong.
struct SetFile {
  std::string Name;
  std::string Author;
  std::string Digest;
  std::array<std::string, SetSeries> Texts;
  SetBoards Boards;
};
bool ParseSetFile(const std::string& text, SetFile& set, std::string& error);

// --export-set: writes the set `name` (under `boardsFolder`) to `file`,
// through a temporary file renamed into place. False with one line.
bool ExportBoardSet(const std::filesystem::path& boardsFolder, const std::string& name,
                    const std::filesystem::path& file, std::string& error);

}  // namespace pomute

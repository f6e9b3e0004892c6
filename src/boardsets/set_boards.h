// The boards of a board set as the game plays them, the digest that tells
// two sets apart, the set's name and its セット.txt, and the line a
// recording's head keeps about the set it was played with. Plain
// computation, the same in every build.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "shell/game_state.h"

namespace pomute {

// The three series of boards a set holds, in the order of the files.
inline constexpr int SetSeries = 3;
inline constexpr const char* StageFileNames[SetSeries] = {"ブロックデータ.txt", "エキストラブロックデータ.txt",
                                                          "ハイブリッドブロックデータ.txt"};
inline constexpr int SeriesBoards[SetSeries] = {GameState::StageCount, GameState::ExtraStageCount,
                                               GameState::HybridStageCount};
// Where the shipped boards sit in a program folder.
inline constexpr char ShippedStageFolder[] = "データ";
inline constexpr char SetInfoFile[] = "セット.txt";

// The boards of a set as the game stores them, series by series.
struct SetBoards {
  std::array<std::vector<StageGrid>, SetSeries> Series;
};

// A short digest of a set's boards (the kinds of every board of the three
// series, in order), as 16 hexadecimal digits: two sets with the same
// boards have the same digest, however their files are laid out.
std::string DigestOfBoards(const SetBoards& boards);
// The same of the boards a game holds.
std::string DigestOfBoards(const GameState& s);

// Puts a set's boards in the place of the game's stored boards.
void PlaceBoards(const SetBoards& boards, GameState& s);

// Reads the three stage texts into boards. False with one line naming the
// file (by `names[i]`) and what is wrong.
bool ReadBoards(const std::array<std::string, SetSeries>& texts, const std::array<std::string, SetSeries>& names,
                SetBoards& boards, std::string& error);

// A set as a run plays it: its name (empty for the shipped set), its
// digest and boards, and the folder that holds its user_data.
struct PlayedSet {
  std::string Name;
  std::string Digest;
  SetBoards Boards;
  std::filesystem::path SaveDir;
};

// Whether `name` may name a set: 1 to 64 bytes of UTF-8, no control
// characters, no "/", not starting with "." nor with or ending in a space.
// False with why it may not.
bool ValidSetName(const std::string& name, std::string& why);

// The text of セット.txt for a name and an author, and back (unknown lines
// and comments are skipped). False with one line when the text does not read.
std::string SetInfoText(const std::string& title, const std::string& author);
bool ParseSetInfo(const std::string& text, std::string& title, std::string& author, std::string& why);

// A recording's head line noting the set it was played with:
//   # board set: 0123456789abcdef My boards
// (the digest, then the name). The shipped set gets no line, so its
// recordings are as they always were.
std::string BoardSetHeadLine(const std::string& name, const std::string& digest);
struct RecordedSet {
  std::string Name;    // empty for the shipped set
  std::string Digest;  // empty for the shipped set
};
// The line for any set, the shipped one included ("board set: shipped"),
// as a recording notes a set chosen between its frames; and back.
std::string BoardSetNote(const std::string& name, const std::string& digest);
std::optional<RecordedSet> ParseBoardSetLine(const std::string& line);
// The set such a line among a script's leading comments names; nothing
// when none does (the shipped set).
std::optional<RecordedSet> BoardSetInHead(const std::vector<std::string>& comments);

}  // namespace pomute

// The player's own board sets: each a folder of the user's data folder
// (boards/NAME/) holding the three stage files in the shipped format and
// "セット.txt", a small text file with the set's name and author:
//   name = My boards
//   author = Kim
// A set is known by its folder's name: that is what the title shows, what
// a recording notes and what --export-set takes. Its best scores, stages
// reached and tables are kept in its own folder (boards/NAME/user_data/),
// so a set of one's own never touches the shipped set's.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "boardsets/set_boards.h"

namespace pomute {

struct BoardSet {
  std::string Name;                       // the folder's name
  std::filesystem::path Folder;
  std::string Title;                      // "name" of セット.txt (the folder's name when it has none)
  std::string Author;
  std::array<std::string, SetSeries> Texts;  // the stage files' bytes
  SetBoards Boards;
  std::string Digest;
  // Why the set cannot be played (a file that does not read, one that is
  // missing), one line; empty when it can.
  std::string Error;

  bool Playable() const { return Error.empty(); }
};

// Reads the set in `folder`. Never fails: what is wrong goes into Error.
BoardSet ReadBoardSet(const std::filesystem::path& folder);

// Every set under `boardsFolder` (boards/), by name; damaged ones too,
// each with its Error. Nothing there, or no folder at all: none.
std::vector<BoardSet> ListBoardSets(const std::filesystem::path& boardsFolder);

// The shipped set as a BoardSet named "" (its files under データ/ of the
// program folder), for a copy or an export.
BoardSet ReadShippedSet(const std::filesystem::path& programDir);

// Makes the set `name` under `boardsFolder` holding `texts`, as a whole:
// everything is written into a fresh hidden folder beside it, which is
// then renamed into place, so a set is either there complete or not at
// all. Refuses a name taken already. False with one line.
bool CreateBoardSet(const std::filesystem::path& boardsFolder, const std::string& name, const std::string& author,
                    const std::array<std::string, SetSeries>& texts, std::string& error);

// Writes the stage files of the set in `folder`, each through a temporary
// file renamed over it. False with one line; what was there stays.
bool SaveBoardSetFiles(const std::filesystem::path& folder, const std::array<std::string, SetSeries>& texts,
                       std::string& error);

// The first of `name`, `name-2`, `name-3`, ... that no set under
// `boardsFolder` has.
std::string FreshSetName(const std::filesystem::path& boardsFolder, const std::string& name);

// The folder that holds user_data (the best scores, stages reached and
// tables) for the games played with a set: `shippedSave` for the shipped
// set (an empty name), the set's own folder for any other.
std::filesystem::path SaveFolderForSet(const std::filesystem::path& shippedSave,
                                       const std::filesystem::path& boardsFolder, const std::string& setName);

// The set a recording names, found among the player's sets: by its name
// with the same digest, else any set with that digest (a renamed folder).
// Null with one line saying what is missing.
const BoardSet* FindRecordedSet(const std::vector<BoardSet>& sets, const RecordedSet& recorded,
                                const std::filesystem::path& boardsFolder, std::string& error);

}  // namespace pomute

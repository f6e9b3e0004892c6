// The score tables on disk: a folder of their own in user_data, beside the
// best-score files (which stay as the rules keep them), holding one small
// table file a mode ("stages.txt") and one recording a game ("stages-
// 20270101T034512Z-1.txt"). Every file is written whole through a
// temporary file, under the same lock on the folder as the best scores,
// so two games sharing it each merge into what the other saved.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "tables/score_table.h"

namespace pomute {

// user_data/score_tables under the folder holding user_data.
std::filesystem::path TablesFolder(const std::filesystem::path& saveDir);
std::filesystem::path TableFilePath(const std::filesystem::path& saveDir, int16_t mode);

struct TableRead {
  enum class Found {
    Missing,     // no table yet: an empty one
    Table,       // read
    Bad,         // there but no table (a broken line, too large): an empty one, kept as .bad at the next save
    Unreadable,  // there and cannot be read (a folder, no permission): never replaced
  };
  Found What = Found::Missing;
  std::string Why;  // for Bad and Unreadable, without the path
  ScoreTable Table;
};

TableRead ReadTable(const std::filesystem::path& saveDir, int16_t mode);

// The recordings are capped as scripts are.
std::optional<std::string> ReadRecording(const std::filesystem::path& saveDir, const TableEntry& entry,
                                         std::string& why);

// Saves a game into its mode's table when it has a place there, with its
// recording (none when `recording` is empty) as a file of its own: the
// table is read again under the lock, so a game another window saved
// meanwhile stays. A table file that is no table is first kept as
// NAME.bad (replacing an older one), with one line said, and a new table
// started; one that cannot be read is never replaced. The recordings of
// games that fall off the table go with them. Returns the place (0 the
// top), or nothing when the game has none or could not be saved (then
// `error` says why in one line).
std::optional<size_t> SaveEntry(const std::filesystem::path& saveDir, TableEntry entry, int16_t mode,
                                const std::string& recording, std::string& error);

}  // namespace pomute

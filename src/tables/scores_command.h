// The score tables from the command line: printed on the terminal
// (--scores), one entry found to be played (--replay-entry).
#pragma once

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "boardsets/set_boards.h"
#include "tables/score_table.h"

namespace pomute {

// Prints the table of the mode named `word` (every table when empty) to
// `out`, each entry with its place, score, name, local time and how it
// ended, and whether its recording still replays to it. 0, or 2 for an
// unknown mode (said on stderr). `own`: the player's board sets, which
// the recordings may have played on.
int PrintScores(const std::filesystem::path& programDir, const std::filesystem::path& saveDir,
                const std::string& word, std::FILE* out, const std::vector<PlayedSet>& own = {});

// How an entry's score reads: points, blocks, the side-scroller's time to
// the goal ("41.22 s") or its distance ("3120 px").
std::string ScoreWords(int16_t mode, const TableEntry& entry);

struct FoundEntry {
  int16_t Mode = 0;
  TableEntry Entry;
  std::filesystem::path Recording;
};

// Entry `place` (from 1) of the table of the mode named `word`, or nothing
// with `error` said.
std::optional<FoundEntry> FindEntry(const std::filesystem::path& saveDir, const std::string& word, int place,
                                    std::string& error);

}  // namespace pomute

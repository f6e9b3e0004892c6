// All the score tables and their recordings as one file, to carry them to
// another machine: --export-scores writes it, --import-scores merges one in
// (each game replayed first; one that does not replay to its score is
// refused). The file is text: a first line, then one part after another,
// each a line "table MODE BYTES" or "recording NAME BYTES" followed by
// that many bytes (a table file's, a recording's) and a line end:
//   pomute score tables 1
//   table count 143
//   # pomute score table: count ...
//   recording count-20270101T120000Z-1.txt 5210
//   # pomute 0.1.0 recording; ...
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "boardsets/set_boards.h"
#include "tables/score_table.h"

namespace pomute {

// The most a file of them may hold.
constexpr size_t MaxScoreBundleBytes = 256u << 20;

struct ScoreBundle {
  std::vector<ScoreTable> Tables;
  std::map<std::string, std::string> Recordings;  // by file name
};

std::string ScoreBundleText(const ScoreBundle& bundle);
bool ParseScoreBundle(const std::string& text, ScoreBundle& bundle, std::string& why);

// The player's tables (those that can be read) and their recordings.
ScoreBundle GatherScores(const std::filesystem::path& saveDir);

struct ImportCount {
  int Entered = 0;
  int Refused = 0;  // did not replay to its score, or had no recording
  int Passed = 0;   // already in the table, or without a place in it
  // Each game refused and why, as said on stderr.
  std::vector<std::string> Refusals;
};

// Merges the bundle's games into the player's tables, each replayed with
// the data under `programDir` first; every game refused is said in one
// line on stderr. `own`: the player's board sets, which the recordings
// may have played on.
ImportCount ImportScores(const std::filesystem::path& programDir, const std::filesystem::path& saveDir,
                         const ScoreBundle& bundle, const std::vector<PlayedSet>& own = {});

// The command line's --export-scores FILE and --import-scores FILE: the
// exit status, with what happened said in a line or two.
int ExportScoresCommand(const std::filesystem::path& saveDir, const std::filesystem::path& file);
int ImportScoresCommand(const std::filesystem::path& programDir, const std::filesystem::path& saveDir,
                        const std::filesystem::path& file, const std::vector<PlayedSet>& own = {});

}  // namespace pomute

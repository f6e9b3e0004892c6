/*
 * Carries score tables and their recordings between save folders as one file. Exporting gathers
 * the tables that have entries with the recordings that can be read, and writes them as parts
 * behind a fixed first line. Importing parses the whole file before touching the save folder, then
 * takes the games one by one: a game is saved only if it is not there yet, would get a place and
 * its recording replays to it.
 */
#include "tables/score_bundle.h"

#include <charconv>
#include <cstdio>

#include "shell/atomic_file.h"
#include "shell/data_file.h"
#include "tables/entry_replay.h"
#include "tables/table_files.h"

namespace pomute {

namespace {

constexpr char kFirstLine[] = "pomute score tables 1\n";

void AddPart(std::string& text, const std::string& kind, const std::string& name, const std::string& bytes) {
  text += kind + " " + name + " " + std::to_string(bytes.size()) + "\n" + bytes + "\n";
}

// The recording's name is not compared, so a game is known again even if its recording is called
// something else.
bool SameGame(const TableEntry& a, const TableEntry& b) {
  return a.Score == b.Score && a.Name == b.Name && a.When == b.When && a.End == b.End && a.Stage == b.Stage &&
         a.Seed == b.Seed && a.Frames == b.Frames && a.Speed == b.Speed;
}

}  // namespace

std::string ScoreBundleText(const ScoreBundle& bundle) {
  std::string text = kFirstLine;
  for (const ScoreTable& table : bundle.Tables) {
    const auto mode = TableModeOf(table.Mode);
    if (!mode) continue;
    AddPart(text, "table", mode->Word, TableText(table));
  }
  for (const auto& [name, bytes] : bundle.Recordings) AddPart(text, "recording", name, bytes);
  return text;
}

// Reads into a bundle of its own and hands it over only at the end, so a failure leaves the
// caller's as it was. The texts in why begin with a verb because the command prints them after the
// file's name.
bool ParseScoreBundle(const std::string& text, ScoreBundle& bundle, std::string& why) {
  ScoreBundle read;
  if (text.compare(0, sizeof kFirstLine - 1, kFirstLine) != 0) {
    why = "is not a file of score tables (it does not start with \"pomute score tables 1\")";
    return false;
  }
  size_t at = sizeof kFirstLine - 1;
  while (at < text.size()) {
    const size_t end = text.find('\n', at);
    if (end == std::string::npos) {
      why = "ends in the middle of a part's line";
      return false;
    }
    const std::string line = text.substr(at, end - at);
    // The kind ends at the first space and the count starts after the last, so a name may itself
    // hold spaces.
    const size_t first = line.find(' '), last = line.rfind(' ');
    size_t bytes = 0;
    const char* digits = line.data() + (last == std::string::npos ? 0 : last + 1);
    const auto [ptr, ec] = std::from_chars(digits, line.data() + line.size(), bytes);
    // The order of the tests matters: bytes is held against what is left before it is subtracted,
    // since an unsigned difference would wrap round. With 100 characters and the line's end at 20,
    // 79 are left, so a part may have at most 78 bytes and its closing newline.
    if (first == std::string::npos || first == last || ec != std::errc() || ptr != line.data() + line.size() ||
        bytes > text.size() - end - 1 || text.size() - end - 1 - bytes < 1 || text[end + 1 + bytes] != '\n') {
      why = "has a part that cannot be read: '" + line.substr(0, 60) + "'";
      return false;
    }
    const std::string kind = line.substr(0, first), name = line.substr(first + 1, last - first - 1);
    const std::string part = text.substr(end + 1, bytes);
    if (kind == "table") {
      const auto mode = TableModeNamed(name);
      ScoreTable table;
      std::string problem;
      if (!mode || !ParseTable(part, mode->Mode, table, problem)) {
        // For an unknown mode ParseTable is not called, so problem stays empty and only the name
        // is told.
        why = "holds a table that cannot be read: " + name + (problem.empty() ? "" : ": " + problem);
        return false;
      }
      read.Tables.push_back(std::move(table));
    } else if (kind == "recording") {
      // A second recording of the same name replaces the first.
      read.Recordings[name] = part;
    } else {
      why = "has a part of an unknown kind: '" + kind.substr(0, 30) + "'";
      return false;
    }
    at = end + 1 + bytes + 1;
  }
  bundle = std::move(read);
  return true;
}

// A table that cannot be read or has no entries is passed over. An entry whose recording cannot be
// read stays in its table without one, and an import that gets as far as checking it refuses it as
// Missing.
ScoreBundle GatherScores(const std::filesystem::path& saveDir) {
  ScoreBundle bundle;
  for (const TableMode& mode : TableModes()) {
    const TableRead read = ReadTable(saveDir, mode.Mode);
    if (read.What != TableRead::Found::Table || read.Table.Entries.empty()) continue;
    for (const TableEntry& e : read.Table.Entries) {
      std::string why;
      if (const auto recording = ReadRecording(saveDir, e, why)) bundle.Recordings[e.Recording] = *recording;
    }
    bundle.Tables.push_back(read.Table);
  }
  return bundle;
}

// The bundle's tables must be of modes TableModeOf knows, as mode is used without a test.
ImportCount ImportScores(const std::filesystem::path& programDir, const std::filesystem::path& saveDir,
                         const ScoreBundle& bundle, const std::vector<PlayedSet>& own) {
  ImportCount count;
  for (const ScoreTable& table : bundle.Tables) {
    const auto mode = TableModeOf(table.Mode);
    for (const TableEntry& e : table.Entries) {
      const std::string game = std::string(mode->Word) + " " + std::to_string(e.Score) + " by " + e.Name + " (" + e.When + ")";
      // Read again for each entry, because a game saved a moment ago changes the places left and
      // may be the same as this one.
      const TableRead now = ReadTable(saveDir, table.Mode);
      bool there = false;
      for (const TableEntry& held : now.Table.Entries) there = there || SameGame(held, e);
      // Settled before CheckEntry, which has to replay the whole recording to answer.
      if (there || !PlaceIn(now.Table, e)) {
        ++count.Passed;
        continue;
      }
      const auto found = bundle.Recordings.find(e.Recording);
      std::optional<std::string> recording;
      // Left empty when the entry names no recording or the bundle lacks it, which CheckEntry
      // answers with Missing.
      if (!e.Recording.empty() && found != bundle.Recordings.end()) recording = found->second;
      std::string why;
      const Reproduces check = CheckEntry(programDir, saveDir, table.Mode, e, recording, why, own);
      if (check != Reproduces::Yes) {
        count.Refusals.push_back(game + " is refused: " +
                                 (check == Reproduces::Missing ? "the file holds no recording of it"
                                                               : "its recording does not replay to it: " + why));
        std::fprintf(stderr, "pomute: --import-scores: %s\n", count.Refusals.back().c_str());
        ++count.Refused;
        continue;
      }
      std::string error;
      // The recording is there to dereference, since CheckEntry says Yes only when given one.
      if (SaveEntry(saveDir, e, table.Mode, *recording, error)) {
        ++count.Entered;
      } else {
        if (!error.empty()) std::fprintf(stderr, "pomute: --import-scores: %s\n", error.c_str());
        ++count.Passed;
      }
    }
  }
  return count;
}

// With no games to gather it still writes the first line alone, which ParseScoreBundle reads as an
// empty bundle.
int ExportScoresCommand(const std::filesystem::path& saveDir, const std::filesystem::path& file) {
  const ScoreBundle bundle = GatherScores(saveDir);
  std::string error;
  if (!ReplaceFileAtomically(file, ScoreBundleText(bundle), error)) {
    std::fprintf(stderr, "pomute: --export-scores: %s\n", error.c_str());
    return 1;
  }
  size_t games = 0;
  for (const ScoreTable& t : bundle.Tables) games += t.Entries.size();
  std::printf("pomute: %zu games of %zu tables, with %zu recordings, are written to %s\n", games, bundle.Tables.size(),
              bundle.Recordings.size(), file.c_str());
  return 0;
}

// One refused game is enough for a result of 1, though the games entered beside it stay in their
// tables.
int ImportScoresCommand(const std::filesystem::path& programDir, const std::filesystem::path& saveDir,
                        const std::filesystem::path& file, const std::vector<PlayedSet>& own) {
  std::string text;
  std::string why;
  if (!ReadDataFile(file, DataFileRules{MaxScoreBundleBytes}, text, why)) {
    std::fprintf(stderr, "pomute: --import-scores: %s: %s\n", file.c_str(), why.c_str());
    return 1;
  }
  ScoreBundle bundle;
  if (!ParseScoreBundle(text, bundle, why)) {
    std::fprintf(stderr, "pomute: --import-scores: %s %s\n", file.c_str(), why.c_str());
    return 1;
  }
  const ImportCount count = ImportScores(programDir, saveDir, bundle, own);
  std::printf("pomute: %d games entered, %d refused, %d already there or without a place\n", count.Entered,
              count.Refused, count.Passed);
  return count.Refused > 0 ? 1 : 0;
}

}  // namespace pomute

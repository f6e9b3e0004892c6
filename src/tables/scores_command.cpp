/*
 * Prints the score tables and finds one entry in them. PrintScores checks the word, then walks
 * TableModes and hands each chosen mode to PrintTable, which reads the table from disk and has
 * ReplayWords test each game's recording, so a listing costs one check for each game shown.
 * FindEntry reads a table the same way but returns a single entry and does not test its recording.
 */
#include "tables/scores_command.h"

#include "tables/entry_replay.h"
#include "tables/table_files.h"

namespace pomute {

std::string ScoreWords(int16_t mode, const TableEntry& entry) {
  if (mode == ModeScroller) {
    if (entry.End != Ending::Goal) return std::to_string(entry.Score) + " px";
    // Frames of 17 ms, as hundredths of a second.
    const int64_t hundredths = (entry.Score * 17 + 5) / 10;
    // Worked through: 2425 frames are 41225 ms, the 5 added rounds them to 4123 hundredths, and
    // that prints as "41.23 s". A remainder below 10 needs its zero, or 41.05 would read as 41.5.
    const std::string cents = std::to_string(hundredths % 100);
    return std::to_string(hundredths / 100) + "." + (cents.size() < 2 ? "0" : "") + cents + " s";
  }
  return std::to_string(entry.Score) + (mode == ModeBlockCount ? " blocks" : "");
}

namespace {

// Text longer than the width is not cut, so it pushes the later columns along.
std::string Padded(std::string text, size_t width) {
  if (text.size() < width) text += std::string(width - text.size(), ' ');
  return text;
}

std::string ReplayWords(const std::filesystem::path& programDir, const std::filesystem::path& saveDir, int16_t mode,
                        const TableEntry& entry, const std::vector<PlayedSet>& own) {
  std::string why;
  const auto recording = ReadRecording(saveDir, entry, why);
  // `recording` may hold nothing, with the reason in `why`; CheckEntry gets both, and `why` ends
  // up in the words printed.
  switch (CheckEntry(programDir, saveDir, mode, entry, recording, why, own)) {
    case Reproduces::Yes: return "replays";
    case Reproduces::Missing: return "recording missing (" + why + ")";
    case Reproduces::Differs: return "recording does not replay to it (" + why + ")";
  }
  return "";
}

void PrintTable(const std::filesystem::path& programDir, const std::filesystem::path& saveDir, const TableMode& mode,
                std::FILE* out, const std::vector<PlayedSet>& own) {
  const TableRead read = ReadTable(saveDir, mode.Mode);
  std::fprintf(out, "%s (%s):\n", mode.Name, mode.Word);
  // A missing table is not caught here: it comes back empty and prints as "no games yet".
  if (read.What == TableRead::Found::Bad || read.What == TableRead::Found::Unreadable) {
    std::fprintf(out, "  %s: %s\n", TableFilePath(saveDir, mode.Mode).c_str(), read.Why.c_str());
    return;
  }
  if (read.Table.Entries.empty()) {
    std::fprintf(out, "  no games yet\n");
    return;
  }
  int place = 0;
  for (const TableEntry& e : read.Table.Entries) {
    ++place;
    std::string line = "  " + Padded(std::to_string(place) + ".", 4) + Padded(ScoreWords(mode.Mode, e), 13) +
                       Padded(e.Name, MaxNameLength + 2) + Padded(LocalTimeText(e.When), 18) +
                       Padded(EndingWords(e), 10);
    if (e.Speed != 100) line += Padded(std::to_string(e.Speed) + " %", 7);
    line += ReplayWords(programDir, saveDir, mode.Mode, e, own);
    std::fprintf(out, "%s\n", line.c_str());
  }
}

}  // namespace

int PrintScores(const std::filesystem::path& programDir, const std::filesystem::path& saveDir,
                const std::string& word, std::FILE* out, const std::vector<PlayedSet>& own) {
  // The word is tested before anything goes to `out`, so an unknown mode prints no part of a
  // listing.
  if (!word.empty() && !TableModeNamed(word)) {
    std::string modes;
    for (const TableMode& m : TableModes()) modes += std::string(modes.empty() ? "" : ", ") + m.Word;
    std::fprintf(stderr, "pomute: --scores: no table for '%s'; the tables are %s\n", word.c_str(), modes.c_str());
    return 2;
  }
  bool first = true;
  for (const TableMode& m : TableModes()) {
    if (!word.empty() && word != m.Word) continue;
    if (!first) std::fprintf(out, "\n");
    first = false;
    PrintTable(programDir, saveDir, m, out, own);
  }
  return 0;
}

std::optional<FoundEntry> FindEntry(const std::filesystem::path& saveDir, const std::string& word, int place,
                                    std::string& error) {
  const auto mode = TableModeNamed(word);
  if (!mode) {
    error = "no table for '" + word + "'";
    return std::nullopt;
  }
  const TableRead read = ReadTable(saveDir, mode->Mode);
  if (read.What == TableRead::Found::Bad || read.What == TableRead::Found::Unreadable) {
    error = TableFilePath(saveDir, mode->Mode).string() + ": " + read.Why;
    return std::nullopt;
  }
  // A missing table holds 0 games, so every place is refused here.
  if (place < 1 || static_cast<size_t>(place) > read.Table.Entries.size()) {
    error = "the " + std::string(mode->Name) + " table holds " + std::to_string(read.Table.Entries.size()) +
            " games, no number " + std::to_string(place);
    return std::nullopt;
  }
  FoundEntry found;
  found.Mode = mode->Mode;
  found.Entry = read.Table.Entries[static_cast<size_t>(place - 1)];
  // With no recording the path stays empty; joining an empty name would give the folder itself.
  if (!found.Entry.Recording.empty()) found.Recording = TablesFolder(saveDir) / found.Entry.Recording;
  return found;
}

}  // namespace pomute

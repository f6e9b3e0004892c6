// The score tables: for each mode that keeps a best, and for the
// side-scroller, the ten best games with who played them, when, how they
// ended and the recording that replays them. This file holds a table as
// data and as the text of its file; table_files.h keeps them on disk.
//
// A table file is one line a game, best first, its fields parted by tabs:
//   score  name  when (UTC)  how it ended  speed  seed  frames  recording
//   1200	TARO	2027-01-01T03:45:12Z	over 5	100	4711	8031	stages-20270101T034512Z-1.txt
// How it ended: "over N" (the last life lost at stage N), "quit N" (left
// for the title at stage N), "cleared" (the last stage cleared); in the
// block-count mode "over" or "quit"; in the side-scroller "goal" (the
// score is then the frames it took), "out" or "quit" (the score is the
// distance walked). Lines starting with '#' are comments.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pomute {

// The most entries a table holds.
constexpr size_t TableSize = 10;
// The longest name, in characters (ASCII).
constexpr size_t MaxNameLength = 10;
// A table file is far smaller; anything larger is not one.
constexpr size_t MaxTableFileBytes = 16384;
// The name a game takes when nobody gave one.
constexpr char DefaultPlayerName[] = "PLAYER";

struct TableMode {
  int16_t Mode;
  const char* Word;  // on the command line and in file names
  const char* Name;  // as the terminal says it
};

// The modes with a table, in the order the title lists them.
const std::vector<TableMode>& TableModes();
std::optional<TableMode> TableModeOf(int16_t mode);
std::optional<TableMode> TableModeNamed(const std::string& word);

// How a game ended, as its entry keeps it.
enum class Ending : uint8_t { Over, Quit, Cleared, Goal, Out };

struct TableEntry {
  // The score, the block count, the side-scroller's distance walked, or,
  // for its goal, the frames the walk took (fewer is better).
  int64_t Score = 0;
  std::string Name;
  std::string When;  // UTC, as 2027-01-01T03:45:12Z
  Ending End = Ending::Over;
  int16_t Stage = 0;  // the stage the game ended at (from 1), for the stage modes
  int Speed = 100;    // the game's speed in per cent
  uint32_t Seed = 0;
  int64_t Frames = 0;     // the frames of its recording
  std::string Recording;  // the recording's file name beside the table; empty: none

  bool operator==(const TableEntry&) const = default;
};

struct ScoreTable {
  int16_t Mode = 0;
  std::vector<TableEntry> Entries;  // best first, at most TableSize

  bool operator==(const ScoreTable&) const = default;
};

// Whether `a` is a better game than `b` of the mode (a tie is not).
bool Better(int16_t mode, const TableEntry& a, const TableEntry& b);

// Whether a game may stand in a table at all: one that scored nothing
// (walked nowhere) does not.
bool Counts(int16_t mode, const TableEntry& entry);

// Where `entry` would stand in the table (0 the top), after the games as
// good as it; nothing when it would not be among the ten or does not count.
std::optional<size_t> PlaceIn(const ScoreTable& table, const TableEntry& entry);

// Puts the entry in its place; what falls off the end is returned.
// Nothing changes (and nothing is returned) when it has no place.
std::optional<size_t> Enter(ScoreTable& table, const TableEntry& entry, std::vector<TableEntry>& pushedOut);

// A name as a table keeps it: only its table name characters (ASCII
// letters, digits, space, '-' and '_': see name_rules.h), spaces at either
// end gone, at most MaxNameLength characters; nothing left gives the
// default name. Such a name is one the online board takes.
std::string CleanName(const std::string& name);
// Whether a table file's name reads: printable ASCII without spaces at
// either end, at most MaxNameLength characters. Tables written before the
// names followed the board's rule hold names with other signs ("A.B!"),
// which are read and shown as they are.
bool ReadableName(const std::string& name);

// The file's bytes, and back. A file with a line that is not an entry (or
// more than TableSize of them) is not a table: false with `why` naming
// the line.
std::string TableText(const ScoreTable& table);
bool ParseTable(const std::string& text, int16_t mode, ScoreTable& table, std::string& why);

// The words for how an entry ended, as its file writes them ("over 5").
std::string EndingWords(const TableEntry& entry);

// UTC seconds since 1970 as an entry's time, and the local time it shows
// ("2027-01-01 04:45"); the text itself when it is no such time.
std::string UtcText(int64_t seconds);
std::string LocalTimeText(const std::string& when);

}  // namespace pomute

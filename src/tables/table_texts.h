// What the score tables' screens say, in Japanese and in English, the keys
// marked as the overlay's texts mark them ("{button1}"). Every
// character here has a glyph in the overlay's font (tools/make_font.py
// reads this file too).
#pragma once

#include <cstdint>
#include <string>

#include "overlay/language.h"
#include "tables/score_table.h"

namespace pomute {

enum class TableWords {
  EntryHeading,    // a game that entered: '#' stands for its place
  EntryPrompt,     // asking for the name
  EntryKeys,       // the keys of the arcade-style entry
  EntryTyping,     // and typing
  TablesHeading,   // over a table
  TablesKeys,      // the table's keys
  NoGames,         // an empty table
  NoRecording,     // an entry whose recording is missing
  Differs,         // an entry whose recording plays another game
  Whose,           // over a game watched: '#' stands for the name
  WatchKeys,       // the keys while watching
  SpeedPaused,     // the watched game paused
  Stage,           // how a game ended: '#' the stage
  Cleared,
  GameOverEnd,
  LeftEnd,
  GoalEnd,
  OutEnd,
  Blocks,          // after a block count: '#' the count
  Seconds,         // the side-scroller's time: '#' the seconds
  Pixels,          // its distance: '#' the pixels
  BoardsOf,        // under the heading, the board set whose tables they are: '#' its name
  Count_,
};

const char* SayTable(TableWords words, Language language);
// The text with its '#' replaced by `number`.
std::string SayWith(TableWords words, Language language, const std::string& number);

// An entry's score and how it ended, in the language.
std::string EntryScoreText(int16_t mode, const TableEntry& entry, Language language);
std::string EntryEndingText(const TableEntry& entry, Language language);

}  // namespace pomute

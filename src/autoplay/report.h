// What the bot tells: one row per board on standard output, the same as a
// Markdown table for a person, and as comma-separated values for a chart.
#pragma once

#include <string>
#include <vector>

#include "autoplay/session.h"

namespace pomute::autoplay {

// The rows as aligned columns, with a header line.
std::string RowTable(const std::vector<BoardRow>& rows);

// One line per whole game: how it ended, its frames and how long the bot
// took to play it.
std::string GameLine(const GameResult& game);

// A Markdown report: a table per mode of the boards played, each board's
// plays over the seeds taken together; `command` says how it was made.
std::string MarkdownReport(const std::vector<GameResult>& results, const std::string& command);

// mode,board,seed,cleared,frames,lost,score,bonus, one line per play
std::string CsvRows(const std::vector<GameResult>& results);

}  // namespace pomute::autoplay

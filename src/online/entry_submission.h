// A score table's entry sent to the online score board: its recording is
// the run's tape up to the entry's game end, and its game is the last that
// ends in it, whose number in the run the board is told, found by playing
// the recording again as the tables watch it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "online/submission_queue.h"
#include "tables/score_table.h"

namespace pomute {

// The entry of `mode`'s table as the board takes it, under the entry's
// own name; nothing, with `why` in one line, when it cannot go: it has no
// recording, its name is one an older table kept with signs the board
// does not take, a board set of the player's own was played in its run,
// or the recording no longer plays the entry's game.
std::optional<Submission> EntrySubmission(const std::filesystem::path& programDir,
                                          const std::filesystem::path& saveDir, int16_t mode, const TableEntry& entry,
                                          const std::optional<std::string>& recording, std::string& why);

}  // namespace pomute

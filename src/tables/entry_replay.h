// Replaying a table entry's recording headless, exactly as `pomute
// --headless --seed S --input FILE` plays it, to see whether it still
// makes the game its entry says (the data may have changed since).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "tables/game_watch.h"
#include "tables/score_table.h"

namespace pomute {

// The last game of a table's mode that ended in the replay of the script
// `text` with `seed`, or nothing with `why` said (the script cannot be
// read, the game could not start, no such game ended). Nothing is written:
// no best score, stage reached or table entry.
std::optional<FinishedGame> ReplayRecording(const std::filesystem::path& programDir,
                                            const std::filesystem::path& saveDir, const std::string& text,
                                            uint32_t seed, std::string& why);

enum class Reproduces {
  Yes,
  Missing,  // no recording, or it cannot be read
  Differs,  // it plays another game (or none)
};

// Whether the entry of `mode`'s table is what `recording` replays to:
// the same mode, ending, score and stage, on its last frame.
Reproduces CheckEntry(const std::filesystem::path& programDir, const std::filesystem::path& saveDir, int16_t mode,
                      const TableEntry& entry, const std::optional<std::string>& recording, std::string& why);

}  // namespace pomute

// Replaying a table entry's recording headless, exactly as `pomute
// --headless --seed S --input FILE` plays it, to see whether it still
// makes the game its entry says (the data may have changed since). A
// recording played on a player's board set (named in its head, or chosen
// on its title by a note) replays on that set, found among the player's.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "boardsets/set_boards.h"
#include "platform/headless_platform.h"
#include "run/run.h"
#include "tables/game_watch.h"
#include "tables/score_table.h"

namespace pomute {

// A recording being replayed: the headless host playing its keys and the
// run it plays them into, on the sets and stages its head and notes name.
// Nothing is written: no best score, stage reached or table entry.
struct RecordingReplay {
  explicit RecordingReplay(InputScript script) : Host(std::move(script)), TheRun(Host) {}
  HeadlessPlatform Host;
  Run TheRun;
  int64_t Frames = 0;  // the recording's length
};

// Starts the replay of the script `text` with `seed`, the player's own
// sets `own` (the shipped one is always there) to choose from, speaking
// `language`. Nothing, with `why` said, when the script cannot be read,
// its set is not among `own` or the game could not start.
std::unique_ptr<RecordingReplay> StartReplay(const std::filesystem::path& programDir,
                                             const std::filesystem::path& saveDir, const std::string& text,
                                             uint32_t seed, const std::vector<PlayedSet>& own, Language language,
                                             std::string& why);

// The last game of a table's mode that ended in the replay of the script
// `text` with `seed`, or nothing with `why` said (the script cannot be
// read, the game could not start, no such game ended).
std::optional<FinishedGame> ReplayRecording(const std::filesystem::path& programDir,
                                            const std::filesystem::path& saveDir, const std::string& text,
                                            uint32_t seed, std::string& why,
                                            const std::vector<PlayedSet>& own = {});

enum class Reproduces {
  Yes,
  Missing,  // no recording, or it cannot be read
  Differs,  // it plays another game (or none)
};

// Whether the entry of `mode`'s table is what `recording` replays to:
// the same mode, ending, score and stage, on its last frame.
Reproduces CheckEntry(const std::filesystem::path& programDir, const std::filesystem::path& saveDir, int16_t mode,
                      const TableEntry& entry, const std::optional<std::string>& recording, std::string& why,
                      const std::vector<PlayedSet>& own = {});

}  // namespace pomute

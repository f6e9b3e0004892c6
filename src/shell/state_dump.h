// The game state as JSON, under the names the game uses for it: records as
// nested objects, arrays as arrays, each procedure's counters under its
// owner, plus whether the status panel is shown and how many frames ran.
// What it holds is the lists of fields beside GameState (VisitFields), so
// a field added to the state is dumped, and digested, once it is listed;
// the stored stage sets are left out.
#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "shell/game.h"

namespace pomute {

nlohmann::json DumpState(const Game& game);

// Writes DumpState to a file; sets error on failure.
bool WriteStateDump(const Game& game, const std::filesystem::path& path, std::string& error);

}  // namespace pomute

// The files a run writes when it ends, from the game as it stands then.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "shell/game.h"

namespace pomute {

struct EndFiles {
  std::filesystem::path Screenshot;         // the arcade picture, as PNG
  std::filesystem::path ScreenshotOverlay;  // the picture with the overlay over it
  std::filesystem::path StateDump;          // the whole game state as JSON
};

// Writes each file named (an empty path: none). One line in `errors` for
// each that could not be written; false when any could not.
bool WriteEndFiles(const Game& game, const EndFiles& files, std::vector<std::string>& errors);

}  // namespace pomute

#include "platform/gamepad_mappings.h"

#include <SDL.h>

#include <cstdio>
#include <sstream>
#include <string>

namespace pomute {

int LoadGamepadMappings(const std::vector<std::filesystem::path>& files) {
  int added = 0;
  for (const auto& file : files) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) continue;
    const int count = SDL_GameControllerAddMappingsFromFile(file.c_str());
    if (count < 0) {
      std::fprintf(stderr, "pomute: %s: cannot be read as pad layouts (%s); skipped\n", file.c_str(),
                   SDL_GetError());
      continue;
    }
    added += count;
  }
  if (const char* environment = SDL_getenv("SDL_GAMECONTROLLERCONFIG"); environment != nullptr) {
    std::istringstream lines(environment);
    for (std::string line; std::getline(lines, line);) {
      if (!line.empty() && line[0] != '#') SDL_GameControllerAddMapping(line.c_str());
    }
  }
  return added;
}

}  // namespace pomute

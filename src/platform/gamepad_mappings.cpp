/*
 * Hands pad layouts to SDL from files, then from an environment variable. Each file is read whole
 * under a size bound and given to SDL as a memory stream. A file that fails is passed over, so the
 * ones after it and the environment still get their turn.
 */
#include "platform/gamepad_mappings.h"

#include <SDL.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "shell/data_file.h"

namespace pomute {

int LoadGamepadMappings(const std::vector<std::filesystem::path>& files) {
  int added = 0;
  for (const auto& file : files) {
    std::string text;
    std::string why;
    if (!ReadDataFile(file, DataFileRules{MaxGamepadMappingBytes}, text, why)) {
      const PathKind kind = KindOfPath(file);
      if (kind == PathKind::Missing) continue;
      std::fprintf(stderr, "pomute: %s: %s; skipped\n", file.c_str(), why.c_str());
      continue;
    }
    // The closing 1 has SDL free the memory stream itself, even on failure.
    const int count =
        SDL_GameControllerAddMappingsFromRW(SDL_RWFromConstMem(text.data(), static_cast<int>(text.size())), 1);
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

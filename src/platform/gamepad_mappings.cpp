#include "platform/gamepad_mappings.h"

#include <SDL.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "shell/data_file.h"

namespace pomute {

namespace {

// Whether a layout line is for `platform` ("Linux"): SDL takes only those,
// by their "platform:NAME," field, case aside.
bool ForPlatform(const std::string& line, const std::string& platform) {
  static constexpr char kField[] = "platform:";
  const size_t at = line.find(kField);
  if (at == std::string::npos) return false;
  const size_t start = at + sizeof kField - 1;
  const size_t comma = line.find(',', start);
  if (comma == std::string::npos || comma - start != platform.size()) return false;
  return SDL_strncasecmp(line.c_str() + start, platform.c_str(), platform.size()) == 0;
}

}  // namespace

int LoadGamepadMappings(const std::vector<std::filesystem::path>& files) {
  int added = 0;
  size_t kept = 0;  // layouts for this platform handed to SDL, over all files
  const std::string platform = SDL_GetPlatform();
  for (const auto& file : files) {
    std::string text;
    std::string why;
    if (!ReadDataFile(file, DataFileRules{MaxGamepadMappingBytes}, text, why)) {
      const PathKind kind = KindOfPath(file);
      if (kind == PathKind::Missing) continue;
      std::fprintf(stderr, "pomute: %s: %s; skipped\n", file.c_str(), why.c_str());
      continue;
    }
    // SDL's own reader takes each new layout in a time that grows with the
    // layouts it holds: only this platform's lines go to it, and no more
    // than MaxGamepadMappings of them, so that no file holds the start up.
    std::string mine;
    bool capped = false;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
      if (!ForPlatform(line, platform)) continue;
      if (kept == MaxGamepadMappings) {
        capped = true;
        break;
      }
      ++kept;
      mine += line;
      mine += '\n';
    }
    if (capped)
      std::fprintf(stderr, "pomute: %s: more than %zu pad layouts for %s in all; the rest are skipped\n",
                   file.c_str(), MaxGamepadMappings, platform.c_str());
    if (mine.empty()) continue;
    const int count =
        SDL_GameControllerAddMappingsFromRW(SDL_RWFromConstMem(mine.data(), static_cast<int>(mine.size())), 1);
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

/*
 * Keeps the one table of playable modes and answers from it, both for looking up a name given on
 * the command line and for listing the names in usage and error texts. A row added here reaches
 * both.
 */
#include "autoplay/mode_table.h"

#include "shell/game_state.h"

namespace pomute::autoplay {

namespace {

constexpr PlayedMode kModes[] = {
    {"scroller", "side-scroller", ModeScroller, -2, 0},
    {"extra", "extra stages", ModeExtra, -1, 9},
    {"stages", "normal stages", ModeStages, 0, 21},
    {"count", "block count", ModeBlockCount, 1, 0},
    {"uniform", "uniform stages", ModeHidden, 3, 21},
    {"baseball", "baseball", ModeBaseball, 4, 0},
    {"hybrid", "hybrid stages", ModeHybrid, 5, 11},
};

}  // namespace

// The match is exact, case included, so an empty name finds nothing.
std::optional<PlayedMode> FindMode(const std::string& name) {
  for (const auto& m : kModes) {
    if (name == m.Name) return m;
  }
  return std::nullopt;
}

std::string ModeNames(const char* sep) {
  std::string names;
  for (const auto& m : kModes) {
    if (!names.empty()) names += sep;
    names += m.Name;
  }
  return names;
}

}  // namespace pomute::autoplay

// A line of one of the player's own files (the settings) that the game
// could not use and skipped, every other line still counting: said on the
// terminal, and for a few seconds on the overlay.
#pragma once

#include <string>

namespace pomute {

struct SkippedLine {
  int Line = 0;      // from 1
  std::string What;  // what is wrong with it: "[display] fit takes yes or no, not 'perhaps'"

  bool operator==(const SkippedLine&) const = default;
};

}  // namespace pomute

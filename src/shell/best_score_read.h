// What was found in a best score file, kept beside the game state (which
// holds only the 16-bit best the panels show) until the game's end.
#pragma once

#include <cstdint>
#include <string>

namespace pomute {

// What the title found in a mode's best file when the mode was chosen. The
// panels show the 16-bit best the rules keep; a save compares with the
// whole value, which may pass 32,767 in the block-count mode.
struct BestScoreRead {
  enum class Found {
    Nothing,     // no file: any score beats it
    Number,      // Value is the file's first number
    Malformed,   // a plain file holding no number, or over the size limit
    Unreadable,  // something there that cannot be read: never replaced
  };
  Found What = Found::Nothing;
  int64_t Value = 0;  // the whole number when What is Number, else 0
  std::string Why;    // for Malformed and Unreadable: what is wrong
  int16_t Mode = -1;  // the mode it was read for
};

}  // namespace pomute

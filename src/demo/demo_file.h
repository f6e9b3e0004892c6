// The shipped demos: recordings of real games (made by the autoplay bot)
// in the `--input` format, in the data folder's "デモ" folder, played in
// the order of their file names. A demo's leading comment holds its seed
// and what replaying it must give, so that each demo doubles as a check
// that the rules and the boards still play every game the same:
//   # demo seed S
//   # demo frames F                     frames the demo lasts
//   # demo digest HHHHHHHHHHHHHHHH      the final state, clock left out
//   # demo checks EVERY H H H ...      the state every EVERY frames (short
//                                       digests; the line may repeat)
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/input_script.h"
#include "shell/game.h"

namespace pomute {

// What a replay of a demo gives: the frames it ran, the digest of the
// final state and the short digests of the state after frames EVERY,
// 2 EVERY, ...
struct DemoStamp {
  int64_t Frames = 0;
  uint64_t Digest = 0;
  int CheckEvery = 0;
  std::vector<uint32_t> Checks;

  bool operator==(const DemoStamp&) const = default;
};

struct Demo {
  std::filesystem::path Path;
  uint32_t Seed = 0;
  InputScript Script;
  std::optional<DemoStamp> Stamp;  // none in a recording not yet stamped
  std::string Body;                // the script's lines after the leading comment
  std::vector<std::string> About;  // the leading comment's other lines, without "# "
};

// The demo files of the program folder, in playing order (demo 1 first).
std::vector<std::filesystem::path> ListDemos(const std::filesystem::path& programDir);

// Reads a demo. A recording without "# demo seed" may still be read when
// `seed` is given (a fresh recording about to be stamped). On failure
// returns false with one line naming the file and what is wrong.
bool LoadDemo(const std::filesystem::path& path, Demo& demo, std::string& error,
              std::optional<uint32_t> seed = std::nullopt);

// The whole demo file: its other comment lines, the seed and the stamp,
// then the script.
std::string DemoText(const Demo& demo, const DemoStamp& stamp);

// Sets up `game` (fresh, on a machine that answers from the demo's
// script) to play the demo: started with the demo's seed, keeping no
// records. On failure returns false with one line in `error`.
bool StartDemoGame(Game& game, const Demo& demo, std::string& error);

}  // namespace pomute

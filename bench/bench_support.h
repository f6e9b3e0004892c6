// What the benchmarks share: the folder of data they start the game from,
// and a game started up from it.
#pragma once

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "../tests/test_support.h"
#include "shell/frame_loop.h"

namespace pomute::bench {

// The game's own data when it is there, a plain fixture folder otherwise.
inline std::filesystem::path DataFolder(testing::ScratchDir& scratch) {
  const std::filesystem::path real = POMUTE_DATA_DIR;
  if (std::filesystem::exists(real / "ビットマップ" / "タイトル.bmp")) return real;
  testing::MakeDataFolder(scratch.Path());
  return scratch.Path();
}

// A game on `machine` started up from `data` with seed 1, or none (and the
// benchmark marked as skipped) when it cannot start.
inline std::unique_ptr<Game> StartedGame(benchmark::State& state, Platform& machine,
                                         const std::filesystem::path& data) {
  auto game = std::make_unique<Game>(machine, data);
  std::string error;
  if (!StartUp(*game, 1, error)) {
    state.SkipWithError(error.c_str());
    return nullptr;
  }
  return game;
}

}  // namespace pomute::bench

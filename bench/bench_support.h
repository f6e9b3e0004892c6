// What the benchmarks share: the folder of data they start the game from.
#pragma once

#include <filesystem>

#include "../tests/test_support.h"

namespace pomute::bench {

// The game's own data when it is there, a plain fixture folder otherwise.
inline std::filesystem::path DataFolder(testing::ScratchDir& scratch) {
  const std::filesystem::path real = POMUTE_DATA_DIR;
  if (std::filesystem::exists(real / "ビットマップ" / "タイトル.bmp")) return real;
  testing::MakeDataFolder(scratch.Path());
  return scratch.Path();
}

}  // namespace pomute::bench

// The best-score reader on arbitrary bytes, and the round trip of every
// score the game writes.
#include <algorithm>
#include <cstdint>
#include <optional>

#include "fuzz_support.h"
#include "shell/best_score.h"

using namespace pomute;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const int16_t clamped = ParseBestScore(text);
  const auto whole = ParseWholeBestScore(text);
  if (clamped != (whole ? std::clamp<int64_t>(*whole, INT16_MIN, INT16_MAX) : 0))
    fuzz::Fail("the panel's best is not the whole value clamped", std::to_string(clamped));
  if (size >= 2) {
    const auto score = static_cast<int16_t>(data[0] | (data[1] << 8));
    const int16_t back = ParseBestScore(BestScoreText(score));
    if (back != score) fuzz::Fail("a saved score reads back as another", std::to_string(score));
  }
  if (size >= 4) {
    // Any score a game can end with, past 32,767 too, reads back whole.
    const auto score = static_cast<int32_t>(static_cast<uint32_t>(data[0]) | (static_cast<uint32_t>(data[1]) << 8) |
                                            (static_cast<uint32_t>(data[2]) << 16) |
                                            (static_cast<uint32_t>(data[3]) << 24));
    if (ParseWholeBestScore(BestScoreText(score)) != std::optional<int64_t>(score))
      fuzz::Fail("a saved score reads back whole as another", std::to_string(score));
  }
  return 0;
}

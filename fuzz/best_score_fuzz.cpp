// The best-score reader on arbitrary bytes, and the round trip of every
// score the game writes.
#include <cstdint>

#include "fuzz_support.h"
#include "shell/best_score.h"

using namespace pomute;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ParseBestScore(std::string(reinterpret_cast<const char*>(data), size));
  if (size >= 2) {
    const auto score = static_cast<int16_t>(data[0] | (data[1] << 8));
    const int16_t back = ParseBestScore(BestScoreText(score));
    if (back != score) fuzz::Fail("a saved score reads back as another", std::to_string(score));
  }
  return 0;
}

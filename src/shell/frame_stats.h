// Frame pacing as measured while the game runs, for --stats.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pomute {

// When frames started: as the frame limiter's own clock reading, and in ms
// of the platform's fine clock.
struct FrameTimes {
  std::vector<int32_t> Ticks;
  std::vector<double> Starts;
};

// One line: the frame count, min / median / max interval between frame
// starts on the game's clock and in real time, and CPU time as a share of
// wall time.
std::string DescribeFrameTimes(const FrameTimes& times, int64_t frames, double wallSeconds,
                               double cpuSeconds);

}  // namespace pomute

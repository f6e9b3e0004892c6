/*
 * Condenses recorded frame starts into one line of text, running the same interval routine over
 * both clocks with a different subtraction for each.
 */
#include "shell/frame_stats.h"

#include <algorithm>
#include <cstdio>

namespace pomute {

namespace {

struct Spread {
  double Min = 0, Median = 0, Max = 0;
};

// Fewer than two starts leave no gap and give all zeros. The median is the upper middle of the
// sorted gaps, not an average: for 16, 17, 20, 40 the index 4 / 2 = 2 picks 20.
template <typename T, typename Gap>
Spread Intervals(const std::vector<T>& starts, Gap gap) {
  std::vector<double> gaps;
  for (size_t i = 1; i < starts.size(); ++i) gaps.push_back(gap(starts[i], starts[i - 1]));
  if (gaps.empty()) return {};
  std::sort(gaps.begin(), gaps.end());
  return {gaps.front(), gaps[gaps.size() / 2], gaps.back()};
}

}  // namespace

std::string DescribeFrameTimes(const FrameTimes& times, int64_t frames, double wallSeconds,
                               double cpuSeconds) {
  // The game's clock wraps, so its differences are taken modulo 2^32.
  const Spread ticks = Intervals(times.Ticks, [](int32_t later, int32_t earlier) {
    return static_cast<double>(
        static_cast<int32_t>(static_cast<uint32_t>(later) - static_cast<uint32_t>(earlier)));
  });
  const Spread real = Intervals(times.Starts, [](double later, double earlier) { return later - earlier; });
  // A wall time of zero gives 0 instead of a division by zero; 1 s of CPU over 4 s gives 25.
  const double cpu = wallSeconds > 0 ? 100.0 * cpuSeconds / wallSeconds : 0;
  char line[256];
  std::snprintf(line, sizeof line,
                "frames %lld  frame interval ms min %.2f median %.2f max %.2f"
                "  (real time min %.2f median %.2f max %.2f)  cpu %.1f%% of wall",
                static_cast<long long>(frames), ticks.Min, ticks.Median, ticks.Max, real.Min,
                real.Median, real.Max, cpu);
  return line;
}

}  // namespace pomute

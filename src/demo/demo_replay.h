// Replaying a demo headless, as `pomute --headless --demo N` plays it,
// and saying where a replay parts from the demo's stamp.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "demo/demo_file.h"

namespace pomute {

// Plays the whole demo headless from `programDir` and stamps it, with a
// check every `checkEvery` frames. On failure (the data would not load,
// the game stopped) returns false with one line in `error`.
// `watch`, when given, sees the game after every frame.
bool ReplayDemo(const std::filesystem::path& programDir, const Demo& demo, int checkEvery, DemoStamp& stamp,
                std::string& error, const std::function<void(const Game&)>& watch = {});

// Empty when `replayed` is what `stored` says; otherwise one line naming
// the first check (and so the first stretch of frames) that differs.
std::string DescribeDifference(const DemoStamp& stored, const DemoStamp& replayed);

}  // namespace pomute

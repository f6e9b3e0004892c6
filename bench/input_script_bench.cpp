// Reading a 16 MiB input script from its file: a recording of a stick that
// drifts every frame (about 850,000 lines), and the worst shape for the
// reader, a key that changes every frame (about 4 million lines). Its
// peak memory is measured from outside (farm-bench or /usr/bin/time
// farm-bench on `pomute --headless --input FILE --frames 0`).
#include <benchmark/benchmark.h>

#include <fstream>

#include "bench_support.h"
#include "platform/input_script.h"

namespace pomute {
namespace {

constexpr size_t kScriptBytes = 16u << 20;

std::filesystem::path WriteScript(testing::ScratchDir& scratch, bool joystick) {
  const auto path = scratch.Path() / "script.txt";
  std::string text;
  for (int64_t f = 0; text.size() < kScriptBytes - 64; ++f) {
    text += joystick ? "1 JOY " + std::to_string(32767 + f % 9000) + " " + std::to_string(20000 + f * 7 % 9000) +
                           " " + std::to_string(f / 500 % 2) + "\n"
                     : (f % 2 ? "1 Z\n" : "1 X\n");
  }
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

void LoadScript(benchmark::State& state, bool joystick) {
  testing::ScratchDir scratch;
  const auto path = WriteScript(scratch, joystick);
  int64_t frames = 0;
  for (auto _ : state) {
    InputScript script;
    std::string error;
    if (!script.Load(path, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    frames = script.TotalFrames();
    benchmark::DoNotOptimize(frames);
  }
  state.counters["frames"] = static_cast<double>(frames);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(std::filesystem::file_size(path)));
}

void BM_LoadJoystickRecording16MiB(benchmark::State& state) { LoadScript(state, true); }
BENCHMARK(BM_LoadJoystickRecording16MiB)->Unit(benchmark::kMillisecond);

void BM_LoadKeyEveryFrame16MiB(benchmark::State& state) { LoadScript(state, false); }
BENCHMARK(BM_LoadKeyEveryFrame16MiB)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pomute

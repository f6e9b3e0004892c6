// What the overlay costs: a title frame with it beside the game against one
// without, and composing the window's picture with the title's words over
// it against composing it bare (the present path when nothing is shown).
#include <benchmark/benchmark.h>

#include <vector>

#include "bench_support.h"
#include "gfx/compose.h"
#include "overlay/overlay.h"
#include "platform/headless_platform.h"

namespace pomute {
namespace {

BitmapFont GameFont() {
  BitmapFont font;
  std::string error;
  font.Load(std::filesystem::path(POMUTE_DATA_DIR) / "データ/フォント.txt", error);
  return font;
}

// range(0): 1 with the overlay following the title, 0 without.
void BM_TitleFrameBesideTheOverlay(benchmark::State& state) {
  testing::ScratchDir scratch;
  HeadlessPlatform machine;
  auto game = bench::StartedGame(state, machine, bench::DataFolder(scratch));
  if (!game) return;
  Overlay overlay(Language::Japanese, GameFont());
  if (state.range(0) == 1) game->Companion = &overlay;
  for (auto _ : state) {
    RunFrame(*game);
    benchmark::DoNotOptimize(game->Picture.BackBuffer.Row(0));
  }
}
BENCHMARK(BM_TitleFrameBesideTheOverlay)->Arg(0)->Arg(1);

// range(0): the window's scale; range(1): 1 with the title's words over the
// picture, 0 with nothing over it.
void BM_ComposeForTheWindow(benchmark::State& state) {
  testing::ScratchDir scratch;
  HeadlessPlatform machine;
  auto game = bench::StartedGame(state, machine, bench::DataFolder(scratch));
  if (!game) return;
  Overlay overlay(Language::Japanese, GameFont());
  game->Companion = &overlay;
  RunFrame(*game);
  if (state.range(1) == 0) game->Picture.Overlay = nullptr;
  const int scale = static_cast<int>(state.range(0));
  std::vector<Pixel> target(static_cast<size_t>(768 * scale) * 512 * scale);
  for (auto _ : state) {
    ComposeInto(game->Picture, target.data(), 768 * scale, scale);
    benchmark::DoNotOptimize(target.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ComposeForTheWindow)->Args({1, 0})->Args({1, 1})->Args({2, 0})->Args({2, 1});

}  // namespace
}  // namespace pomute

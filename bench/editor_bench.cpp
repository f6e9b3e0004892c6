// What one edit costs the editor before it can be shown: the paint, the
// checks and the whole picture drawn again (board and panel), next to a
// stage frame of the game, which the editor must not exceed.
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "editor/editor.h"
#include "editor/editor_view.h"
#include "platform/headless_platform.h"

namespace pomute {
namespace {

void BM_EditorEditAndRedraw(benchmark::State& state) {
  testing::ScratchDir scratch;
  HeadlessPlatform machine;
  const auto data = bench::DataFolder(scratch);
  auto game = bench::StartedGame(state, machine, data);
  if (!game) return;
  editor::BoardSets sets;
  std::string error;
  if (!sets.Load(data, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  editor::Editor ed(std::move(sets), data, scratch.Path() / "copy");
  const editor::ViewExtras extras;
  int n = 0;
  for (auto _ : state) {
    ed.Paint(n % 32, (n / 32) % 8, static_cast<int16_t>(n % 22));
    ++n;
    editor::DrawEditor(*game, ed, extras);
    benchmark::DoNotOptimize(game->Picture.Picture1.Row(0));
  }
}
BENCHMARK(BM_EditorEditAndRedraw);

}  // namespace
}  // namespace pomute

// What reading a board costs as it fills: today's board of a SQLite store
// holding N names' games of today, its first 20 read as a board read reads
// them, and the place of a name halfway down as a submission's answer and
// a read around a name find it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "server/score_store.h"

namespace {

using namespace pomute::server;

// 2024-05-01 12:00 UTC, a Wednesday.
constexpr int64_t Noon = 1714564800;

struct FilledStore {
  std::filesystem::path Folder;
  std::unique_ptr<ScoreStore> Store;

  explicit FilledStore(int64_t names) {
    Folder = std::filesystem::temp_directory_path() / ("pomute-board-bench-" + std::to_string(getpid()) + "-" +
                                                       std::to_string(names));
    std::filesystem::remove_all(Folder);
    std::filesystem::create_directories(Folder);
    const std::string path = (Folder / "scores.db").string();
    std::string error;
    std::vector<std::unique_ptr<Database>> readers;
    readers.push_back(OpenDatabase(path, error));
    Store = std::make_unique<ScoreStore>(OpenDatabase(path, error), std::move(readers));
    Store->Migrate(error);
    NewEntry e;
    e.Mode = "stages";
    e.Result = "game over";
    e.Fingerprint = "f";
    e.Recording = "1 -\n";
    for (int64_t i = 0; i < names; ++i) {
      e.Name = "n" + std::to_string(i);
      e.Score = (i * 7919) % 100003;  // scattered over the board
      e.CreatedAt = Noon - i % 3600;
      int64_t id = 0;
      Store->Add(e, "secret", "hash", id, error);
    }
  }
  ~FilledStore() {
    Store.reset();
    std::filesystem::remove_all(Folder);
  }
};

// Filled once for each size, however often the benchmark runs its loop.
FilledStore& Filled(int64_t names) {
  static std::map<int64_t, std::unique_ptr<FilledStore>> stores;
  auto& store = stores[names];
  if (!store) store = std::make_unique<FilledStore>(names);
  return *store;
}

void BM_ReadTodaysBoard(benchmark::State& state) {
  FilledStore& filled = Filled(state.range(0));
  const BoardQuery query{"stages", Period::Day, Noon, std::nullopt};
  std::vector<Entry> entries;
  std::string error;
  for (auto _ : state) {
    if (!filled.Store->Board(query, 0, 20, entries, error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(entries.data());
  }
}
BENCHMARK(BM_ReadTodaysBoard)->Arg(1000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMicrosecond);

void BM_PlaceHalfwayDownTodaysBoard(benchmark::State& state) {
  FilledStore& filled = Filled(state.range(0));
  const BoardQuery query{"stages", Period::Day, Noon, std::nullopt};
  // n(i) scores (i * 7919) % 100003: the name whose score is the median.
  std::vector<Entry> entries;
  std::string error;
  filled.Store->Board(query, state.range(0) / 2, 1, entries, error);
  const std::string name = entries.empty() ? "n0" : entries[0].Name;
  int64_t rank = 0;
  for (auto _ : state) {
    if (!filled.Store->RankOf(query, name, rank, error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(rank);
  }
  state.counters["rank"] = static_cast<double>(rank);
}
BENCHMARK(BM_PlaceHalfwayDownTodaysBoard)->Arg(1000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMicrosecond);

}  // namespace

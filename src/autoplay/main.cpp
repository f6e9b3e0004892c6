// pomute-autoplay: a bot that plays the game through its own frame loop
// and a virtual pad, a whole game from the title or every board alone, and
// tells how each board went.
#include <atomic>
#include <cstdio>
#include <thread>

#include "autoplay/options.h"
#include "autoplay/report.h"
#include "autoplay/session.h"
#include "shell/atomic_file.h"
#include "shell/data_fingerprint.h"
#include "shell/folders.h"

using namespace pomute;
using namespace pomute::autoplay;

namespace {

struct Task {
  PlayedMode Mode;
  int Board;  // 0: a whole game
  uint32_t Seed;
};

// The command line as far as it decides what was played (not where the
// results went, nor how many boards were played at once).
std::string CommandText(int argc, char** argv) {
  // Each listed option is dropped together with its value: "--csv out.csv --jobs 4" leaves just
  // the program's name.
  std::string text = "pomute-autoplay";
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // A listed option standing last has no value to skip, so it stays in the text.
    if ((a == "--jobs" || a == "--report" || a == "--csv" || a == "--record" ||
         a == "--dump-state" || a == "--data") && i + 1 < argc) {
      ++i;
      continue;
    }
    text += " " + a;
  }
  return text;
}

// Prints the reason for a failure itself, so the caller only has to remember that one happened.
bool Write(const std::string& path, const std::string& text) {
  std::string error;
  if (ReplaceFileAtomically(path, text, error)) return true;
  std::fprintf(stderr, "pomute-autoplay: %s\n", error.c_str());
  return false;
}

}  // namespace

// Exit codes: 2 for bad options or a game that could not start, 1 when an output could not be
// written, 3 when some game did not finish, otherwise 0. A failed write hides an unfinished game,
// as it is tested first.
int main(int argc, char** argv) {
  std::string error;
  const auto options = ParseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) {
    std::fprintf(stderr, "pomute-autoplay: %s\n%s", error.c_str(), OptionsUsage().c_str());
    return 2;
  }
  if (options->Help) {
    std::printf("pomute-autoplay: plays pomute by itself and tells how each board went\n%s",
                OptionsUsage().c_str());
    return 0;
  }

  const GameFolders folders = FindGameFolders(ExecutableFolder(argv[0]), options->DataDir,
                                              FolderEnvironmentOfProcess());
  RunOptions run;
  run.ProgramDir = folders.Program;
  run.SaveDir = folders.Save;
  run.Seed = options->Seed;
  run.FrameLimit = options->FrameLimit;
  run.StopAfter = options->StopAfter;
  run.Skill = options->Skill;

  std::vector<Task> tasks;
  for (const auto& mode : options->Modes) {
    for (int k = 0; k < options->Seeds; ++k) {
      // Seeds count up from the given one: seed 5 with 3 seeds plays 5, 6 and 7.
      const uint32_t seed = options->Seed + static_cast<uint32_t>(k);
      if (options->AllBoards) {
        // Boards count from 1, since 0 in a task stands for a whole game.
        for (int b = 1; b <= mode.Boards; ++b) tasks.push_back({mode, b, seed});
      } else {
        tasks.push_back({mode, options->Board, seed});
      }
    }
  }
  // Sized before the threads start, so each worker writes only its own slot and needs no lock.
  // results[i] belongs to tasks[i], which keeps the output in task order whichever game ends
  // first.
  std::vector<GameResult> results(tasks.size());
  std::atomic<size_t> next{0};
  auto work = [&] {
    // The atomic increment hands each index to one worker only; a worker stops at its first index
    // past the end.
    for (size_t i = next++; i < tasks.size(); i = next++) {
      const Task& t = tasks[i];
      RunOptions mine = run;
      mine.Seed = t.Seed;
      results[i] = t.Board > 0 ? PlayBoard(t.Mode, t.Board, mine) : PlayGame(t.Mode, mine);
    }
  };
  std::vector<std::thread> workers;
  // No more workers than tasks. This thread works too, so the loop starts at 1: 4 jobs start 3
  // threads.
  const int jobs = std::min<int>(options->Jobs, static_cast<int>(tasks.size()));
  for (int j = 1; j < jobs; ++j) workers.emplace_back(work);
  work();
  // The results may be read only after every worker has been joined.
  for (auto& w : workers) w.join();

  // A game that could not start is the bot's failure, not a board's.
  for (const auto& r : results) {
    // The first failure in task order ends the run before any table or file is written.
    if (r.StartError.empty()) continue;
    std::fprintf(stderr, "pomute-autoplay: %s\n", r.StartError.c_str());
    return 2;
  }

  std::vector<BoardRow> rows;
  bool allWell = true;
  for (const auto& r : results) {
    rows.insert(rows.end(), r.Rows.begin(), r.Rows.end());
    allWell = allWell && r.Finished;
  }
  std::printf("%s", RowTable(rows).c_str());
  for (size_t i = 0; i < results.size(); ++i) {
    // A whole game gets its line in any case, a board played alone only when it did not finish.
    if (tasks[i].Board == 0 || !results[i].Finished) std::printf("%s", GameLine(results[i]).c_str());
  }

  bool written = true;
  if (!options->RecordDir.empty()) {
    const std::string fingerprint = DataFingerprint(run.ProgramDir);
    for (size_t i = 0; i < results.size(); ++i) {
      // Only whole games are recorded, each in a file named after its mode and seed.
      if (tasks[i].Board != 0) continue;
      const auto path = std::filesystem::path(options->RecordDir) /
                        (std::string(tasks[i].Mode.Name) + "-seed" + std::to_string(tasks[i].Seed) + ".txt");
      std::string why;
      const std::vector<std::string> about = {
          "pomute-autoplay: a whole game of the " + std::string(tasks[i].Mode.Title) + ", " +
          results[i].Ending,
          DataFingerprintHeadLine(fingerprint)};
      // Passing an error code keeps a failure here from throwing; whether the record was written
      // is judged by Save alone.
      std::error_code ec;
      std::filesystem::create_directories(options->RecordDir, ec);
      if (!results[i].Record.Save(path, tasks[i].Seed, about, why)) {
        std::fprintf(stderr, "pomute-autoplay: %s\n", why.c_str());
        written = false;
      }
    }
  }
  // Only the first task's final state is dumped. Write stands to the left of the && here and
  // below, so that each file is still attempted after an earlier one has failed.
  if (!options->DumpStateFile.empty())
    written = Write(options->DumpStateFile, results.front().FinalState.dump(1) + "\n") && written;
  if (!options->ReportFile.empty())
    written = Write(options->ReportFile, MarkdownReport(results, CommandText(argc, argv))) && written;
  if (!options->CsvFile.empty()) written = Write(options->CsvFile, CsvRows(results)) && written;
  if (!written) return 1;
  return allWell ? 0 : 3;
}

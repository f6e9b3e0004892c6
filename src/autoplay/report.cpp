/*
 * Turns the results of the plays into text: a console table, a line per game, a Markdown report
 * and CSV rows. The functions return strings and leave printing and saving to the caller. The
 * table and the CSV give one line per play, while the Markdown report gathers the plays of a board
 * over its seeds and tells medians and extremes.
 */
#include "autoplay/report.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

namespace pomute::autoplay {

namespace {

// Frames are 17 ms apart.
constexpr double FrameSeconds = 0.017;

// The result is cut at 255 characters, so the long prose of the report is joined with `+=`
// instead. Values go straight to snprintf, hence the c_str() calls and the casts to long long for
// `%lld` at the callers.
std::string Format(const char* format, auto... values) {
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, format, values...);
  return buffer;
}

std::string BoardName(const BoardRow& r) { return r.Board > 0 ? std::to_string(r.Board) : "-"; }
// A negative bonus means there is none to show; 0 is a real bonus and is printed.
std::string BonusText(const BoardRow& r) { return r.Bonus >= 0 ? std::to_string(r.Bonus) : "-"; }

}  // namespace

std::string RowTable(const std::vector<BoardRow>& rows) {
  std::string text = Format("%-9s %5s %6s %-7s %8s %5s %7s %5s  %s\n", "mode", "board", "seed",
                            "cleared", "frames", "lost", "score", "bonus", "");
  for (const auto& r : rows) {
    text += Format("%-9s %5s %6u %-7s %8lld %5d %7d %5s  %s\n", r.Mode.c_str(), BoardName(r).c_str(),
                   r.Seed, r.Cleared ? "yes" : "no", static_cast<long long>(r.Frames), r.BallsLost,
                   r.Score, BonusText(r).c_str(), r.Note.c_str());
  }
  return text;
}

std::string GameLine(const GameResult& g) {
  return Format("%s: %s; %lld frames, %ld decisions, %.1f frames looked at per frame played, %.1f s\n",
                g.Mode.c_str(), g.Ending.c_str(), static_cast<long long>(g.Frames), g.Decisions,
                g.Frames > 0 ? static_cast<double>(g.FramesLooked) / static_cast<double>(g.Frames) : 0.0,
                g.Seconds);
}

std::string MarkdownReport(const std::vector<GameResult>& results, const std::string& command) {
  // The rows of each board, in the order first met.
  std::vector<std::pair<std::string, int>> order;
  // The map sorts its keys, so `order` keeps the sequence in which boards were met. The pointers
  // lead into `results`, which must stay unchanged while the report is built.
  std::map<std::pair<std::string, int>, std::vector<const BoardRow*>> runs;
  std::set<uint32_t> seeds;
  for (const auto& g : results) {
    for (const auto& r : g.Rows) {
      const auto key = std::make_pair(r.Mode, r.Board);
      if (runs.find(key) == runs.end()) order.push_back(key);
      runs[key].push_back(&r);
      // A set, so a seed used on many boards counts once.
      seeds.insert(r.Seed);
    }
  }
  std::string text = "# How the boards play\n\n";
  text += "Made by `" + command + "`. The bot (`pomute-autoplay`) plays every board alone with "
          "the game's own rules and the lives a game gives (two spare balls), from the board's "
          "first round, once for each of " + std::to_string(seeds.size()) +
          " seeds of the random generator. *Frames* counts every frame spent on the board, the "
          "start and stage-clear banners included (17 ms each): the median over the seeds, then "
          "the fewest and the most. *Lost* counts balls lost and batters crushed over all the "
          "plays; *bonus* is the median stage bonus (the batter's height when the board is "
          "cleared).\n";
  std::string mode;
  int64_t total = 0;
  // Ends the section of the mode before. It runs at every change of mode and once more after the
  // loop for the last one; at the first change `mode` is still empty and nothing is written.
  auto closeMode = [&] {
    if (!mode.empty()) text += Format("\nThe medians add up to %lld frames (%.0f s).\n", static_cast<long long>(total), static_cast<double>(total) * FrameSeconds);
  };
  for (const auto& key : order) {
    // A section starts whenever the mode differs from the last key's, so the plays of a mode must
    // come together in `results`, as main's task order has them.
    if (key.first != mode) {
      closeMode();
      mode = key.first;
      total = 0;
      const auto entry = FindMode(mode);
      text += "\n## " + std::string(entry ? entry->Title : mode.c_str()) + "\n\n";
      text += "| board | cleared | frames | fewest | most | seconds | lost | bonus |\n";
      text += "|---:|:---:|---:|---:|---:|---:|---:|---:|\n";
    }
    const auto& rows = runs[key];
    std::vector<int64_t> frames;
    std::vector<int> bonus;
    int cleared = 0;
    int lost = 0;
    for (const BoardRow* r : rows) {
      frames.push_back(r->Frames);
      // Plays without a bonus are left out so that their negative mark does not pull the median
      // down; if none has a bonus, the cell shows a dash.
      if (r->Bonus >= 0) bonus.push_back(r->Bonus);
      cleared += r->Cleared ? 1 : 0;
      lost += r->BallsLost;
    }
    std::sort(frames.begin(), frames.end());
    std::sort(bonus.begin(), bonus.end());
    // There is at least one play per key, so the index is valid. With an even number the upper of
    // the two middle values is taken: 900, 1000, 1100 and 1300 give index 2, so 1100.
    const int64_t median = frames[frames.size() / 2];
    total += median;
    // The count is set in bold when some play failed to clear the board, as in `**2** of 3`.
    const std::string clearedText = cleared == static_cast<int>(rows.size())
                                        ? std::to_string(cleared)
                                        : "**" + std::to_string(cleared) + "**";
    text += Format("| %s | %s of %zu | %lld | %lld | %lld | %.1f | %d | %s |\n",
                   BoardName(*rows.front()).c_str(), clearedText.c_str(), rows.size(),
                   static_cast<long long>(median), static_cast<long long>(frames.front()),
                   static_cast<long long>(frames.back()), static_cast<double>(median) * FrameSeconds,
                   lost, bonus.empty() ? "-" : std::to_string(bonus[bonus.size() / 2]).c_str());
  }
  closeMode();
  return text;
}

std::string CsvRows(const std::vector<GameResult>& results) {
  std::string text = "mode,board,seed,cleared,frames,lost,score,bonus\n";
  for (const auto& g : results) {
    for (const auto& r : g.Rows) {
      // Board and bonus stay plain numbers here, without the dashes of the tables, and cleared is
      // 1 or 0, so that the columns hold numbers throughout after the mode.
      text += Format("%s,%d,%u,%d,%lld,%d,%d,%d\n", r.Mode.c_str(), r.Board, r.Seed, r.Cleared ? 1 : 0,
                     static_cast<long long>(r.Frames), r.BallsLost, r.Score, r.Bonus);
    }
  }
  return text;
}

}  // namespace pomute::autoplay

#include "autoplay/report.h"

#include <cstdio>
#include <map>

namespace pomute::autoplay {

namespace {

// Frames are 17 ms apart.
constexpr double FrameSeconds = 0.017;

std::string Format(const char* format, auto... values) {
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, format, values...);
  return buffer;
}

std::string BoardName(const BoardRow& r) { return r.Board > 0 ? std::to_string(r.Board) : "-"; }
std::string BonusText(const BoardRow& r) { return r.Bonus >= 0 ? std::to_string(r.Bonus) : "-"; }

}  // namespace

std::string RowTable(const std::vector<BoardRow>& rows) {
  std::string text = Format("%-9s %5s %-7s %8s %5s %7s %5s  %s\n", "mode", "board", "cleared",
                            "frames", "lost", "score", "bonus", "");
  for (const auto& r : rows) {
    text += Format("%-9s %5s %-7s %8lld %5d %7d %5s  %s\n", r.Mode.c_str(), BoardName(r).c_str(),
                   r.Cleared ? "yes" : "no", static_cast<long long>(r.Frames), r.BallsLost, r.Score,
                   BonusText(r).c_str(), r.Note.c_str());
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
  std::string text = "# How the boards play\n\n";
  text += "Made by `" + command + "`: the bot (`pomute-autoplay`) plays every board alone with "
          "the game's own rules and the lives a game gives, starting from the board's first "
          "round. *Frames* counts every frame spent on the board, start and stage-clear "
          "banners included (17 ms each); *lost* counts balls lost and batters crushed.\n";
  std::map<std::string, std::vector<const BoardRow*>> byMode;
  std::vector<std::string> order;
  for (const auto& g : results) {
    for (const auto& r : g.Rows) {
      if (byMode.find(r.Mode) == byMode.end()) order.push_back(r.Mode);
      byMode[r.Mode].push_back(&r);
    }
  }
  for (const auto& mode : order) {
    const auto& rows = byMode[mode];
    const auto entry = FindMode(mode);
    text += "\n## " + std::string(entry ? entry->Title : mode.c_str()) + "\n\n";
    text += "| board | cleared | frames | seconds | lost | bonus |\n";
    text += "|---:|:---:|---:|---:|---:|---:|\n";
    int64_t frames = 0;
    int lost = 0;
    int cleared = 0;
    for (const BoardRow* r : rows) {
      text += Format("| %s | %s | %lld | %.1f | %d | %s |\n", BoardName(*r).c_str(),
                     r->Cleared ? "yes" : "**no**", static_cast<long long>(r->Frames),
                     static_cast<double>(r->Frames) * FrameSeconds, r->BallsLost, BonusText(*r).c_str());
      frames += r->Frames;
      lost += r->BallsLost;
      cleared += r->Cleared ? 1 : 0;
    }
    text += Format("\n%d of %zu boards cleared, %lld frames (%.0f s) in all, %d balls lost.\n",
                   cleared, rows.size(), static_cast<long long>(frames),
                   static_cast<double>(frames) * FrameSeconds, lost);
  }
  return text;
}

std::string CsvRows(const std::vector<GameResult>& results) {
  std::string text = "mode,board,cleared,frames,lost,score,bonus\n";
  for (const auto& g : results) {
    for (const auto& r : g.Rows) {
      text += Format("%s,%d,%d,%lld,%d,%d,%d\n", r.Mode.c_str(), r.Board, r.Cleared ? 1 : 0,
                     static_cast<long long>(r.Frames), r.BallsLost, r.Score, r.Bonus);
    }
  }
  return text;
}

}  // namespace pomute::autoplay

// Over the title: each mode's best score beside its label, the line of
// keys along the top, and for a while after a game its result.
#include <algorithm>
#include <string>

#include "overlay/overlay.h"
#include "overlay/painter.h"
#include "overlay/texts.h"
#include "shell/game_speed.h"
#include "shell/stages_reached.h"
#include "shell/title.h"

namespace pomute {

namespace {

// The menu rows with a best score, and where each label of the title
// picture ends (its last lit column) in the Japanese and the English set.
struct BestRow {
  int16_t Row;
  int16_t Mode;
  int LabelEnd[2];
};
constexpr BestRow kBestRows[] = {
    {-1, ModeExtra, {244, 198}},      {0, ModeStages, {226, 218}}, {1, ModeBlockCount, {246, 280}},
    {3, ModeHidden, {208, 230}},      {5, ModeHybrid, {260, 212}},
};

int LabelEndOf(const BestRow& r, Language language) { return r.LabelEnd[language == Language::English ? 1 : 0]; }

// The middle of a row's label, from the cursor's place beside it.
int RowMiddle(int row) { return TitleCursorY(row) + 24; }

std::string WithNumber(Words words, Language language, int number) {
  std::string text = Say(words, language);
  const size_t hash = text.find('#');
  if (hash != std::string::npos) text.replace(hash, 1, std::to_string(number));
  return text;
}

}  // namespace

void DrawTitleOverlay(const Painter& paint, Language language, const std::array<std::optional<int64_t>, 8>& bests,
                      const StagesReached& reached, int16_t cursor, int16_t speed, const StagesReached& highest,
                      const StagesReached& chosen) {
  // On a row that X continues, the line of keys says from which stage.
  const int16_t cursorStage = ContinueStage(reached, TitleRowMode(cursor));
  const std::string keyLine = paint.Keyed(cursorStage >= 2 ? WithNumber(Words::TitleControlsContinue, language, cursorStage)
                                                        : std::string(Say(Words::TitleControls, language)),
                                        language);
  // Keys with long names close the gaps so that the line fits.
  std::string keys = keyLine;
  for (const char* wide : {"   ", "  "}) {
    for (size_t at; paint.Width(keys) > OverlayLayer::Width - 20 && (at = keys.find(wide)) != std::string::npos;)
      keys.erase(at, 1);
  }
  const int width = paint.Width(keys) + 20;
  paint.Plate(384 - width / 2, 6, width, BitmapFont::Height + 8, PlateDim);
  paint.CentredText(384, 10, keys, InkWhite);
  // The assist's speed, on a small plate beside the line of keys (under its
  // right end when the line leaves no room).
  if (speed != RulesSpeed) {
    const std::string mark = SpeedMark(speed);
    const int markWidth = paint.Width(mark) + 12;
    int x = 384 + width / 2 + 6;
    int y = 6;
    if (x + markWidth > OverlayLayer::Width - 4) {
      x = std::min(384 + width / 2, OverlayLayer::Width - 4) - markWidth;
      y = 6 + BitmapFont::Height + 12;
    }
    paint.FramedPlate(x, y, markWidth, BitmapFont::Height + 8, PlateSolid, InkGold);
    paint.Text(x + 6, y + 4, mark, InkGold);
  }
  for (const BestRow& r : kBestRows) {
    const auto& best = bests[static_cast<size_t>(r.Mode)];
    const int x = LabelEndOf(r, language) + 12;
    const int y = RowMiddle(r.Row) - BitmapFont::Height / 2;
    if (best) {
      const std::string digits = std::to_string(*best);
      paint.Plate(x - 4, y - 2, paint.Width(digits) + 8, BitmapFont::Height + 4, PlateDim);
      paint.Text(x, y, digits, InkGold);
    }
    // The stage X continues from, on a tag that hangs from the row's lower
    // edge under the best (from its upper edge on the lowest row), leaving
    // the row's own words to be read.
    const int16_t stage = ContinueStage(reached, r.Mode);
    constexpr int kTagHeight = BitmapFont::Height + 4;
    int top = RowMiddle(r.Row) + 12;
    if (top + kTagHeight > OverlayLayer::Height) top = RowMiddle(r.Row) - 12 - kTagHeight;
    int tagX = x - 6;
    if (stage >= 2) {
      const std::string note = WithNumber(Words::ContinueFrom, language, stage);
      paint.FramedPlate(tagX, top, paint.Width(note) + 12, kTagHeight, PlateSolid, InkGold);
      paint.Text(tagX + 6, top + 2, note, InkWhite);
      tagX += paint.Width(note) + 12 + 6;
    }
    // The stage Z starts at, on a tag of its own beside it, once the mode
    // has reached a stage past the first: left and right choose it.
    if (ContinueStage(highest, r.Mode) >= 2) {
      const int16_t from = std::max<int16_t>(1, ContinueStage(chosen, r.Mode));
      const std::string note = WithNumber(Words::StageChoice, language, from);
      paint.FramedPlate(tagX, top, paint.Width(note) + 12, kTagHeight, PlateSolid, r.Row == cursor ? InkWhite : PlateEdge);
      paint.Text(tagX + 6, top + 2, note, from >= 2 ? InkGold : InkWhite);
    }
  }
}

void DrawBoardSetLine(const Painter& paint, Language language, const std::string& set) {
  const std::string line = Say(Words::BoardSetKey, language) + set;
  const int width = paint.Width(line) + 20;
  paint.Plate(384 - width / 2, 36, width, BitmapFont::Height + 8, PlateDim);
  paint.CentredText(384, 40, line, InkGold);
}

void DrawEditorKey(const Painter& paint, Language language, const std::string& set, bool speedMarked) {
  const std::string line = paint.Keyed(Say(Words::EditorKey, language), language);
  const int width = paint.Width(line) + 12;
  const int x = OverlayLayer::Width - 4 - width;
  int y = 36;
  if (speedMarked) {
    y = 36 + BitmapFont::Height + 12;
  } else if (!set.empty()) {
    const int setWidth = paint.Width(Say(Words::BoardSetKey, language) + set) + 20;
    if (384 + setWidth / 2 + 6 > x) y = 36 + BitmapFont::Height + 12;
  }
  paint.Plate(x, y, width, BitmapFont::Height + 8, PlateDim);
  paint.Text(x + 6, y + 4, line, InkWhite);
}

int TitleLabelEnd(int16_t row, Language language) {
  for (const BestRow& r : kBestRows) {
    if (r.Row == row) return LabelEndOf(r, language);
  }
  return -1;
}

std::string ResultText(Language language, const GameResult& r) {
  std::string line;
  const auto end = static_cast<GameEnd>(r.End);
  switch (end) {
    case GameEnd::GameOver: line = Say(Words::GameOver, language); break;
    case GameEnd::AllCleared: line = Say(Words::AllCleared, language); break;
    case GameEnd::ScrollerGoal: line = Say(Words::Goal, language); break;
    case GameEnd::ScrollerOut: line = Say(Words::Out, language); break;
    case GameEnd::Quit: line = Say(Words::Quit, language); break;
    case GameEnd::BaseballWon:
    case GameEnd::BaseballLost:
    case GameEnd::BaseballDrawn: break;
  }
  if (r.Mode == ModeBaseball) {
    if (!line.empty()) line += "  ";
    line += std::string(Say(Words::Visitors, language)) + " " + std::to_string(r.Runs[0]) + " - " +
            std::to_string(r.Runs[1]) + " " + Say(Words::Home, language);
    if (end != GameEnd::Quit && r.Runs[0] != r.Runs[1]) {
      line += std::string("  ") + Say(r.Runs[0] > r.Runs[1] ? Words::VisitorsWin : Words::HomeWins, language);
    }
  } else if (r.Mode != ModeScroller) {
    line += std::string("  ") + Say(r.Mode == ModeBlockCount ? Words::BlockCount : Words::Score, language) + " " +
            std::to_string(r.Score);
  }
  // A game played with the assist says at what speed.
  if (r.Speed != RulesSpeed) line += "  " + SpeedMark(r.Speed);
  return line;
}

void DrawResult(const Painter& paint, Language language, const GameResult& result) {
  const std::string line = ResultText(language, result);
  const std::string best = result.NewBest ? std::string("  ") + Say(Words::NewBest, language) : std::string();
  const int zoom = paint.Width(line + best, 2) <= 720 ? 2 : 1;
  const int width = paint.Width(line + best, zoom);
  const int height = BitmapFont::Height * zoom;
  // Across the gap between the title's upper and lower rows.
  const int top = RowMiddle(2) - height / 2;
  paint.FramedPlate(384 - width / 2 - 16, top - 6, width + 32, height + 12, PlateSolid, InkGold);
  const int x = 384 - width / 2;
  const int drawn = paint.Text(x, top, line, InkWhite, zoom);
  if (!best.empty()) paint.Text(x + drawn, top, best, InkGold, zoom);
}

void DrawTitleNote(const Painter& paint, const std::string& line, bool underResult) {
  const int width = paint.Width(line);
  // Across the gap between the title's upper and lower rows, or under a
  // result standing there.
  const int top = underResult ? RowMiddle(2) + BitmapFont::Height + 16 : RowMiddle(2) - BitmapFont::Height / 2;
  paint.FramedPlate(384 - width / 2 - 12, top - 5, width + 24, BitmapFont::Height + 10, PlateSolid, InkRed);
  paint.CentredText(384, top, line, InkWhite);
}

}  // namespace pomute

/*
 * Keeps a stage file's text together with the place and kind of each board value, so edits can be
 * spliced in. Parse lets the game's reader judge the text, then walks it again to record where the
 * values stand. Render compares the boards with the recorded kinds and copies the untouched
 * stretches between the changes.
 */
#include "editor/stage_text.h"

#include "engine/stage_file.h"
#include "shell/data_file.h"

namespace pomute::editor {

namespace {

// The separators the game's number reader takes between values.
bool IsSeparator(char c) { return c == ',' || c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

bool StageText::Parse(std::string text, const std::string& name, int boardCount,
                      std::vector<StageGrid>& boards, std::string& error) {
  // The game's own reader decides what the file holds and what is wrong
  // with it; here only the places of its values are found.
  std::vector<StageGrid> read(static_cast<size_t>(boardCount));
  // Nothing of this object or of the caller's boards has been touched yet, so a failure can simply
  // return.
  if (!LoadStageText(text, name, read.data(), boardCount, error)) return false;
  std::vector<Value> values;
  const size_t needed = static_cast<size_t>(boardCount) * StageGrid::Cells;
  values.reserve(needed);
  size_t pos = SkipByteOrderMark(text);
  while (values.size() < needed && pos < text.size()) {
    if (IsSeparator(text[pos])) {
      ++pos;
      continue;
    }
    const size_t start = pos;
    while (pos < text.size() && !IsSeparator(text[pos])) ++pos;
    const size_t n = values.size();
    // The nth value maps to its board by division and to its cell by the remainder; with 8
    // columns, cell 10 is row 1, column 2.
    const StageGrid& board = read[n / StageGrid::Cells];
    const int cell = static_cast<int>(n % StageGrid::Cells);
    const int16_t kind = board.Kind[static_cast<size_t>(StageGrid::Index(cell / StageGrid::Cols, cell % StageGrid::Cols))];
    values.push_back(Value{start, pos - start, kind});
  }
  // The offsets in values_ are valid for this text alone, so both are replaced together.
  text_ = std::move(text);
  values_ = std::move(values);
  boards = std::move(read);
  return true;
}

std::string StageText::Render(const std::vector<StageGrid>& boards) const {
  std::string out;
  out.reserve(text_.size() + 64);
  size_t copied = 0;
  for (size_t n = 0; n < values_.size(); ++n) {
    const size_t b = n / StageGrid::Cells;
    // With fewer boards than were read, the remaining values keep their old text.
    if (b >= boards.size()) break;
    const int cell = static_cast<int>(n % StageGrid::Cells);
    const int16_t kind = boards[b].Kind[static_cast<size_t>(StageGrid::Index(cell / StageGrid::Cols, cell % StageGrid::Cols))];
    const Value& v = values_[n];
    if (kind == v.Kind) continue;
    // For "1, 2,3" with the 2 changed to 15, this copies "1, ", then "15" is written and copied
    // moves past the old 2; the tail ",3" follows after the loop.
    out.append(text_, copied, v.Start - copied);
    out += std::to_string(kind);
    copied = v.Start + v.Length;
  }
  out.append(text_, copied, std::string::npos);
  return out;
}

}  // namespace pomute::editor

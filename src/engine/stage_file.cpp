/*
 * Turns the numbers of a stage file, on disk or in memory, into boards, and puts a stored board
 * into play. Both loaders only prepare a NumberReader and then share one parsing routine, so they
 * accept the same text and word errors alike. CopyStage must come before ComputeBlockEdges: the
 * copy replaces the whole Grid, Bottom included, and the edges are worked out from the Top values
 * it brings.
 */
#include "engine/stage_file.h"

#include <vector>

#include "shell/number_reader.h"

namespace pomute {

namespace {

bool ReadBoards(NumberReader& reader, const std::string& name, StageGrid* set, int boardCount,
                std::string& error) {
  std::string why;
  // Values go into a scratch set, so a bad value on the last board cannot leave the caller's set
  // half replaced.
  std::vector<StageGrid> boards(static_cast<size_t>(boardCount));
  const int needed = boardCount * StageGrid::Cells;
  int count = 0;
  for (auto& board : boards) {
    for (int r = 0; r < StageGrid::Rows; ++r) {
      for (int c = 0; c < StageGrid::Cols; ++c) {
        const auto token = reader.Next();
        if (!token) {
          error = name + ": the file ends after " + std::to_string(count) +
                  " values (line " + std::to_string(reader.Line()) + "), but " +
                  std::to_string(boardCount) + " boards need " + std::to_string(needed);
          return false;
        }
        // Counted before parsing, so a bad first token is reported as value 1, not 0.
        ++count;
        const int i = StageGrid::Index(r, c);
        if (!ParseInt16(token->Text, board.Kind[i], why)) {
          error = name + ": value " + std::to_string(count) + " (line " +
                  std::to_string(token->Line) + "): " + why;
          return false;
        }
        // Follows from the row alone: row 3 gets Top 48 in every column.
        board.Top[i] = static_cast<int16_t>(16 * r);
      }
    }
  }
  for (int b = 0; b < boardCount; ++b) set[b] = boards[static_cast<size_t>(b)];
  return true;
}

}  // namespace

bool LoadStageFile(const std::filesystem::path& path, StageGrid* set, int boardCount,
                   std::string& error) {
  NumberReader reader;
  std::string why;
  if (!reader.Open(path, why)) {
    error = path.string() + ": " + why;
    return false;
  }
  return ReadBoards(reader, path.string(), set, boardCount, error);
}

bool LoadStageText(std::string text, const std::string& name, StageGrid* set, int boardCount,
                   std::string& error) {
  NumberReader reader;
  reader.OpenText(std::move(text));
  return ReadBoards(reader, name, set, boardCount, error);
}

void CopyStage(GameState& s, const StageGrid* set, int n) { s.Grid = set[n]; }

void ComputeBlockEdges(GameState& s) {
  for (int i = 0; i < StageGrid::Cells; ++i)
    s.Grid.Bottom[i] = static_cast<int16_t>(s.Grid.Top[i] + 16);
}

}  // namespace pomute

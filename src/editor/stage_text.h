// A stage file as its maker wrote it: its text kept whole, with where each
// board value stands in it, so that saving changes only the values that
// were changed and every other byte (the separators, the line ends, the
// spare boards and whatever follows the last value read) stays as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "shell/game_state.h"

namespace pomute::editor {

class StageText {
 public:
  // Reads boardCount boards from `text` as the game reads a stage file
  // (`name` stands for the file in messages). On failure returns false,
  // sets error to one line and leaves this as it was.
  bool Parse(std::string text, const std::string& name, int boardCount,
             std::vector<StageGrid>& boards, std::string& error);

  // The file's text holding the kinds of `boards`: a value whose kind is
  // unchanged keeps its bytes, a changed one is written as a plain
  // decimal in its place. Unchanged boards give back the text read.
  std::string Render(const std::vector<StageGrid>& boards) const;

  const std::string& Original() const { return text_; }

 private:
  struct Value {
    size_t Start = 0;
    size_t Length = 0;
    int16_t Kind = 0;
  };
  std::string text_;
  std::vector<Value> values_;  // board by board, row by row, column by column
};

}  // namespace pomute::editor

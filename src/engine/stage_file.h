// The stored boards: reading a stage file into a set of boards, copying a
// stored board into play, and the bottom edges the crush test reads.
#pragma once

#include <filesystem>
#include <string>

#include "shell/game_state.h"

namespace pomute {

// Reads boardCount boards of 256 kinds each, row by row and within a row
// column by column, into set[0..boardCount-1], setting each cell's Top.
// On failure returns false, leaves `set` unchanged and sets error to one
// line naming the file and what is wrong with it.
bool LoadStageFile(const std::filesystem::path& path, StageGrid* set, int boardCount,
                   std::string& error);

// The same, reading the text of a stage file already in memory; `name`
// stands for the file in messages.
bool LoadStageText(std::string text, const std::string& name, StageGrid* set, int boardCount,
                   std::string& error);

// Grid becomes an exact copy of set[n].
void CopyStage(GameState& s, const StageGrid* set, int n);

// Bottom = Top + 16 for every cell of Grid.
void ComputeBlockEdges(GameState& s);

}  // namespace pomute

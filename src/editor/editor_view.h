// The editor's picture: the open board on the playfield as the game draws
// it, with the keyboard cursor, and the panel beside it (the set and
// board, the last thing done, the palette of kinds with their pictures,
// descriptions and counts, the checks and the bot's verdict). Also where
// a point of the picture falls: on which cell, or on which kind.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "editor/editor.h"
#include "editor/kind_texts.h"
#include "shell/game.h"

namespace pomute::editor {

struct ViewExtras {
  Language Words = Language::English;  // of the kinds' descriptions
  std::string BotLine;                 // the bot check's verdict or progress
  std::string BotLine2;
  std::string BotLine3;                // the person-like bot's verdict
};

// Draws the whole picture into game.Picture; game.State.Grid is left
// holding the open board.
void DrawEditor(Game& game, const Editor& editor, const ViewExtras& extras);

// The panel alone, into `panel` (the status panel's surface).
void DrawEditorPanel(Surface& panel, const SpriteSheets& sheets, const Editor& editor,
                     const ViewExtras& extras);

// The cell (row, column) under the point (x, y) of the picture, if on
// the playfield.
std::optional<std::pair<int, int>> CellAt(int x, int y);

// The palette's kind under the point (x, y) of the picture, if any.
std::optional<int> PaletteKindAt(int x, int y);

}  // namespace pomute::editor

// The editor's picture: the open board on the playfield as the game draws
// it, with the keyboard cursor, and the panel beside it (the set and
// board, the last thing done, the palette of kinds with their pictures,
// descriptions and counts, the checks and the bot's verdict). Also where
// a point of the picture falls: on which cell, or on which kind.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "editor/editor.h"
#include "editor/kind_texts.h"
#include "shell/game.h"

namespace pomute::editor {

struct ViewExtras {
  Language Words = Language::English;  // of every text of the panel and the help
  // The bot check's progress or verdict, in Words: one line each, wrapped
  // where one is longer than the panel is wide.
  std::vector<std::string> BotLines;
  bool Help = false;  // the help stands over the board
  bool FromTitle = false;  // opened from the title, which Esc goes back to
};

// Draws the whole picture into game.Picture; game.State.Grid is left
// holding the open board.
void DrawEditor(Game& game, const Editor& editor, const ViewExtras& extras);

// The panel alone, into `panel` (the status panel's surface).
void DrawEditorPanel(Surface& panel, const SpriteSheets& sheets, const Editor& editor,
                     const ViewExtras& extras);

// The help's lines in `language`: headings (Heading) and what they say.
struct HelpLine {
  std::string Text;
  bool Heading = false;
};
// `fromTitle`: the editor was opened from the title, which Esc and
// closing the window go back to.
std::vector<HelpLine> EditorHelp(Language language, bool fromTitle = false);

// The help drawn over the playfield of `back` (512 x 512): its lines
// wrapped to the playfield's width. Returns the height the lines took.
int DrawEditorHelp(Surface& back, Language language, bool fromTitle = false);

// The two or three lines of key hints at the foot of the panel.
std::vector<std::string> HintLines(Language language);

// The panel's heading: the set, the board and whether it is a spare.
std::string PanelTitle(const Editor& editor, Language language);

// The cell (row, column) under the point (x, y) of the picture, if on
// the playfield.
std::optional<std::pair<int, int>> CellAt(int x, int y);

// The palette's kind under the point (x, y) of the picture, if any.
std::optional<int> PaletteKindAt(int x, int y);

}  // namespace pomute::editor

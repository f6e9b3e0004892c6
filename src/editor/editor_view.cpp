/*
 * Draws the editor's picture: the board with its cursor into the back buffer, and beside it a
 * panel with title, message, palette, checks, bot lines and key hints. The panel is laid out from
 * the top with fixed places down to the checks, after which the remaining lines share what room is
 * left. CellAt and PaletteKindAt turn a mouse position back into a cell or a kind and rely on the
 * same measures as the drawing.
 */
#include "editor/editor_view.h"

#include "editor/panel_font.h"
#include "engine/block_kinds.h"
#include "gfx/screen.h"

namespace pomute::editor {

namespace {

constexpr int PaletteTop = 46;
constexpr int PaletteRow = 16;
// With 22 kinds this is 46 + 22 * 16 + 4 = 402.
constexpr int ChecksTop = PaletteTop + PaletteKinds * PaletteRow + 4;
constexpr int LineStep = 13;
constexpr int PanelWidth = 256;

constexpr Pixel Ink = Rgb(16, 16, 48);
constexpr Pixel WarningInk = Rgb(192, 0, 0);
constexpr Pixel Faint = Rgb(96, 96, 144);
constexpr Pixel Highlight = Rgb(255, 255, 255);

void FillRect(Surface& s, int x, int y, int w, int h, Pixel p) {
  // Clipped to the surface on all four sides, so a rectangle may lie partly or wholly outside it.
  for (int yy = std::max(0, y); yy < std::min(s.Height(), y + h); ++yy) {
    for (int xx = std::max(0, x); xx < std::min(s.Width(), x + w); ++xx) s.Set(xx, yy, p);
  }
}

void Frame(Surface& s, int x, int y, int w, int h, Pixel p) {
  FillRect(s, x, y, w, 1, p);
  FillRect(s, x, y + h - 1, w, 1, p);
  FillRect(s, x, y, 1, h, p);
  FillRect(s, x + w - 1, y, 1, h, p);
}

// Lines of at most `width` pixels, broken at spaces (or anywhere in a
// word too long for a line).
std::vector<std::string> Wrapped(const std::string& text, int width) {
  std::vector<std::string> lines;
  std::string line;
  size_t i = 0;
  while (i < text.size()) {
    size_t end = text.find(' ', i);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(i, end - i);
    const std::string joined = line.empty() ? word : line + " " + word;
    if (TextWidth(joined) <= width || line.empty()) {
      line = joined;
    } else {
      lines.push_back(line);
      line = word;
    }
    i = end + 1;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

std::string SetTitle(const BoardSet& set) {
  std::string name = set.Name;
  // Expects a name that starts with a lowercase ASCII letter, as the set names do.
  name[0] = static_cast<char>(name[0] - 'a' + 'A');
  return name;
}

}  // namespace

void DrawEditorPanel(Surface& panel, const SpriteSheets& sheets, const Editor& editor,
                     const ViewExtras& extras) {
  panel.Fill(PanelColour);
  const BoardSet& set = editor.CurrentSet();
  std::string title = SetTitle(set) + " board " + std::to_string(editor.Board() + 1) + "/" +
                      std::to_string(set.Boards.size());
  if (!editor.Played()) title += " (spare)";
  DrawText(panel, 4, 2, title, Ink);
  // The mark stands for the whole set, so it can show while the open board itself is unchanged.
  if (editor.Sets().Unsaved(editor.Set())) {
    const char* mark = "unsaved";
    DrawText(panel, PanelWidth - 4 - TextWidth(mark), 2, mark, WarningInk);
  }
  const auto message = Wrapped(editor.Message(), PanelWidth - 8);
  // Two lines at most, at heights 17 and 30, since the palette starts at 46.
  for (size_t i = 0; i < message.size() && i < 2; ++i) {
    DrawText(panel, 4, 17 + LineStep * static_cast<int>(i), message[i], editor.MessageWarns() ? WarningInk : Faint,
             PanelWidth - 4);
  }

  const BoardChecks checks = editor.Checks();
  for (int kind = 0; kind < PaletteKinds; ++kind) {
    const int y = PaletteTop + PaletteRow * kind;
    const bool picked = kind == editor.Kind();
    if (picked) FillRect(panel, 0, y, PanelWidth, PaletteRow, Highlight);
    if (kind == 0) {
      FillRect(panel, 0, y, 64, 16, Black);
      Frame(panel, 0, y, 64, 16, Faint);
    } else {
      // The sheet has no picture for the empty kind, so kind 1 is at x = 0 and kind 3 at x = 128.
      Blit(panel, 0, y, 64, 16, sheets.Picblockbmp[0], 64 * (kind - 1), 0, RasterOp::Copy);
    }
    const std::string number = std::to_string(kind);
    DrawText(panel, 82 - TextWidth(number), y + 2, number, Faint);
    DrawText(panel, 88, y + 2, KindDescription(kind, extras.Words), Ink, PanelWidth - 26);
    // Empty cells are counted as kind 0 but their number is not shown.
    const int count = kind == 0 ? 0 : checks.Counts[static_cast<size_t>(kind)];
    if (count > 0) {
      const std::string n = std::to_string(count);
      DrawText(panel, PanelWidth - 3 - TextWidth(n), y + 2, n, Faint);
    }
    // Drawn last so that the block's picture does not cover the frame's left edge.
    if (picked) Frame(panel, 0, y, PanelWidth, PaletteRow, WarningInk);
  }

  int y = ChecksTop;
  for (const CheckLine& line : DescribeChecks(checks)) {
    DrawText(panel, 4, y, line.Text, line.Warning ? WarningInk : Ink, PanelWidth - 2);
    y += LineStep;
  }
  // The bot's lines stand above the two lines of key hints, which give way
  // to them when the checks leave no room.
  const int hintsTop = 512 - 2 * LineStep - 2;
  const std::string* botLines[] = {&extras.BotLine, &extras.BotLine2, &extras.BotLine3};
  int bot = 0;
  for (const std::string* line : botLines) bot += line->empty() ? 0 : 1;
  // The hints start at 512 - 26 - 2 = 484, so three bot lines want to start at 445. Three lines of
  // checks end at 441 and leave that place free; four end at 454, the bot lines then end at 493,
  // and the first hint is dropped while the second, at 497, still fits.
  y = std::max(y, hintsTop - bot * LineStep);
  for (const std::string* line : botLines) {
    if (line->empty()) continue;
    DrawText(panel, 4, y, *line, Ink, PanelWidth - 2);
    y += LineStep;
  }
  if (y <= hintsTop) DrawText(panel, 4, hintsTop, "F5 play  F6 bot  Ctrl+S save", Faint);
  if (y <= hintsTop + LineStep)
    DrawText(panel, 4, hintsTop + LineStep, "Ctrl+Shift+S copy  [ ] kind  Tab set", Faint);
}

// Overwrites the mode and the grid in the game's state, so whatever board stood there is gone
// afterwards.
void DrawEditor(Game& game, const Editor& editor, const ViewExtras& extras) {
  GameState& s = game.State;
  // The board as the stage mode draws it, kind by kind, nothing breaking.
  s.GameMode = ModeStages;
  s.Grid = editor.Current();
  s.Grid.Breaking.fill(0);
  Surface& back = game.Picture.BackBuffer;
  // The background goes first because it covers the whole 512 by 512 field, then the blocks, then
  // the cursor on top.
  Blit(back, 0, 0, 512, 512, game.Sheets.Picbackbmp, 0, 0, RasterOp::Copy);
  DrawBoard(game, StageGrid::Rows);
  const int cx = 64 * editor.CursorCol();
  const int cy = 16 * editor.CursorRow();
  Frame(back, cx, cy, 64, 16, White);
  // A black frame inside the white one keeps the cursor visible on both light and dark blocks.
  Frame(back, cx + 1, cy + 1, 62, 14, Black);
  DrawEditorPanel(game.Picture.Picture1, game.Sheets, editor, extras);
  game.Picture.PanelVisible = true;
}

// Takes x before y but returns row before column: (200, 40) gives row 2, column 3. Negative values
// are refused before dividing, since -1 / 64 would round to column 0.
std::optional<std::pair<int, int>> CellAt(int x, int y) {
  if (x < 0 || y < 0 || x >= 512 || y >= 512) return std::nullopt;
  return std::make_pair(y / 16, x / 64);
}

// Here x is measured on the whole screen, unlike the panel's own drawing coordinates. A y of 100
// gives (100 - 46) / 16 = kind 3.
std::optional<int> PaletteKindAt(int x, int y) {
  if (x < Screen::PanelX || x >= Screen::Width || y < PaletteTop) return std::nullopt;
  const int kind = (y - PaletteTop) / PaletteRow;
  if (kind >= PaletteKinds) return std::nullopt;
  return kind;
}

}  // namespace pomute::editor

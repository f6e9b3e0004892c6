/*
 * Paints the editor's picture and finds what lies under a point of it. DrawEditor copies the open
 * board into the game's state, has the game draw it, lays the cursor and perhaps the help over it,
 * then calls DrawEditorPanel for the panel's own surface. The panel is painted back to front, so
 * the message can cover the palette. CellAt and PaletteKindAt turn points back into cells and
 * kinds by the same measures the drawing uses.
 */
#include "editor/editor_view.h"

#include <algorithm>

#include "editor/panel_font.h"
#include "engine/block_kinds.h"
#include "gfx/screen.h"

namespace pomute::editor {

namespace {

// Drawing and PaletteKindAt both read these two, so moving the palette moves its clicks with it.
// The block pictures are blitted at a fixed height of 16.
constexpr int PaletteTop = 46;
constexpr int PaletteRow = 16;
// With the 22 kinds 0 to 21 this is 46 + 352 + 4 = 402, which leaves 110 pixels, or eight lines of
// 13, below the palette.
constexpr int ChecksTop = PaletteTop + PaletteKinds * PaletteRow + 4;
constexpr int LineStep = 13;
constexpr int PanelWidth = 256;

constexpr Pixel Ink = Rgb(16, 16, 48);
constexpr Pixel WarningInk = Rgb(192, 0, 0);
constexpr Pixel Faint = Rgb(96, 96, 144);
constexpr Pixel Highlight = Rgb(255, 255, 255);

// Clips the rectangle to the surface before writing, so one that starts at a negative place or
// runs past an edge is drawn in part, and one of no width or height draws nothing.
void FillRect(Surface& s, int x, int y, int w, int h, Pixel p) {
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

constexpr int TextLeft = 4;
constexpr int TextWidthMost = PanelWidth - 2 * TextLeft;
constexpr int MessageTop = 17;
constexpr int MessageLines = 2;  // the message's room above the palette

// Draws `text` cut to the panel's width, ending in "…" when cut.
void DrawCut(Surface& panel, int x, int y, const std::string& text, Pixel ink) {
  if (TextWidth(text) <= PanelWidth - x - TextLeft) {
    DrawText(panel, x, y, text, ink);
    return;
  }
  const std::string ellipsis = "…";
  // Wrapping to the width less the ellipsis gives a first line that still has room for the mark;
  // at x 4 the whole must fit in 248 pixels. An empty result leaves the ellipsis alone.
  const auto lines = WrapText(text, PanelWidth - x - TextLeft - TextWidth(ellipsis));
  DrawText(panel, x, y, (lines.empty() ? std::string() : lines[0]) + ellipsis, ink);
}

}  // namespace

std::string PanelTitle(const Editor& editor, Language language) {
  const BoardSet& set = editor.CurrentSet();
  const bool ja = language == Language::Japanese;
  std::string name = SetNameOf(set.Mode, language);
  // Works on a single byte and takes it for a lower-case ASCII letter, as the English names from
  // SetNameOf begin; a Japanese name would be garbled.
  if (!ja) name[0] = static_cast<char>(name[0] - 'a' + 'A');
  std::string title = name + (ja ? " " : " board ") + std::to_string(editor.Board() + 1) + "/" +
                      std::to_string(set.Boards.size()) + (ja ? " 面" : "");
  if (!editor.Played()) title += ja ? " (予備)" : " (spare)";
  return title;
}

// Order matters: when room is short DrawEditorPanel drops lines from the front, so the one that
// must stay longest goes last.
std::vector<std::string> HintLines(Language language) {
  if (language == Language::Japanese) {
    return {"マウスで塗る、右ボタンで消す", "Ctrl+Z 元に戻す、PageUp/PageDown 面", "F1 ヘルプ  F5 プレイ  F6 ボット"};
  }
  return {"Mouse paints, right button clears", "Ctrl+Z undo, PageUp/PageDown board", "F1 help  F5 play  F6 bot  Ctrl+S save"};
}

void DrawEditorPanel(Surface& panel, const SpriteSheets& sheets, const Editor& editor,
                     const ViewExtras& extras) {
  const Language words = extras.Words;
  const bool ja = words == Language::Japanese;
  panel.Fill(PanelColour);
  const char* mark = ja ? "未保存" : "unsaved";
  const bool unsaved = editor.Sets().Unsaved(editor.Set());
  DrawCut(panel, TextLeft, 2, PanelTitle(editor, words), Ink);
  if (unsaved) {
    // Clears the end of the title first, since a long one reaches under the mark and the two would
    // be drawn over each other.
    FillRect(panel, PanelWidth - 8 - TextWidth(mark), 0, TextWidth(mark) + 8, 16, PanelColour);
    DrawText(panel, PanelWidth - 4 - TextWidth(mark), 2, mark, WarningInk);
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
      // Pictures on the sheet start with kind 1 at x 0, so kind 3 is taken from x 128.
      Blit(panel, 0, y, 64, 16, sheets.Picblockbmp[0], 64 * (kind - 1), 0, RasterOp::Copy);
    }
    const std::string number = std::to_string(kind);
    DrawText(panel, 82 - TextWidth(number), y + 2, number, Faint);
    DrawText(panel, 88, y + 2, KindDescription(kind, words), Ink, PanelWidth - 26);
    const int count = kind == 0 ? 0 : checks.Counts[static_cast<size_t>(kind)];
    if (count > 0) {
      const std::string n = std::to_string(count);
      DrawText(panel, PanelWidth - 3 - TextWidth(n), y + 2, n, Faint);
    }
    // Drawn after the picture, which would otherwise cover the frame's left side.
    if (picked) Frame(panel, 0, y, PanelWidth, PaletteRow, WarningInk);
  }

  // The line about the last thing done: whole while nothing else has
  // happened since it was said, over the top of the palette if it needs
  // the room; then in the two lines above the palette, cut short.
  const Pixel messageInk = editor.MessageWarns() ? WarningInk : Faint;
  const auto message = WrapText(editor.MessageIn(words), TextWidthMost);
  // A later change raises the editor's revision past the one kept with the message, which folds a
  // long message back to two lines. Three lines need a box down to y 58, over the first palette
  // row, so this must follow the palette.
  if (message.size() > static_cast<size_t>(MessageLines) && editor.MessageRevision() == editor.Revision()) {
    const int bottom = MessageTop + LineStep * static_cast<int>(message.size()) + 2;
    FillRect(panel, 0, MessageTop - 1, PanelWidth, bottom - MessageTop + 1, PanelColour);
    Frame(panel, 0, MessageTop - 1, PanelWidth, bottom - MessageTop + 2, messageInk);
    for (size_t i = 0; i < message.size(); ++i)
      DrawText(panel, TextLeft, MessageTop + LineStep * static_cast<int>(i), message[i], messageInk);
  } else {
    for (size_t i = 0; i < message.size() && i < static_cast<size_t>(MessageLines); ++i) {
      const int y = MessageTop + LineStep * static_cast<int>(i);
      // Line two alone would fit and show no sign of being cut; joined to line three it is too
      // wide, so DrawCut ends it with the ellipsis.
      if (i + 1 == static_cast<size_t>(MessageLines) && message.size() > i + 1) {
        DrawCut(panel, TextLeft, y, message[i] + " " + message[i + 1], messageInk);
      } else {
        DrawText(panel, TextLeft, y, message[i], messageInk);
      }
    }
  }

  // Under the palette: the checks, then the bot's lines, then the key
  // hints, which give way to the others when they leave no room.
  std::vector<std::pair<std::string, Pixel>> lines;
  for (const CheckLine& line : DescribeChecks(checks, words)) {
    for (std::string& part : WrapText(line.Text, TextWidthMost)) lines.emplace_back(std::move(part), line.Warning ? WarningInk : Ink);
  }
  for (const std::string& line : extras.BotLines) {
    for (std::string& part : WrapText(line, TextWidthMost)) lines.emplace_back(std::move(part), Ink);
  }
  const int room = (512 - ChecksTop) / LineStep;
  const auto hints = HintLines(words);
  // Goes negative when the checks and bot lines outnumber the room; `shown` is then negative too
  // and the hint loop does not run. With six lines in a room of eight, `spare` is 2, and the last
  // two hints stand at y 484 and 497.
  const int spare = room - static_cast<int>(lines.size());
  int y = ChecksTop;
  for (const auto& [text, ink] : lines) {
    DrawText(panel, TextLeft, y, text, ink, PanelWidth - 2);
    y += LineStep;
  }
  const int shown = std::min(spare, static_cast<int>(hints.size()));
  for (int i = 0; i < shown; ++i) {
    // The last lines of hints stay, since F1 names the help.
    const std::string& hint = hints[hints.size() - static_cast<size_t>(shown) + static_cast<size_t>(i)];
    DrawText(panel, TextLeft, 512 - (shown - i) * LineStep - 2, hint, Faint);
  }
}

// The two lists hold the same entries in the same order, and what they say of keys restates
// PressKey, so a changed key needs both edited. Plain text lines leave Heading at its default of
// false.
std::vector<HelpLine> EditorHelp(Language language, bool fromTitle) {
  if (language == Language::Japanese) {
    return {
        {fromTitle ? "ボード編集のヘルプ (F1 で閉じる)" : "ボード編集のヘルプ (F1 か Esc で閉じる)", true},
        {"マウス", true},
        {"左クリック・ドラッグ: 選んだ種類を塗る。右クリック・ドラッグ: 消す (0 にする)"},
        {"ホイール、パレットのクリック: 種類を選ぶ"},
        {"キー", true},
        {"矢印キー: 白い枠を動かす。Z でそこを塗り、X で消す。[ と ]: 前・次の種類"},
        {"PageUp, PageDown: 前・次の面。Tab, Shift+Tab: 次・前のセット"},
        {"Ctrl+C, Ctrl+V: 面をコピーし、別の面に貼り付ける"},
        {"Ctrl+S: 保存。Ctrl+Shift+S: データフォルダーごとコピーを作って保存"},
        {"元に戻す・やり直す", true},
        {"Ctrl+Z: 元に戻す。Ctrl+Y か Ctrl+Shift+Z: やり直す (面ごとに 500 回まで)"},
        {"チェック (パレットの下、編集のたびに新しくなる)", true},
        {"壊すべきブロックの数。錠に要る点をプレイで取れるか。壊すべきブロックすべてに球が届くか。"
         "すぐ打者をつぶすブロック、またはいちばん下のブロックに打者が届くまでの時間。"
         "赤い行: このままではクリアできない"},
        {"F5 テストプレイ", true},
        {"編集したままの面を、そのモードで、ゲームの始めの残機で遊ぶ。クリアか"
         "ゲームオーバー、または Esc で編集に戻る。最高得点は残らない"},
        {"F6 ボットのチェック", true},
        {"ボットが裏でこの面を 5 回遊び、次に中くらいの腕前の人のように 5 回遊ぶ。"
         "その間も編集を続けられる。クリアした回数、時間の中央値、失った球の数を示す"},
        {"閉じる", true},
        {fromTitle ? "Esc かウィンドウを閉じるとタイトルに戻る。未保存の編集があるときは 2 回で戻る"
                   : "未保存の編集があるときは、ウィンドウを 2 回閉じると終わる"},
    };
  }
  return {
      {fromTitle ? "Board editor help (F1 closes it)" : "Board editor help (F1 or Esc closes it)", true},
      {"The mouse", true},
      {"Left click or drag: paint the kind picked. Right click or drag: clear to 0."},
      {"The wheel, or a click on the palette: pick the kind."},
      {"Keys", true},
      {"Arrow keys: move the white frame; Z paints there, X clears. [ and ]: the previous or next kind."},
      {"PageUp, PageDown: the previous or next board. Tab, Shift+Tab: the next or previous set."},
      {"Ctrl+C, Ctrl+V: copy the board, paste it onto another."},
      {"Ctrl+S: save. Ctrl+Shift+S: save a copy of the whole data folder with the edits."},
      {"Undo and redo", true},
      {"Ctrl+Z: undo. Ctrl+Y or Ctrl+Shift+Z: redo (500 steps on each board)."},
      {"The checks (under the palette, up to date with every edit)", true},
      {"How many blocks must go; whether the plays can score the runs the locks need; whether the ball "
       "gets to every block that must go; blocks that crush the batter at once, or how soon he meets the "
       "lowest one. Red lines: the board cannot be cleared as it stands."},
      {"F5: test play", true},
      {"Plays the board as edited in its mode, with the lives a game starts with, until it is cleared or "
       "lost, or Esc: then the editor comes back. A test play keeps no best score."},
      {"F6: the bot check", true},
      {"The bot plays the board five times in the background, then five times as a player of middling "
       "skill, while you go on editing: how many plays cleared it, the median time, the balls lost."},
      {"Closing", true},
      {fromTitle ? "Esc, or closing the window, goes back to the title; with unsaved edits, at the second time."
                 : "With unsaved edits, the window closes at the second close."},
  };
}

int DrawEditorHelp(Surface& back, Language language, bool fromTitle) {
  constexpr int Left = 12;
  constexpr int Width = 512 - 2 * Left;
  FillRect(back, 0, 0, 512, 512, PanelColour);
  Frame(back, 2, 2, 508, 508, Faint);
  int y = 8;
  for (const HelpLine& line : EditorHelp(language, fromTitle)) {
    if (line.Heading && y > 8) y += 4;
    for (const std::string& part : WrapText(line.Text, line.Heading ? Width : Width - 8)) {
      DrawText(back, line.Heading ? Left : Left + 8, y, part, line.Heading ? WarningInk : Ink);
      y += LineStep;
    }
  }
  // The y just below the last line, so it includes the 8 pixels above the first one.
  return y;
}

void DrawEditor(Game& game, const Editor& editor, const ViewExtras& extras) {
  GameState& s = game.State;
  // The board as the stage mode draws it, kind by kind, nothing breaking.
  s.GameMode = ModeStages;
  s.Grid = editor.Current();
  s.Grid.Breaking.fill(0);
  Surface& back = game.Picture.BackBuffer;
  Blit(back, 0, 0, 512, 512, game.Sheets.Picbackbmp, 0, 0, RasterOp::Copy);
  DrawBoard(game, StageGrid::Rows);
  // Cells are 64 by 16, so row 2, column 3 starts at (192, 32). The white frame with a black one
  // inside it shows on light and dark blocks alike.
  const int cx = 64 * editor.CursorCol();
  const int cy = 16 * editor.CursorRow();
  Frame(back, cx, cy, 64, 16, White);
  Frame(back, cx + 1, cy + 1, 62, 14, Black);
  if (extras.Help) DrawEditorHelp(back, extras.Words, extras.FromTitle);
  DrawEditorPanel(game.Picture.Picture1, game.Sheets, editor, extras);
  game.Picture.PanelVisible = true;
}

std::optional<std::pair<int, int>> CellAt(int x, int y) {
  // The bounds come before the division because it rounds toward zero: x -5 would give column 0.
  // The point (130, 40) is row 2, column 2.
  if (x < 0 || y < 0 || x >= 512 || y >= 512) return std::nullopt;
  return std::make_pair(y / 16, x / 64);
}

std::optional<int> PaletteKindAt(int x, int y) {
  if (x < Screen::PanelX || x >= Screen::Width || y < PaletteTop) return std::nullopt;
  // The test against PaletteTop has to come first here too: y 40 would give -6 / 16, which is 0,
  // the empty kind. y 100 gives 54 / 16, kind 3.
  const int kind = (y - PaletteTop) / PaletteRow;
  if (kind >= PaletteKinds) return std::nullopt;
  return kind;
}

}  // namespace pomute::editor

/*
 * Turns one key press into calls on the editor, and hands back what only the front end can do. The
 * help and Escape are settled first, then a switch runs the rest; whether the help is up lives in
 * the caller's `help`, which is changed here.
 */
#include "editor/editor_keys.h"

namespace pomute::editor {

KeyAsk PressKey(Editor& ed, bool& help, bool fromTitle, const KeyPress& press) {
  const bool ctrl = press.Ctrl;
  // Toggles, the clipboard, saving and the F5 and F6 requests act once per press; moving,
  // painting, undo and redo go on while the key is held.
  const bool once = !press.Repeat;
  if (press.Key == EditorKey::F1 || (help && press.Key == EditorKey::Escape)) {
    if (once) help = !help;
    return KeyAsk::Nothing;
  }
  // The Escape that closed the help returned above, and its repeats fail `once`, so holding it
  // down never leaves too.
  if (press.Key == EditorKey::Escape) return fromTitle && once ? KeyAsk::Leave : KeyAsk::Nothing;
  if (press.Key != EditorKey::Other) help = false;
  switch (press.Key) {
    case EditorKey::Left: ed.MoveCursor(0, -1); break;
    case EditorKey::Right: ed.MoveCursor(0, 1); break;
    case EditorKey::Up: ed.MoveCursor(-1, 0); break;
    case EditorKey::Down: ed.MoveCursor(1, 0); break;
    case EditorKey::Z:
      if (ctrl) {
        press.Shift ? ed.Redo() : ed.Undo();
      } else {
        ed.PaintAtCursor(static_cast<int16_t>(ed.Kind()));
      }
      break;
    case EditorKey::Y:
      if (ctrl) ed.Redo();
      break;
    case EditorKey::X:
      if (!ctrl) ed.PaintAtCursor(0);
      break;
    case EditorKey::C:
      if (ctrl && once) ed.Copy();
      break;
    case EditorKey::V:
      if (ctrl && once) ed.Paste();
      break;
    case EditorKey::S:
      if (ctrl && once) press.Shift ? ed.SaveCopy() : ed.Save();
      break;
    case EditorKey::LeftBracket: ed.StepKind(-1); break;
    case EditorKey::RightBracket: ed.StepKind(1); break;
    case EditorKey::PageUp: ed.StepBoard(-1); break;
    case EditorKey::PageDown: ed.StepBoard(1); break;
    case EditorKey::Tab: ed.StepSet(press.Shift ? -1 : 1); break;
    case EditorKey::F5: return once ? KeyAsk::TestPlay : KeyAsk::Nothing;
    case EditorKey::F6: return once ? KeyAsk::BotCheck : KeyAsk::Nothing;
    default: break;
  }
  return KeyAsk::Nothing;
}

}  // namespace pomute::editor

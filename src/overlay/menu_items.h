// The Esc menus: the one over a game and the one over the title, each a
// list of entries drawn top to bottom. An entry is a label and what taking
// it does; a new entry is a line in its menu's list and a case where the
// overlay acts on its choice.
#pragma once

#include <vector>

#include "overlay/texts.h"

namespace pomute {

enum class MenuChoice {
  Continue,  // back to the game
  ToTitle,   // the game ends as it ends when it is over
  Options,   // the options screen
  Start,     // the title chooses the row under its cursor
  Help,      // the help, as F1 opens it
  Quit,      // the program ends, as closing the window ends it
  EditBoards,  // the board editor takes the window; closing it comes back
  Tables,      // the score tables, over the title
  NextBoardSet,  // the next board set in play, as the set key steps to it
  Daily,         // the day's game of the online board, as the daily key asks for it
};

struct MenuItem {
  Words Label;
  MenuChoice Choice;
};

// Over a game. "To the title" stays the second row: the paused window's
// way out (Esc, down, Z) and older recordings reach it so.
inline const std::vector<MenuItem>& GameMenu() {
  static const std::vector<MenuItem> items = {
      {Words::MenuContinue, MenuChoice::Continue},
      {Words::MenuTitle, MenuChoice::ToTitle},
      {Words::MenuOptions, MenuChoice::Options},
  };
  return items;
}

// Over the title. Quit stays the last row.
inline const std::vector<MenuItem>& TitleMenu() {
  static const std::vector<MenuItem> items = {
      {Words::MenuStart, MenuChoice::Start},
      {Words::MenuOptions, MenuChoice::Options},
      {Words::MenuHelp, MenuChoice::Help},
      {Words::MenuEditBoards, MenuChoice::EditBoards},
      {Words::MenuTables, MenuChoice::Tables},
      {Words::MenuNextBoardSet, MenuChoice::NextBoardSet},
      {Words::MenuDaily, MenuChoice::Daily},
      {Words::MenuQuit, MenuChoice::Quit},
  };
  return items;
}

}  // namespace pomute

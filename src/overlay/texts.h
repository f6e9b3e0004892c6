// Everything the overlay says, in Japanese and in English. Every character
// of these texts has a glyph in the overlay's font (tools/make_font.py reads
// this folder's texts.cpp to make it).
#pragma once

#include <cstdint>
#include <vector>

#include "overlay/language.h"

namespace pomute {

enum class Words {
  TitleControls,  // the title's line of keys
  GameOver,
  AllCleared,
  Score,
  BlockCount,
  NewBest,
  Visitors,  // team 0, batting first
  Home,      // team 1
  VisitorsWin,
  HomeWins,
  Goal,
  Out,
  Quit,      // the result line of a game left for the title
  Miss,
  PressZ,    // under a banner that waits for a press
  PauseKeys, // under the paused marker
  Paused,
  MenuContinue,
  MenuTitle,
  MenuKeys,
  HelpTitle,
  HelpKeys,  // how to turn and close the help's pages
  HelpClose, // how to close a help of one page
  Legend,    // the heading of the block legend
  Muted,
  Unmuted,
  Demo,       // over a demo playing on the title
  Continued,  // over a game continued from the stage it reached
  SettingsLineSkipped,  // a line of the settings file skipped: '#' stands for its number
  MoreSettingsSkipped,  // and how many more: '#' stands for the number
  TitleControlsContinue,  // the title's line of keys on a row X continues: '#' stands for the stage
  ContinueFrom,   // beside a stage mode's best: '#' stands for the stage X continues from
  GaugeGoal,      // the end of the side-scroller's gauge
  EnemiesHeading, // the heading of the side-scroller's enemies in its help
  MenuOptions,    // the menus' way to the options screen
  MenuStart,      // the title menu's: start the mode under the cursor
  MenuHelp,       // the title menu's: the help
  MenuQuit,       // the title menu's: end the program
  OptionsTitle,   // the options screen's heading
  OptionsKeys,    // how to use it
  OptLanguage, OptVolume, OptMusicVolume, OptMute, OptScale, OptFullscreen, OptDemoIdle,
  OptKeyLeft, OptKeyRight, OptKeyUp, OptKeyDown, OptKeyButton1, OptKeyButton2, OptKeyPause, OptKeyMute,
  OptKeyHelp, OptKeyMenu,
  OptPadButton1, OptPadButton2, OptPadPause,
  OptReset,
  ValueAuto, ValueJapanese, ValueEnglish, ValueOn, ValueOff, ValueNever,
  ValueScale,     // '#' stands for the scale
  ValueSeconds,   // '#' stands for the seconds
  PressNewKey,    // waiting for a key: how to give up
  PressPadButton, // waiting for a pad button
  KeyTaken,       // a key bound to another game key: '#' stands for its name
  ResetAsk,       // the reset asks first
  OptSpeed,       // the game speed assist's row
  OptPointer,     // the pointer's row
  PageHelp,       // the page's help line under the picture
  OptFullscreenSize, ValueWholeMultiples, ValueFill,
  BoardSetKey,    // on the title, before the board set in play: the key that steps through the sets
  ShippedSet,     // the name of the shipped board set
  EditorKey,      // on the title, under the line of keys: the key that opens the board editor
  StageChoice,    // on a stage mode's row: the stage Z starts at, '#' for its number
  MenuEditBoards, // the title menu's: the board editor
  MenuTables,     // the title menu's: the score tables
  MenuNextBoardSet, // the title menu's: the next board set in play
  OptOnline,      // the online score board's row: whether games are offered to the server
  OnlineOffer,    // a game's result: offering it to the online board
  OnlineSending,  // while it is sent
  OnlineRank,     // its places on the online board: '#' for all time, this week, today in turn
  OnlineRefused,  // the board refused it: its reason follows
  OnlineKept,     // no network: kept, sent later
  OnlineClose,    // how to close the answer
  DailyNeedsBoard,  // the daily key without an online board
  DailyWaiting,     // the daily key: the day's seed is being fetched
  DailyFailed,      // the day's seed could not be had: the reason follows
  DailyRecording,   // the daily key while the run records to a file
  OnlineRankDaily,  // the day's game's place on the day's board: '#'
  MenuDaily,        // the title menu's: the day's game of the online board
  OnlineOwnBoards, // a game played on the player's own boards (or after one): the board cannot take it
  Count_,
};

const char* Say(Words words, Language language);

// One line on what a block kind (1..21) does; empty for other kinds.
const char* BlockMeaning(int kind, Language language);

// One line on what a side-scroller enemy kind (ActorWalker..ActorFleer)
// does; empty for other kinds.
const char* EnemyMeaning(int kind, Language language);

// The help's lines on the controls of a mode (GameMode), the keys common
// to every mode last.
std::vector<const char*> ModeControls(int16_t mode, Language language);

// The name of a mode as the title shows it ("ノーマル", "Normal stages").
const char* ModeName(int16_t mode, Language language);

}  // namespace pomute

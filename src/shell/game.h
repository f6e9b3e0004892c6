// Everything one running game owns: its state, its sprite sheets, its
// window picture, the machine it runs on and the folder its files live in.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "events/game_events.h"
#include "gfx/screen.h"
#include "gfx/sheets.h"
#include "shell/platform.h"
#include "shell/best_score_read.h"
#include "shell/game_state.h"
#include "shell/language.h"
#include "shell/stages_reached.h"

namespace pomute {

struct Game;

// Something that runs beside the rules on every frame, such as the
// overlay: it follows each frame once the driver has run, and may hold the
// game still (a menu over it) for as many frames as it likes.
class FrameCompanion {
 public:
  virtual ~FrameCompanion() = default;
  // Whether the next frame runs no driver: the back buffer is then not
  // cleared and keeps the last picture, and nothing of the game moves.
  virtual bool HoldsGame() const = 0;
  // After the frame's driver, or in its place while the game is held.
  virtual void FollowFrame(Game& game) = 0;
};

struct Game {
  explicit Game(Platform& machine, std::filesystem::path programDir)
      : Machine(machine), ProgramDir(std::move(programDir)), SaveDir(ProgramDir) {}

  GameState State;
  SpriteSheets Sheets;
  Screen Picture;
  Platform& Machine;
  std::filesystem::path ProgramDir;  // holds the data folders
  std::filesystem::path SaveDir;     // holds user_data (the best scores)
  // The set of pictures that carry words, chosen before StartUp loads them.
  Language Words = Language::Japanese;
  // Whether the run writes the player's records (the best scores and the
  // stages reached) back to SaveDir: false with --no-save, for a recording
  // played in the window, a demo and the editor's test play; they are
  // still read.
  bool WritesRecords = true;
  int64_t FrameCount = 0;            // frames run so far
  // True for a demo: it reads no best score (and writes no record either),
  // so that it plays the same whatever the player has scored and leaves
  // the player's records as they were; the overlay marks it as a demo.
  bool IsDemo = false;
  // False for a run whose input is a script (a recording replayed,
  // headless or in the window): it continues from the stages reached that
  // the recording noted and writes none back, so that the player's own
  // continue points stay as they were.
  bool WritesStagesReached = true;
  // Where each stage mode's latest game ended, for a continue from the
  // title (read at start-up from user_data, or from a recording's head).
  StagesReached Reached;
  // The name of the board set the stage modes play (empty: the shipped
  // one), for the title to show; its boards are the state's stored boards.
  std::string BoardSetName;
  // Whether the title's set key has other sets to step through.
  bool ChoosesBoardSet = false;
  // The highest stage each stage mode ever reached, up to which the title
  // lets the player choose where a game starts (read with Reached, or from
  // a recording's head: one without says stage 1 only), and the stage
  // chosen on each mode's row (0 or 1: the first). No part of the state.
  StagesReached Highest;
  StagesReached ChosenStage;
  int16_t StageHoldTicks = 0;  // frames left or right has been held on the title
  // What the last frame's driver reported, for the sound and the overlay;
  // no part of the state and never read by the rules.
  GameEvents Events;
  // Runs beside the rules on every frame, or null.
  FrameCompanion* Companion = nullptr;
  // What the title read from the chosen mode's best file: the whole value
  // (the state keeps only 16 bits of it) and whether the file could be
  // read, for the save at the game's end. No part of the state.
  BestScoreRead ChosenBest;
  // The game speed in per cent: 100, the rules' pace, or the assist's 85,
  // 70 or 55. It changes when frames start, never what they do; below 100
  // the best scores are kept apart from the rules' (see game_speed.h).
  int16_t Speed = 100;
  // Set by a driver that cannot go on because a data file it reads is
  // missing or broken: one line naming the file and what is wrong. The
  // frame loop then stops and the program exits with status 1.
  std::string FatalError;
};

}  // namespace pomute

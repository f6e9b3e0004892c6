// Playing: a whole game from the title as a player would (choose the
// mode's row, play to the mode's end with the lives the game gives), or
// one board alone, set up directly in the state, to measure it.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "autoplay/mode_table.h"
#include "autoplay/recorder.h"
#include "shell/game_state.h"

namespace pomute::autoplay {

struct RunOptions {
  std::filesystem::path ProgramDir;  // holds the data folders
  std::filesystem::path SaveDir;     // whose user_data holds the best scores read
  uint32_t Seed = 1;
  int64_t FrameLimit = 60000;        // per board, or per game without boards
  int Skill = 0;                     // 1 to 10: the person-like bot of the stage modes; 0: the best bot
  int64_t StopAfter = 0;             // frames after which a whole game stops, as planned; 0: never
  // PlayBoard: the board to play in place of the stored one (a board
  // being edited that is not saved yet).
  std::optional<StageGrid> Board;
  // Set from another thread to give up: the play ends before its next
  // frame, unfinished, and its private save folder is removed as ever.
  const std::atomic<bool>* GiveUp = nullptr;
};

// One board played, or the one game of a mode without boards.
struct BoardRow {
  std::string Mode;
  uint32_t Seed = 0;
  int Board = 0;         // 1 for the first board; 0 where a mode has none
  bool Cleared = false;  // the board cleared; the game ended properly
  int64_t Frames = 0;    // frames spent on it, banners included
  int BallsLost = 0;     // balls lost and batters crushed
  int32_t Score = 0;     // the score when it ended
  int Bonus = -1;        // the stage bonus earned; -1 where there is none
  std::string Note;      // what else there is to say (a baseball result)
};

struct GameResult {
  std::string Mode;
  std::vector<BoardRow> Rows;
  bool Finished = false;  // ended as the mode should: last stage, result, goal
  std::string Ending;     // how it ended, for a person
  std::string StartError;  // set when the game could not start at all (no data, no save folder)
  int64_t Frames = 0;
  Recorder Record;
  nlohmann::json FinalState;  // the state dump after the last frame
  long Decisions = 0;
  long FramesLooked = 0;
  double Seconds = 0;  // wall time
};

// A whole game from the title.
GameResult PlayGame(const PlayedMode& mode, const RunOptions& options);

// Board `board` (1 for the first) alone, from its round set-up with the
// lives a game starts with.
GameResult PlayBoard(const PlayedMode& mode, int board, const RunOptions& options);

// The keys that take the title's cursor from row `from` to row `to` and
// choose it: let go of the buttons, one press of up or down per row, then
// the bunt button.
std::vector<Keys> TitleKeys(int from, int to);

}  // namespace pomute::autoplay

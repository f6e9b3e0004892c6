// Best scores: one small text file per mode in "user_data" beside the
// program (or in the player's data folder for an installed game, see
// shell/folders.h), holding the digits of the score followed by CR LF.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "shell/atomic_file.h"
#include "shell/best_score_read.h"
#include "shell/game_state.h"

namespace pomute {

struct Game;

struct BestScoreSlot {
  const char* RelativePath;  // under the folder holding user_data (Game::SaveDir)
  int16_t GameState::*Best;  // the variable the title reads it into
};

// The file and variable of a mode, or nothing for modes without a best.
std::optional<BestScoreSlot> BestScoreFor(int16_t mode);

// Reads the first number of the file, without waiting on a named pipe or
// reading past MaxBestScoreBytes.
BestScoreRead ReadBestScoreFile(const std::filesystem::path& path);

// The 16-bit best the rules keep for a read: its value clamped into the
// 16-bit range, 0 for anything but a number.
int16_t BestForRules(const BestScoreRead& read);

// Both in one: a missing, empty or malformed file reads as 0, and so does
// anything but a plain file of at most MaxBestScoreBytes (a folder, a named
// pipe, a link to a device).
int16_t ReadBestScore(const std::filesystem::path& path);

// The first number of the bytes of a best file, whole (a huge one stops
// growing past 10^15), or nothing when they hold none.
std::optional<int64_t> ParseWholeBestScore(const std::string& text);

// The same, clamped into the 16-bit range; 0 when there is none.
int16_t ParseBestScore(const std::string& text);

// Far more than the digits of any score and a line end.
constexpr size_t MaxBestScoreBytes = 4096;

// The bytes a stored score is written as: its digits, then CR LF.
std::string BestScoreText(int32_t score);

// Writes Player.Score to the current mode's file when it beats both
// `read` (what the title read when the mode was chosen) and what the file
// holds at that moment, read again under a lock on the folder: the file
// keeps the larger of the two, so that of two games of one mode played at
// once the better stays, whichever ends last. Replaces the file atomically
// so that it is never left empty or half-written. A file that cannot be
// read (when the mode was chosen or now) is never replaced: the save is
// skipped with one line. A malformed one is first kept as NAME.bad
// (replacing an older one), with one line. A failure prints one line and
// play goes on. Returns false only when a save was due and did not happen.
bool SaveBestScore(const GameState& s, const BestScoreRead& read, const std::filesystem::path& saveDir);

// The same with the 16-bit best held in the state taken as what was read.
bool SaveBestScore(const GameState& s, const std::filesystem::path& saveDir);

// Into the game's own user_data folder (game.SaveDir), with what the title
// read for the mode (game.ChosenBest) or, for a game the title did not
// start, the best held in the state; unless the game keeps no best scores
// (then nothing is written).
bool SaveBestScore(const Game& game);

}  // namespace pomute

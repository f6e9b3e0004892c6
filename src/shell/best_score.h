// Best scores: one small text file per mode in "user_data" beside the
// program (or in the player's data folder for an installed game, see
// shell/folders.h), holding the digits of the score followed by CR LF.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "shell/atomic_file.h"
#include "shell/game_state.h"

namespace pomute {

struct Game;

struct BestScoreSlot {
  const char* RelativePath;  // under the folder holding user_data (Game::SaveDir)
  int16_t GameState::*Best;  // the variable the title reads it into
};

// The file and variable of a mode, or nothing for modes without a best.
std::optional<BestScoreSlot> BestScoreFor(int16_t mode);

// Reads the first number of the file. A missing, empty or malformed file
// reads as 0, and so does anything but a plain file of at most
// MaxBestScoreBytes (a folder, a named pipe, a link to a device); a number
// outside the 16-bit range is clamped into it.
int16_t ReadBestScore(const std::filesystem::path& path);

// The same, for the bytes of the file.
int16_t ParseBestScore(const std::string& text);

// Far more than the digits of any score and a line end.
constexpr size_t MaxBestScoreBytes = 4096;

// The bytes a stored score is written as: its digits, then CR LF.
std::string BestScoreText(int32_t score);

// Writes Player.Score to the current mode's file when it beats the best
// held in memory, replacing the file atomically so that it is never left
// empty or half-written. A failure prints one line and play goes on.
// Returns false only when a save was due and failed.
bool SaveBestScore(const GameState& s, const std::filesystem::path& saveDir);

// The same, into the game's own user_data folder (game.SaveDir); a demo
// (game.KeepsRecords false) saves nothing.
bool SaveBestScore(const Game& game);

}  // namespace pomute

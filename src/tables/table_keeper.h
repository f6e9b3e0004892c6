// Entering the player's games in the score tables as they end: after
// every frame of the player's game (never a demo's), a game of a mode with
// a table that ended there is saved into its table, with the run's tape up
// to that frame as its recording, when it has a place among the ten. A
// game that keeps no records (--no-save, a recording played in the
// window, a demo) enters nothing. Each board set keeps its own tables, in
// the folder that keeps its best scores: a game enters the table of the
// set it was played on.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "run/input_tape.h"
#include "run/run.h"
#include "tables/game_watch.h"
#include "tables/score_table.h"

namespace pomute {

// A game that has a place in its table, waiting for its name.
struct PendingEntry {
  int16_t Mode = 0;
  size_t Place = 0;  // where it would stand, as the table was when it ended
  TableEntry Entry;
  std::string Recording;
  // The folder holding user_data of the board set it was played on (empty:
  // the keeper's own).
  std::filesystem::path SaveDir;
};

class TableKeeper final : public FrameFollower {
 public:
  // `tape`: the run's input (null: the games are kept without recordings).
  // `saveDir`: where the shipped set's tables are kept; a player's set
  // keeps its own in the folder the game keeps its bests in.
  TableKeeper(const Game& player, std::filesystem::path saveDir, const InputTape* tape, std::string defaultName);

  void AfterFrame(const Game& game) override;

  // Games that have a place are handed to `ask` for their names (it saves
  // them with Save) instead of being saved at once under the default name.
  void AskNamesThrough(std::function<void(PendingEntry)> ask) { ask_ = std::move(ask); }
  // Saves a game under `name` (the default when empty), remembered as the
  // default for the next one. Returns its place, or nothing (said in one line).
  std::optional<size_t> Save(PendingEntry pending, const std::string& name);

  const std::string& DefaultName() const { return defaultName_; }
  // Where an entry's time comes from (seconds since 1970, UTC).
  void TellTimeBy(std::function<int64_t()> now) { now_ = std::move(now); }

 private:
  const Game& player_;
  std::filesystem::path saveDir_;
  const InputTape* tape_;
  std::string defaultName_;
  GameWatch watch_;
  std::function<void(PendingEntry)> ask_;
  std::function<int64_t()> now_;
};

}  // namespace pomute

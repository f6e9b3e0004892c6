// Playing a submitted recording again, as
//   pomute --headless --seed S --input FILE
// plays it, from the title, with the server's own data, up to the end of
// the game asked for (a run's recording may hold several, one after the
// other), and telling what that game was: its mode, its score and how many
// frames it lasted. Nothing
// is drawn on the way (the rules run as they always do; the picture is seen
// by nobody), and nothing is written: no best score, no stage reached.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "gfx/surface.h"

namespace pomute::server {

// The limits of one replay.
struct ReplayLimits {
  int64_t MaxFrames = 2000000;  // a longer recording is refused unplayed
  double MaxCpuSeconds = 10;    // a replay that takes longer is stopped
  bool CheckData = true;        // refuse a recording whose head names other data
};

enum class ReplayEnd {
  Ended,        // a game was chosen on the title and came to its end
  NoGameEnd,    // the recording stops before its game ends (or never starts one)
  TooLong,      // more frames than the limit
  OverBudget,   // the replay took more CPU time than its budget
  Unreadable,   // not an input script, or no seed in its head
  OtherData,    // its head names no data fingerprint, or another one, or a game
                // up to the one asked for was played on a player's own board set
  GameFailed,   // the game could not start or stopped (a data file missing)
};

struct ReplayResult {
  ReplayEnd End = ReplayEnd::Unreadable;
  std::string Why;            // for a person, when it did not end well
  uint32_t Seed = 0;          // from the recording's head
  std::optional<std::string> Fingerprint;  // the data fingerprint in its head
  std::string BoardSet;       // OtherData: the player's board set a game was played on
  int64_t Game = 0;           // which game of the recording it was, from 1
  int16_t Mode = 0;           // the game's mode number
  std::string ModeName;       // "stages", ...
  int32_t Score = 0;          // as the game reports it at its end
  int32_t Stage = 0;          // the stage it ended on (from 1), stage modes only
  int64_t Frames = 0;         // the game's frames, from its first in the mode to its end
  int64_t TotalFrames = 0;    // the frames replayed, from the title
  std::string Result;         // how it ended: "game over", "all cleared", "won", "goal", ...
  int16_t Runs[2] = {0, 0};   // the baseball game's runs, away and home
  double CpuSeconds = 0;
};

// The modes a board keeps, by name, and back; -1 / "" for none.
int16_t ModeOfName(const std::string& name);
std::string NameOfMode(int16_t mode);
// Every mode name, in the order the title lists them.
const std::vector<std::string>& ModeNames();

// The seed a recording's head names ("--seed N"), or nothing.
std::optional<uint32_t> SeedInHead(const std::vector<std::string>& comments);

// Plays recordings with the data of one program folder. The pictures are
// decoded once and handed to every replay; it may be used from many
// threads at once.
class Replayer {
 public:
  explicit Replayer(std::filesystem::path programDir);
  ~Replayer();
  Replayer(const Replayer&) = delete;
  Replayer& operator=(const Replayer&) = delete;

  // Loads the pictures and checks that a game starts; false with `error`.
  bool Ready(std::string& error);
  const std::string& Fingerprint() const { return fingerprint_; }
  const std::filesystem::path& ProgramDir() const { return programDir_; }

  // Plays the recording to the end of its `game`th game (from 1). Every
  // game up to it must have been played on the shipped boards: the server
  // has no others, and a game on other boards leaves the run where this
  // replay cannot follow it.
  ReplayResult Play(const std::string& recording, const ReplayLimits& limits, int64_t game = 1) const;

  // The picture at `path`, decoded once.
  bool Picture(const std::filesystem::path& path, Surface& out, std::string& error) const;

 private:
  std::filesystem::path programDir_;
  std::filesystem::path emptySaves_;  // a folder with no records in it
  std::string fingerprint_;
  mutable std::mutex picturesLock_;
  mutable std::map<std::filesystem::path, std::shared_ptr<const Surface>> pictures_;
};

}  // namespace pomute::server

// The stage where each stage mode's latest game ended, kept so that the
// player can continue from there: one small file in user_data,
// "つづき.txt", one line a mode that has a stage to continue from,
//   stages 5      uniform 3      extra 2      hybrid 7
// (the normal, uniform, extra and hybrid stages; stage 1 is the first),
// each line ended by CR LF. A game that ends at stage 2 or later, by the
// game over or by leaving it, is remembered; one that clears the mode's
// last stage is forgotten; one that ends at stage 1 leaves what was there.
// Beside them the file keeps the highest stage each mode ever reached,
// which the title lets the player start from:
//   highest stages 9      highest extra 4
// (a continue line counts as reached too, so an older file gives them).
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pomute {

struct Game;

struct StagesReached {
  // By mode, in the order stages, uniform, extra, hybrid; 0 for none, else
  // the stage (from 2) a continue starts at.
  std::array<int16_t, 4> Stage{};

  bool operator==(const StagesReached&) const = default;
};

constexpr char StagesReachedFile[] = "user_data/つづき.txt";

// The stage a continue of `mode` starts at, or 0 when there is none (or
// the mode is not a stage mode). The same reads any StagesReached by mode.
int16_t ContinueStage(const StagesReached& reached, int16_t mode);
// Sets `mode`'s stage in `reached`; nothing for a mode that is not a stage mode.
void SetStageOf(StagesReached& reached, int16_t mode, int16_t stage);

// The stage number of the last stage `mode` plays; 0 for a mode that is
// not a stage mode.
int16_t LastStageOf(int16_t mode);

// Far more than the four lines need.
constexpr size_t MaxStagesReachedBytes = 4096;

// Reads the bytes of the file. A line that is not one of the lines above
// (an unknown name, a stage outside the mode's, two on one line) is
// skipped, and so is a mode's second line; every other line counts.
StagesReached ParseStagesReached(const std::string& text);
std::string StagesReachedText(const StagesReached& reached);

// The file's bytes with `mode`'s line replaced by one for `stage` (in the
// place of its first line, else at the end), or taken out for stage 0.
// Every other line, the ones that cannot be read included, stays as it was.
std::string MergeStageReached(const std::string& text, int16_t mode, int16_t stage);

// Reads the file under `saveDir`; a missing or unreadable file, or anything
// but a plain small file, reads as none.
StagesReached ReadStagesReached(const std::filesystem::path& saveDir);

// The highest stage each mode ever reached (from 2; 0: stage 1 only), from
// the file's "highest NAME N" lines and its continue lines, whichever is
// higher. A line that cannot be read counts for nothing; a bad file, as
// above, reads as stage 1 only.
StagesReached ParseHighestStages(const std::string& text);
StagesReached ReadHighestStages(const std::filesystem::path& saveDir);
// The file's bytes with `mode`'s highest line set to `stage` (or taken out
// for 0), every other line as it was.
std::string MergeHighestStage(const std::string& text, int16_t mode, int16_t stage);

// A recording's head line that holds the highest stages the game could
// start from, so that a replay chooses among the same:
//   # highest stages: stages 9 extra 4
std::string HighestStagesHeadLine(const StagesReached& highest);
std::optional<StagesReached> HighestStagesInHead(const std::vector<std::string>& comments);

// The same as one line for a recording's head ("stages 5 extra 2"; "none"),
// and back; nothing when the words are not such a line.
std::string StagesReachedWords(const StagesReached& reached);
std::optional<StagesReached> ParseStagesReachedWords(const std::string& words);

// A recording's head line that holds the stages reached the game started
// with, so that a replay continues as the recorded game did:
//   # stages reached: stages 5 extra 2
std::string StagesReachedHeadLine(const StagesReached& reached);
// The stages reached that such a line among a script's leading comments
// gives; nothing when none does.
std::optional<StagesReached> StagesReachedInHead(const std::vector<std::string>& comments);

// A stage game has ended at `stageNo` (from 0; for a cleared last stage,
// one past it): updates game.Reached and game.Highest and, for a game that
// keeps its records, merges the mode's lines into the file as it stands at
// that moment (what other games sharing the folder saved stays, and the
// higher of two highest stages), replacing it atomically. A file that is there but cannot be read is never replaced.
// A failed write prints one line and play goes on.
void NoteStageReached(Game& game, int16_t mode, int16_t stageNo, bool clearedAll);

}  // namespace pomute

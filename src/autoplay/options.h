// pomute-autoplay's command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "autoplay/mode_table.h"

namespace pomute::autoplay {

struct Options {
  bool Help = false;
  std::vector<PlayedMode> Modes;  // in the order given; the normal stages by default
  bool AllBoards = false;       // --board all
  int Board = 0;                // --board N (1 for the first); 0 plays whole games
  std::string DataDir;          // empty: as the game finds its folders
  uint32_t Seed = 1;
  int Seeds = 1;  // each game or board is played with seeds Seed, Seed + 1, ...
  int64_t FrameLimit = 60000;
  int Skill = 0;  // --skill S: 1 to 10, a person-like player of the stage modes; 0 (max): the best bot
  int64_t StopAfter = 0;  // a whole game stops after this many frames in all (a demo); 0: never
  int Jobs = 1;
  std::string ReportFile;  // a Markdown table for a person
  std::string CsvFile;     // the same rows for a chart
  std::string RecordDir;   // one input script per whole game
  std::string DumpStateFile;  // the final state of the one whole game played
};

// Parses the arguments after the program name; nothing and `error` when
// they are wrong.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);

std::string OptionsUsage();

}  // namespace pomute::autoplay

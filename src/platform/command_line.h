// The program's command line. Tests and tools rely on these options, so
// they are only ever extended, never changed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pomute {

struct CommandLine {
  bool Help = false;
  bool Version = false;
  bool Headless = false;
  bool Fullscreen = false;
  bool Windowed = false;              // start in a window whatever the settings say
  bool Fit = false;                   // fullscreen: the largest size that fits, not only whole multiples
  bool Stats = false;
  bool Edit = false;                  // open the board editor instead of the game
  bool NoSave = false;                // write no best score
  int Scale = 1;
  bool ScaleGiven = false;            // --scale was given (it wins over the settings file)
  std::optional<int64_t> Frames;
  std::optional<uint32_t> Seed;
  std::optional<int32_t> ClockStart;  // headless: the simulated clock's first reading
  std::optional<int> Demo;            // play shipped demo N (1 for the first), then exit
  int DemoIdle = 20;                  // seconds of title with nothing pressed before a demo; 0: never
  bool DemoIdleGiven = false;         // --demo-idle was given (it wins over the settings file)
  std::string DataDir;                // empty: the folder holding the executable
  std::string InputFile;              // headless: the input; in the window: a demo to play
  std::string RecordFile;             // write what the game read, as an input script
  std::string ScreenshotFile;
  std::string ScreenshotOverlayFile;  // the picture with the overlay over it
  std::string DumpStateFile;
  std::string Language;               // "en" or "ja"; empty: from the locale
  // Sound: silence, the volume of all sound and of the music alone (0..100;
  // unset, the player's settings or 100), and headless, the run's sound
  // written to a WAV file.
  bool Mute = false;
  std::optional<int> Volume;
  std::optional<int> MusicVolume;
  std::string AudioOutFile;
  // The game speed assist, in per cent (100, 85, 70 or 55); unset, the
  // player's settings or 100.
  std::optional<int> Speed;
  // The score tables: print them (all, or the mode named) and exit; play
  // one entry's recording in the window (mode, place from 1).
  bool Scores = false;
  std::string ScoresMode;
  std::string ReplayEntryMode;
  int ReplayEntry = 0;
  // Every table and its recordings written as one file, or such a file
  // merged in.
  std::string ExportScoresFile;
  std::string ImportScoresFile;
  // The player's board sets: the set the stage modes play (empty: the
  // shipped one), and a set written to or taken in from one file.
  std::string BoardSet;
  bool ListSets = false;
  std::string ExportSetName;
  std::string ExportSetFile;
  std::string ImportSetFile;
};

// Parses the arguments after the program name. On a bad argument returns
// nothing and sets error.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args,
                                            std::string& error);

std::string UsageText();

// Whether the run may write the player's records (best scores, stages
// reached): not with --no-save, and never while a recording plays in the
// window (a demo is nobody's score).
bool WritesRecords(const CommandLine& cl);

}  // namespace pomute

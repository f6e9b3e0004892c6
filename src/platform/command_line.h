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
  bool Stats = false;
  int Scale = 1;
  std::optional<int64_t> Frames;
  std::optional<uint32_t> Seed;
  std::optional<int32_t> ClockStart;  // headless: the simulated clock's first reading
  std::string DataDir;                // empty: the folder holding the executable
  std::string InputFile;              // headless: the input; in the window: a demo to play
  std::string RecordFile;             // write what the game read, as an input script
  std::string ScreenshotFile;
  std::string ScreenshotOverlayFile;  // the picture with the overlay over it
  std::string DumpStateFile;
  std::string Language;               // "en" or "ja"; empty: from the locale
};

// Parses the arguments after the program name. On a bad argument returns
// nothing and sets error.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args,
                                            std::string& error);

std::string UsageText();

}  // namespace pomute

// The real window: an SDL2 window showing the game's 768 x 512 picture,
// keyboard and first-joystick input, and SDL's millisecond clock.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "audio/sound_settings.h"
#include "platform/platform.h"

namespace pomute {

struct WindowOptions {
  int Scale = 1;            // starting size: 768 x 512 times this
  bool Fullscreen = false;  // start in desktop fullscreen
  // Losing the keyboard focus during a game pauses it (off for demos, which
  // nobody is playing).
  bool PauseOnFocusLoss = true;
  // gamecontrollerdb.txt files to read pad layouts from, in order (a later
  // file's layout for a pad wins), before the first pad is opened. Missing
  // files are skipped.
  std::vector<std::filesystem::path> MappingFiles;
  // The sound settings that M mutes and unmutes, and who hears of pauses;
  // either may be null.
  SoundSettings* Sound = nullptr;
  PauseListener* Pauses = nullptr;
};

// Opens the window. On failure returns null and sets error.
std::unique_ptr<Platform> CreateSdlPlatform(const WindowOptions& options, std::string& error);

}  // namespace pomute

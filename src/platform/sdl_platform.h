// The real window: an SDL2 window showing the game's 768 x 512 picture,
// keyboard and first-joystick input, and SDL's millisecond clock.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "run/run_host.h"
#include "settings/key_bindings.h"

namespace pomute {

struct WindowOptions {
  // Starting size: 768 x 512 times this, as far as the display has room;
  // 0: the largest whole multiple the display has room for (FittingWindowScale).
  int Scale = 0;
  bool Fullscreen = false;  // start in desktop fullscreen
  bool Fit = false;         // in fullscreen: always the largest size of the picture's shape
  bool WholeMultiples = false;  // in fullscreen: whole multiples only (else FullscreenSize::Auto)
  KeyBindings Keys;         // the keys each game key stands for
  PadBindings Pad;          // the pad's buttons for the two buttons and the pause
  // Told the new state after the player toggles fullscreen.
  std::function<void(bool fullscreen)> FullscreenChanged;
  // gamecontrollerdb.txt files to read pad layouts from, in order (a later
  // file's layout for a pad wins), before the first pad is opened. Missing
  // files are skipped.
  std::vector<std::filesystem::path> MappingFiles;
};

// Whether SDL has a key of this name (see settings/key_bindings.h).
bool SdlKnowsKeyName(const std::string& name);

// Opens the window. On failure returns null and sets error.
std::unique_ptr<RunHost> CreateSdlPlatform(const WindowOptions& options, std::string& error);

}  // namespace pomute

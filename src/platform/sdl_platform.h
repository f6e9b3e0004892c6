// The real window: an SDL2 window showing the game's 768 x 512 picture,
// keyboard and first-joystick input, and SDL's millisecond clock.
#pragma once

#include <memory>
#include <string>

#include "platform/platform.h"

namespace pomute {

struct WindowOptions {
  int Scale = 1;          // starting size: 768 x 512 times this
  bool Fullscreen = false;  // start in desktop fullscreen
};

// Opens the window. On failure returns null and sets error.
std::unique_ptr<Platform> CreateSdlPlatform(const WindowOptions& options, std::string& error);

}  // namespace pomute

// What the game asks of the machine it runs on: a millisecond clock, the
// held state of keys, the first joystick, bitmap loading and presenting the
// picture. The game core sees only this interface; the window, the browser
// and the headless runner implement it, and the run layer (run/) stands
// between them and the game.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "gfx/screen.h"
#include "gfx/surface.h"

namespace pomute {

// Virtual key codes the game polls: the rules' six, and Esc and F1 for
// the menu and the help over the game.
enum : int {
  VkEscape = 27,
  VkLeft = 37,
  VkUp = 38,
  VkRight = 39,
  VkDown = 40,
  VkX = 88,
  VkZ = 90,
  VkF1 = 112,
};

// The answer of a joystick query. Result 0 means the reading is valid; any
// other value means no usable joystick. Axes run 0..65535, x to the right
// and y downwards; Buttons is the button mask, bit 0 for button 1.
struct JoystickReading {
  uint32_t Result = 1;
  uint32_t X = 32767;
  uint32_t Y = 32767;
  uint32_t Buttons = 0;
};

// Told when the player pauses the game and when he resumes it, between two
// frames (the sound plays its cues then; the run layer's pause tells it).
class PauseListener {
 public:
  virtual ~PauseListener() = default;
  virtual void Paused() = 0;
  virtual void Resumed() = 0;
};

class Platform {
 public:
  virtual ~Platform() = default;

  // Handles window events between frames. Returns false once the player has
  // closed the window and the game should end.
  virtual bool BeginFrame() = 0;

  // Milliseconds since some fixed moment, as a 32-bit signed count that
  // wraps from 2^31 - 1 to -2^31.
  virtual int32_t Clock() = 0;

  // A finer reading of the same clock, in milliseconds, for statistics.
  virtual double PreciseClock() = 0;

  // Gives up the processor for about the given number of microseconds.
  virtual void Sleep(int32_t microseconds) = 0;

  // Like GetAsyncKeyState: negative (top bit set) while the key is held.
  virtual int16_t KeyState(int virtualKey) = 0;

  // Whether any key of the keyboard is held, one of the game's or another
  // (for the title's demo, which any key ends); false where the machine
  // cannot tell.
  virtual bool AnyKeyHeld() { return false; }

  // Queries joystick number `id` (0 is the first).
  virtual JoystickReading QueryJoystick(int id) = 0;

  // Loads a BMP file into `out` in our pixel format. On failure returns
  // false and sets `error` to a short description of what went wrong.
  virtual bool LoadBitmap(const std::filesystem::path& path, Surface& out, std::string& error) = 0;

  // Shows the picture.
  virtual void Present(const Screen& screen) = 0;
};

}  // namespace pomute

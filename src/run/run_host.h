// The machine a run plays on, as the run layer sees it: the game's own
// platform (clock, keys, pad, bitmaps, presenting), and what happened at
// the keyboard, the pad and the window since the last look. The window,
// the browser and the headless runner each are one; what the game does
// with a pause, the mute key or a tap is the run layer's, the same on all.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "run/pointer_state.h"
#include "settings/key_bindings.h"
#include "shell/platform.h"

namespace pomute {

// Since the last look.
struct HostEvents {
  // How often each game key went down (held keys repeating do not count).
  std::array<uint8_t, GameKeyCount> Presses{};
  bool PadStart = false;   // the first pad's Start button went down
  bool FocusLost = false;  // the window or the page lost the keyboard
  // Every key that went down, by SDL's name ("Z", "Space", "Keypad 4"),
  // and every button of the pad, by SDL's name ("a", "start", "dpup"):
  // the options screen binds them.
  std::vector<std::string> KeysDown;
  std::vector<std::string> PadButtonsDown;
  // Typing, for a name asked for: the text typed (UTF-8), how often
  // Backspace went down and whether Return did.
  std::string Typed;
  int Erased = 0;
  bool Entered = false;
  // How often each pointer button went down over the playfield (the wheel
  // turned there counts as the middle button).
  std::array<uint8_t, PointerButtonCount> PointerPresses{};

  int Pressed(GameKey key) const { return Presses[static_cast<size_t>(key)]; }
  void Press(GameKey key) {
    uint8_t& count = Presses[static_cast<size_t>(key)];
    if (count < UINT8_MAX) ++count;
  }
  void PressPointer(PointerButton button) {
    uint8_t& count = PointerPresses[static_cast<size_t>(button)];
    if (count < UINT8_MAX) ++count;
  }
};

class RunHost : public Platform {
 public:
  // The presses and happenings since the last call. A host that takes its
  // window's events in BeginFrame reports those; one whose events arrive
  // by themselves (the page's) reports them as they came.
  virtual HostEvents TakeEvents() { return {}; }

  // Whether the keyboard is the game's now: a tap made elsewhere counts
  // for nothing.
  virtual bool Focused() const { return true; }

  // Where the pointer is now and which of its buttons are held; a host
  // without one is never over the picture.
  virtual PointerState Pointer() const { return {}; }

  // Shows a picture that is no frame of the game (the paused one). `fresh`:
  // a new picture; otherwise the same one again, which a host repaints only
  // where its window lost it. The next Present shows the game again.
  virtual void ShowStill(const Screen& screen, bool fresh) {
    if (fresh) Present(screen);
  }

  // Waits up to `milliseconds` for input, where the host can wait (the
  // window, while the game stands paused); returns at once otherwise.
  virtual void WaitForInput(int milliseconds) { (void)milliseconds; }

  // The keys and pad buttons the game keys stand for from now on (the
  // options screen's choice).
  virtual void UseBindings(const KeyBindings& keys, const PadBindings& pad) {
    (void)keys;
    (void)pad;
  }
  // The window's size from now on: 768 x 512 times `scale` (as far as the
  // display has room; 0, the largest that fits), fullscreen or not, and in
  // fullscreen the largest size of the picture's shape (`fit`), whole
  // multiples only (`whole`), or else whole multiples where they fill
  // enough of the screen.
  virtual void UseWindow(int scale, bool fullscreen, bool fit, bool whole) {
    (void)scale;
    (void)fullscreen;
    (void)fit;
    (void)whole;
  }
  // Whether the pointer steers from now on (the options screen's choice).
  virtual void UsePointer(bool on) { (void)on; }
};

}  // namespace pomute

// Keeps a press from reaching the game: once closed, the keys and the pad
// answer as if nothing were held until a frame begins with nothing held
// at all. The key that ends a demo is let go this way before the title
// sees anything, so it chooses nothing there.
#pragma once

#include "platform/input_script.h"
#include "platform/platform_filter.h"

namespace pomute {

// Whether anything is held on `machine`: one of the game's keys, a pad
// button or the pad's stick or d-pad pushed as far as the game reads it,
// or (where the machine can tell) any other key.
bool AnyInputHeld(Platform& machine);

class InputGate final : public PlatformFilter {
 public:
  explicit InputGate(Platform& inner) : PlatformFilter(inner) {}

  void Close() { closed_ = true; }
  bool Closed() const { return closed_; }

  bool BeginFrame() override {
    const bool running = inner_.BeginFrame();
    if (closed_ && !AnyInputHeld(inner_)) closed_ = false;
    return running;
  }
  int16_t KeyState(int virtualKey) override { return closed_ ? int16_t{0} : inner_.KeyState(virtualKey); }
  JoystickReading QueryJoystick(int id) override {
    if (!closed_) return inner_.QueryJoystick(id);
    // A pad that is there stays there, at rest, so that the game goes on
    // reading the pad rather than the keyboard.
    JoystickReading reading = inner_.QueryJoystick(id);
    if (reading.Result == 0) reading = JoystickReading{0, 32767, 32767, 0};
    return reading;
  }

 private:
  bool closed_ = false;
};

}  // namespace pomute

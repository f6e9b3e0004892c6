// A demo: the window, but the keyboard and the joystick answer from an
// input script (a recording), frame by frame.
#pragma once

#include <cstdint>

#include "platform/input_script.h"
#include "platform/platform_filter.h"

namespace pomute {

class ScriptedInput final : public PlatformFilter {
 public:
  ScriptedInput(Platform& inner, InputScript script) : PlatformFilter(inner), script_(std::move(script)) {}

  bool BeginFrame() override {
    ++frame_;
    return inner_.BeginFrame();
  }
  int16_t KeyState(int virtualKey) override { return script_.KeyStateAt(frame_, virtualKey); }
  JoystickReading QueryJoystick(int id) override { return script_.JoystickAt(frame_, id); }

 private:
  InputScript script_;
  int64_t frame_ = -1;
};

}  // namespace pomute

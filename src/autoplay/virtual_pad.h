// The machine the bot plays on: no window, the keys the bot chooses for
// the frame, no joystick, and the headless runner's simulated clock (it
// moves only when the game sleeps), so that a recorded game replayed with
// `pomute --headless` meets the frame limiter in the very same states.
// Bitmaps are checked but not decoded: the bot never looks at pictures.
#pragma once

#include <cstdint>

#include "autoplay/pad_keys.h"
#include "shell/platform.h"

namespace pomute::autoplay {

class VirtualPad : public Platform {
 public:
  // The keys held from the next frame on.
  void Hold(Keys keys) { keys_ = keys; }
  Keys Held() const { return keys_; }

  bool BeginFrame() override { return true; }
  int32_t Clock() override { return static_cast<int32_t>(static_cast<uint32_t>(micros_ / 1000)); }
  double PreciseClock() override { return static_cast<double>(micros_) / 1000.0; }
  void Sleep(int32_t microseconds) override { micros_ += microseconds > 0 ? microseconds : 1; }
  int16_t KeyState(int virtualKey) override;
  JoystickReading QueryJoystick(int id) override;
  bool LoadBitmap(const std::filesystem::path& path, Surface& out, std::string& error) override;
  void Present(const Screen&) override {}

 private:
  Keys keys_ = NoKeys;
  int64_t micros_ = 0;
};

}  // namespace pomute::autoplay

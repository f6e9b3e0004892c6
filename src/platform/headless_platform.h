// The headless runner: no window, input from a script, and a simulated
// clock that moves only when the game sleeps, so frames run as fast as the
// machine allows while the frame limiter still decides every frame.
#pragma once

#include <cstdint>

#include "platform/input_script.h"
#include "run/run_host.h"

namespace pomute {

class HeadlessPlatform : public RunHost {
 public:
  explicit HeadlessPlatform(InputScript script = {}, int32_t clockStart = 0)
      : script_(std::move(script)), clockStart_(clockStart) {}

  bool BeginFrame() override {
    ++frame_;
    return true;
  }
  int32_t Clock() override {
    return static_cast<int32_t>(static_cast<uint32_t>(clockStart_) +
                                static_cast<uint32_t>(micros_ / 1000));
  }
  double PreciseClock() override { return static_cast<double>(micros_) / 1000.0; }
  void Sleep(int32_t microseconds) override { micros_ += microseconds > 0 ? microseconds : 1; }
  int16_t KeyState(int virtualKey) override { return script_.KeyStateAt(frame_, virtualKey); }
  JoystickReading QueryJoystick(int id) override { return script_.JoystickAt(frame_, id); }
  bool LoadBitmap(const std::filesystem::path& path, Surface& out, std::string& error) override;
  void Present(const Screen&) override {}

 private:
  InputScript script_;
  int32_t clockStart_ = 0;
  int64_t micros_ = 0;
  int64_t frame_ = -1;
};

}  // namespace pomute

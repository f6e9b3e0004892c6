// A platform that hands every call on to another one; the recorder and the
// demo player derive from it and change only the calls they are about.
#pragma once

#include "shell/platform.h"

namespace pomute {

class PlatformFilter : public Platform {
 public:
  explicit PlatformFilter(Platform& inner) : inner_(inner) {}

  bool BeginFrame() override { return inner_.BeginFrame(); }
  int32_t Clock() override { return inner_.Clock(); }
  double PreciseClock() override { return inner_.PreciseClock(); }
  void Sleep(int32_t microseconds) override { inner_.Sleep(microseconds); }
  int16_t KeyState(int virtualKey) override { return inner_.KeyState(virtualKey); }
  bool AnyKeyHeld() override { return inner_.AnyKeyHeld(); }
  JoystickReading QueryJoystick(int id) override { return inner_.QueryJoystick(id); }
  bool LoadBitmap(const std::filesystem::path& path, Surface& out, std::string& error) override {
    return inner_.LoadBitmap(path, out, error);
  }
  void Present(const Screen& screen) override { inner_.Present(screen); }

 protected:
  Platform& inner_;
};

}  // namespace pomute

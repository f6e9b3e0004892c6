#include "platform/headless_platform.h"

#include <algorithm>

#include "platform/sdl_bitmap.h"

namespace pomute {

int16_t HeadlessPlatform::KeyState(int virtualKey) {
  const ScriptStep* step = Step();
  if (step == nullptr) return 0;
  const bool held =
      std::find(step->Keys.begin(), step->Keys.end(), virtualKey) != step->Keys.end();
  return held ? INT16_MIN : 0;
}

JoystickReading HeadlessPlatform::QueryJoystick(int id) {
  const ScriptStep* step = Step();
  if (id != 0 || step == nullptr || !step->Joystick) return JoystickReading{167, 0, 0, 0};
  return step->Joy;
}

bool HeadlessPlatform::LoadBitmap(const std::filesystem::path& path, Surface& out,
                                  std::string& error) {
  return LoadBmpWithSdl(path, out, error);
}

}  // namespace pomute

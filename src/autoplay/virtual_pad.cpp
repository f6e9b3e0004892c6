#include "autoplay/virtual_pad.h"

#include "platform/bmp_header.h"
#include "platform/input_script.h"

namespace pomute::autoplay {

int16_t VirtualPad::KeyState(int virtualKey) {
  Keys bit = 0;
  switch (virtualKey) {
    case VkLeft: bit = KeyLeft; break;
    case VkRight: bit = KeyRight; break;
    case VkUp: bit = KeyUp; break;
    case VkDown: bit = KeyDown; break;
    case VkZ: bit = KeyZ; break;
    case VkX: bit = KeyX; break;
    default: return 0;
  }
  return (keys_ & bit) != 0 ? INT16_MIN : 0;
}

JoystickReading VirtualPad::QueryJoystick(int) {
  // As the headless runner answers when its script holds no joystick.
  return JoystickReading{InputScript::NoJoystick, 0, 0, 0};
}

bool VirtualPad::LoadBitmap(const std::filesystem::path& path, Surface& out, std::string& error) {
  BmpHeader header;
  error = CheckBmpFile(path, &header);
  if (!error.empty()) return false;
  // A blank picture of the bitmap's size: start-up still checks each sheet
  // is big enough, and the bot drops the sheets once the game is up.
  out = Surface(static_cast<int>(header.Width), static_cast<int>(header.Height));
  return true;
}

}  // namespace pomute::autoplay

/*
 * Turns the pointer's place and buttons into held keys, worked out once a frame. BeginFrame stores
 * them in held_, and KeyState answers from there, so each read within a frame agrees.
 */
#include "run/pointer.h"

namespace pomute {

PointerKeys KeysOfPointer(const PointerState& pointer, const std::array<bool, PointerButtonCount>& clicked,
                          const PointerAim& aim) {
  PointerKeys keys;
  if (!aim.Plays) return keys;
  const bool over = pointer.Over && OverPlayfield(pointer.X, pointer.Y);
  // A click counts even if the pointer has since left the playfield; a held button needs it there.
  auto button = [&](PointerButton b) { return clicked[static_cast<size_t>(b)] || (over && pointer.Holds(b)); };
  keys.Bunt = button(PointerButton::Left);
  keys.Swing = button(PointerButton::Right);
  if (!over) return keys;
  // Towards the middle of the bat zone, the batter's 32 pixels wide.
  const int off = pointer.X - (aim.BatterX + 16);
  // With BatterX 100 the middle is 116: X 113 walks left, 119 right, and 114 to 118 neither.
  keys.Left = off <= -PointerDeadZone;
  keys.Right = off >= PointerDeadZone;
  keys.Up = keys.Bunt && pointer.Y < aim.BatterY - PointerLiftHeight;
  return keys;
}

bool PointerSteering::BeginFrame() {
  // Runs first, as it refreshes the clicks PointerClicked reports below.
  const bool running = inner_.BeginFrame();
  held_ = PointerKeys{};
  const PointerAim aim = on_ && aim_ ? aim_() : PointerAim{};
  if (on_ && aim.Plays && host_.Focused()) {
    std::array<bool, PointerButtonCount> clicked{};
    for (int b = 0; b < PointerButtonCount; ++b)
      clicked[static_cast<size_t>(b)] = input_.PointerClicked(static_cast<PointerButton>(b));
    held_ = KeysOfPointer(host_.Pointer(), clicked, aim);
  }
  return running;
}

int16_t PointerSteering::KeyState(int virtualKey) {
  bool held = false;
  switch (virtualKey) {
    case VkLeft: held = held_.Left; break;
    case VkRight: held = held_.Right; break;
    case VkUp: held = held_.Up; break;
    case VkZ: held = held_.Bunt; break;
    case VkX: held = held_.Swing; break;
    default: break;
  }
  // A key the pointer does not hold is still the keyboard's to answer.
  return held ? INT16_MIN : inner_.KeyState(virtualKey);
}

}  // namespace pomute

/*
 * Checks how held keys and joystick readings become a PadState of button and direction, using a
 * FakePlatform that also counts the queries made of it. Tables drive ReadKeyboard and ReadJoystick
 * directly, with a fresh machine for each row, and the last test goes through SamplePad, which
 * picks the device and stores the result in the GameState. Directions are laid out like a numeric
 * keypad, with 5 for no push.
 */
#include <gtest/gtest.h>

#include "shell/input.h"
#include "test_support.h"

namespace pomute {
namespace {

using testing::FakePlatform;

struct KeyCase {
  std::vector<int> held;
  int16_t button;
  int16_t direction;
};

TEST(ReadKeyboard, TurnsHeldKeysIntoButtonAndDirection) {
  // Opposite arrows cancel per axis: left, right and down together leave only down, 8. Z wins over
  // X when both are held.
  const KeyCase cases[] = {
      {{}, 0, 5},
      {{VkUp, VkLeft}, 0, 1},
      {{VkUp}, 0, 2},
      {{VkUp, VkRight}, 0, 3},
      {{VkDown, VkLeft}, 0, 7},
      {{VkDown, VkRight}, 0, 9},
      {{VkLeft, VkRight}, 0, 5},
      {{VkLeft, VkRight, VkUp, VkDown}, 0, 5},
      {{VkLeft, VkRight, VkDown}, 0, 8},
      {{VkZ}, 1, 5},
      {{VkZ, VkX}, 1, 5},
      {{VkX}, 2, 5},
      {{VkX, VkRight}, 2, 6},
  };
  for (const auto& c : cases) {
    FakePlatform machine;
    for (int k : c.held) machine.Keys[k] = true;
    const PadState pad = ReadKeyboard(machine);
    EXPECT_EQ(pad.Button, c.button) << "keys held: " << c.held.size();
    EXPECT_EQ(pad.Direction, c.direction) << "keys held: " << c.held.size();
  }
}

TEST(ReadKeyboard, DoesNotAskForXWhileZIsHeld) {
  FakePlatform machine;
  machine.Hold({VkZ});
  ReadKeyboard(machine);
  EXPECT_EQ(machine.KeyQueries, 5);
  machine.Hold({});
  machine.KeyQueries = 0;
  ReadKeyboard(machine);
  EXPECT_EQ(machine.KeyQueries, 6);
}

struct JoyCase {
  uint32_t x, y, buttons;
  int16_t button, direction;
};

TEST(ReadJoystick, AxesCountAsPushedTenThousandInsideEitherEnd) {
  // Both limits are inclusive: 10000 and 55535 (65535 - 10000) count as pushed, 10001 and 55534 do
  // not. Buttons keep their low 16 bits as a signed number, so 0x8000 becomes INT16_MIN and
  // 0x10001 becomes 1.
  const JoyCase cases[] = {
      {32767, 32767, 0, 0, 5},
      {10000, 32767, 0, 0, 4},
      {10001, 32767, 0, 0, 5},
      {55535, 32767, 0, 0, 6},
      {55534, 32767, 0, 0, 5},
      {32767, 10000, 0, 0, 2},
      {32767, 10001, 0, 0, 5},
      {32767, 55535, 0, 0, 8},
      {32767, 55534, 0, 0, 5},
      {0, 0, 0, 0, 1},
      {65535, 65535, 0, 0, 9},
      {32767, 32767, 1, 1, 5},
      {32767, 32767, 2, 2, 5},
      {32767, 32767, 3, 3, 5},
      {32767, 32767, 0x8000, INT16_MIN, 5},
      {32767, 32767, 0x10001, 1, 5},
  };
  for (const auto& c : cases) {
    FakePlatform machine;
    machine.Joy = JoystickReading{0, c.x, c.y, c.buttons};
    const PadState pad = ReadJoystick(machine);
    EXPECT_EQ(pad.Button, c.button) << c.x << "," << c.y << " buttons " << c.buttons;
    EXPECT_EQ(pad.Direction, c.direction) << c.x << "," << c.y;
  }
}

TEST(SamplePad, UsesTheJoystickWheneverItAnswersAndTheKeyboardOtherwise) {
  FakePlatform machine;
  GameState s;
  machine.Hold({VkZ, VkLeft});
  machine.Joy = JoystickReading{0, 65535, 32767, 2};
  SamplePad(s, machine);
  EXPECT_EQ(s.Pad.Button, 2);
  EXPECT_EQ(s.Pad.Direction, 6);
  EXPECT_EQ(machine.KeyQueries, 0) << "keys are not read while a joystick answers";
  // A sample the joystick answers queries it twice, and one it does not answer queries it once,
  // hence 3 below.
  EXPECT_EQ(machine.JoystickQueries, 2);

  machine.Joy.Result = 167;  // unplugged
  SamplePad(s, machine);
  EXPECT_EQ(s.Pad.Button, 1);
  EXPECT_EQ(s.Pad.Direction, 4);
  EXPECT_EQ(machine.JoystickQueries, 3);
}

}  // namespace
}  // namespace pomute

// The batter steered by a pointer: a mouse over the window's picture, or a
// finger on the page's. While the pointer is over the playfield, the
// batter is walked towards it as the arrow keys walk him, and lifted as up
// with bunt lifts him when the bunt button is held with the pointer well
// above him; the left button bunts, the right one swings, and the middle
// button or the wheel pauses. It only ever holds keys: the rules see the
// keys it holds, and the recorder after it keeps them, so a recording
// replays without a pointer. It plays the block-breaking games only: the
// title, the side-scroller, the menus and the help over a game, and the
// title's demos take nothing from it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "platform/platform_filter.h"
#include "run/host_input.h"
#include "run/pointer_state.h"

namespace pomute {

// What the steering needs of the game before each frame: whether the
// pointer plays in it now, and where the batter stands (his bat zone's
// top-left corner, as the rules keep it).
struct PointerAim {
  bool Plays = false;
  int BatterX = 0;
  int BatterY = 0;
};

// How near the batter the pointer stops walking him: within half his
// step, so he never steps to and fro under a still pointer.
constexpr int PointerDeadZone = 3;
// How far above the batter the pointer must be to lift him.
constexpr int PointerLiftHeight = 64;

// The keys the pointer holds in a frame, from the pointer, the button
// presses since the last frame (a click shorter than a frame still
// counts) and the batter. Pure, so the rule can be tested alone.
struct PointerKeys {
  bool Left = false, Right = false, Up = false;
  bool Bunt = false, Swing = false;
};
PointerKeys KeysOfPointer(const PointerState& pointer, const std::array<bool, PointerButtonCount>& clicked,
                          const PointerAim& aim);

// The step in the input chain, just after the host's keys: holds the keys
// the pointer asks for, over whatever the keyboard holds.
class PointerSteering final : public PlatformFilter {
 public:
  PointerSteering(HostInput& input, RunHost& host, std::function<PointerAim()> aim)
      : PlatformFilter(static_cast<Platform&>(input)), input_(input), host_(host), aim_(std::move(aim)) {}

  bool BeginFrame() override;
  int16_t KeyState(int virtualKey) override;

  // Off, it holds nothing and its middle button pauses nothing.
  void TurnOn(bool on) {
    on_ = on;
    input_.PauseByPointer(on);
  }
  bool On() const { return on_; }
  const PointerKeys& Held() const { return held_; }

 private:
  HostInput& input_;
  RunHost& host_;
  std::function<PointerAim()> aim_;
  PointerKeys held_;
  bool on_ = false;
};

}  // namespace pomute

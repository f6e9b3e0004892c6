// The headless runner with the title's set key (Tab in the window) pressed
// on the frames given, as the window's host reports it, each once: a
// headless run that chooses board sets as a player does.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless_platform.h"

namespace pomute::testing {

class SetKeyHost final : public HeadlessPlatform {
 public:
  SetKeyHost(InputScript script, std::vector<int64_t> presses)
      : HeadlessPlatform(std::move(script)), presses_(std::move(presses)) {}

  bool BeginFrame() override {
    ++frame_;
    return HeadlessPlatform::BeginFrame();
  }
  HostEvents TakeEvents() override {
    HostEvents events;
    const auto at = std::find(presses_.begin(), presses_.end(), frame_);
    if (at != presses_.end()) {
      events.Press(GameKey::Sets);
      presses_.erase(at);
    }
    return events;
  }

 private:
  std::vector<int64_t> presses_;
  int64_t frame_ = -1;
};

// A game of the normal stages on the player's first set, from the title:
// the set key on the title's first frames, Z tapped through the game
// (whose boards, cleared on their first frames, end it a few frames
// before the taps stop), then the key again once the title is back,
// choosing the shipped set. `Host` plays it; the run ends its script
// after `Frames`.
struct GameOnTheFirstSet {
  static constexpr int64_t Taps = 266, TapsEnd = 3 + Taps * 8;
  int64_t Frames = 0;
  std::unique_ptr<SetKeyHost> Host;

  GameOnTheFirstSet() {
    std::string keys = "3 -\n";
    for (int i = 0; i < Taps; ++i) keys += "4 Z\n4 -\n";
    keys += "300 -\n";
    InputScript script;
    std::string error;
    if (!script.Parse(keys, error)) ADD_FAILURE() << error;
    Frames = script.TotalFrames();
    Host = std::make_unique<SetKeyHost>(std::move(script), std::vector<int64_t>{1, TapsEnd + 100});
  }
};

}  // namespace pomute::testing

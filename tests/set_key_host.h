// The headless runner with the title's set key (Tab in the window) pressed
// on the frames given, as the window's host reports it, each once: a
// headless run that chooses board sets as a player does.
#pragma once

#include <algorithm>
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

}  // namespace pomute::testing

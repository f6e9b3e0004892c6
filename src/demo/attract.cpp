#include "demo/attract.h"

#include <cstdio>

#include "shell/input.h"

namespace pomute {

bool AnyInputHeld(Platform& machine) {
  for (const int key : {VkLeft, VkRight, VkUp, VkDown, VkZ, VkX}) {
    // A held key has the top bit of its 16-bit state set, so the value is negative.
    if (machine.KeyState(key) < 0) return true;
  }
  if (machine.AnyKeyHeld()) return true;
  if (machine.QueryJoystick(0).Result != 0) return false;
  const PadState pad = ReadJoystick(machine);
  return pad.Button != 0 || pad.Direction != DirNone;
}

Attract::Attract(Game& player, Platform& machine, InputGate& gate, std::vector<std::filesystem::path> demos,
                 int64_t idleFrames)
    : player_(player), machine_(machine), gate_(gate), demos_(std::move(demos)), idleFrames_(idleFrames) {}

Attract::~Attract() = default;

void Attract::DemoStopped() {
  if (!demo_) return;
  std::fprintf(stderr, "pomute: the demo stopped: %s\n", demo_->FatalError.c_str());
  EndDemo();
}

void Attract::AfterFrame() {
  if (demo_) {
    // Whatever the player presses ends the demo; the demo's own keys are
    // its script's, so the real ones are read from the machine itself.
    if (AnyInputHeld(machine_)) {
      gate_.Close();
      EndDemo();
    } else if (demo_->FrameCount >= demoFrames_) {
      EndDemo();
    }
    return;
  }
  // No demo starts over the help, a menu or anything else the overlay
  // holds the title still with: the idle time starts again once it is gone.
  const bool held = player_.Companion != nullptr && player_.Companion->HoldsGame();
  if (player_.State.GameMode != ModeTitle || held || AnyInputHeld(machine_)) {
    idle_ = 0;
    return;
  }
  if (idleFrames_ > 0 && !demos_.empty() && ++idle_ >= idleFrames_) StartDemo();
}

void Attract::StartDemo() {
  idle_ = 0;
  // A demo that cannot be read is left out from then on.
  while (!demos_.empty()) {
    const size_t index = next_ % demos_.size();
    Demo demo;
    std::string error;
    if (LoadDemo(demos_[index], demo, error)) {
      auto input = std::make_unique<ScriptedInput>(machine_, demo.Script);
      auto game = std::make_unique<Game>(*input, player_.ProgramDir);
      game->Companion = demoCompanion_;
      game->Words = player_.Words;
      if (StartDemoGame(*game, demo, error)) {
        number_ = static_cast<int>(index) + 1;
        next_ = index + 1;
        demoFrames_ = demo.Script.TotalFrames();
        demoInput_ = std::move(input);
        demo_ = std::move(game);
        return;
      }
    }
    std::fprintf(stderr, "pomute: demo left out: %s\n", error.c_str());
    demos_.erase(demos_.begin() + static_cast<std::ptrdiff_t>(index));
  }
}

void Attract::EndDemo() {
  // The game was built on *demoInput_, so it goes first.
  demo_.reset();
  demoInput_.reset();
  idle_ = 0;
}

}  // namespace pomute

// The title's attract mode: after a while on the title with nothing
// pressed, the next shipped demo plays in the window at the game's pace, as
// a game of its own beside the player's, which stands still meanwhile.
// Any key or pad input ends the demo, and so does its end; the player's
// title then carries on as it was (cursor, best scores), and the key that
// ended the demo is let go before the title sees it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "demo/demo_file.h"
#include "demo/input_gate.h"
#include "platform/scripted_input.h"
#include "shell/frame_loop.h"

namespace pomute {

// 20 s of title frames at 17 ms a frame.
constexpr int64_t DefaultIdleFrames = 20000 / 17;

class Attract {
 public:
  // `player` is the player's game; it reads its input through `gate` (which
  // may lie under a recorder), over `machine`, the real keys and pad that
  // a demo plays over. A demo starts after `idleFrames` title frames with
  // nothing held (never when 0 or when there are no demos).
  Attract(Game& player, Platform& machine, InputGate& gate, std::vector<std::filesystem::path> demos,
          int64_t idleFrames);
  ~Attract();

  // The game on show: the demo's while one plays, else the player's.
  Game& Shown() { return demo_ ? *demo_ : player_; }
  bool PlayingDemo() const { return demo_ != nullptr; }
  // 1 for the first demo; 0 while none plays.
  int DemoNumber() const { return demo_ ? number_ : 0; }

  // What follows every demo's frames beside the rules (the overlay that
  // marks it as a demo), or null.
  void SetDemoCompanion(FrameCompanion* companion) { demoCompanion_ = companion; }
  // The idle time from now on (0: no demo), counted afresh.
  void SetIdleFrames(int64_t frames) {
    idleFrames_ = frames;
    idle_ = 0;
  }

  // After every frame of the game on show that ran, once whatever else
  // follows the frame has seen it: starts a demo after the idle time on
  // the title, ends one at its end or at any key.
  void AfterFrame();
  // The demo's frame stopped with the demo's FatalError: ends the demo
  // with one line on stderr, and the title returns.
  void DemoStopped();

 private:
  void StartDemo();
  void EndDemo();

  Game& player_;
  Platform& machine_;
  InputGate& gate_;
  std::vector<std::filesystem::path> demos_;
  int64_t idleFrames_;
  int64_t idle_ = 0;
  size_t next_ = 0;  // the demo to play next, from 0
  int number_ = 0;
  std::unique_ptr<ScriptedInput> demoInput_;
  std::unique_ptr<Game> demo_;
  int64_t demoFrames_ = 0;
  FrameCompanion* demoCompanion_ = nullptr;
};

}  // namespace pomute

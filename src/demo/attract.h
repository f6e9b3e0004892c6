// The title's attract mode: after a while on the title with nothing
// pressed, the next shipped demo plays in the window at the game's pace, as
// a game of its own beside the player's, which stands still meanwhile.
// Any key or pad input ends the demo, and so does its end; the player's
// title then carries on as it was (cursor, best scores), and the key that
// ended the demo is let go before the title sees it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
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

  // Called after every frame that ran, with the game that ran it (the
  // player's or the demo's), before a demo that ends with it is gone.
  void SetFrameListener(std::function<void(const Game&)> listener) { listener_ = std::move(listener); }

  // What follows every demo's frames beside the rules (the overlay that
  // marks it as a demo), or null.
  void SetDemoCompanion(FrameCompanion* companion) { demoCompanion_ = companion; }

  // One frame of the game on show, as RunFrame runs it; false once the
  // window has closed or the player's game has stopped. A demo that
  // cannot go on ends with one line on stderr, and the title returns.
  bool RunFrame(FrameTimes* times = nullptr);
  // The same for hosts that call back (the browser).
  FrameTick RunFrameIfDue(FrameTimes* times = nullptr);

 private:
  void AfterFrame();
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
  std::function<void(const Game&)> listener_;
  FrameCompanion* demoCompanion_ = nullptr;
};

}  // namespace pomute

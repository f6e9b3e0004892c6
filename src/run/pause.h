// The pause: between two frames, the pause key (or the pad's Start) stops
// a game, and so does the keyboard going elsewhere; nothing of the game
// moves until the pause key again. The last picture stands meanwhile, with
// the paused marker and the keys that resume or leave over it. The menu
// key leaves for the title and the help key opens the help, each as keys
// held on the frames after the pause, so that a recording keeps them; a
// help opened so holds the game as any help does, and once it is closed
// the game stands paused again until the pause key. The title never
// pauses.
//
// A step never waits: a host that can wait does so between steps while
// the game stands paused (RunHost::WaitForInput), the page comes back
// later by its timers.
#pragma once

#include <memory>

#include "gfx/screen.h"
#include "run/host_input.h"
#include "run/run_host.h"

namespace pomute {

enum class PauseStep {
  Playing,  // the next frame may run
  Paused,   // no frame runs now
  Closed,   // the window was closed while paused
};

class Pause {
 public:
  Pause(RunHost& host, HostInput& input) : host_(host), input_(input) {}

  // Whether losing the focus pauses a game (not for a script playing in
  // the window, which nobody is playing).
  void PauseOnFocusLoss(bool on) { onFocusLoss_ = on; }
  // Who hears of each pause and resumption, or null.
  void Tell(PauseListener* listener) { listener_ = listener; }

  // Between two frames: `last` is the picture on show, `inGame` false on
  // the title and in a demo, `overlayHolds` whether the overlay (the help,
  // the menu) holds the player's game still.
  PauseStep Step(const Screen& last, bool inGame, bool overlayHolds);

  bool Paused() const { return paused_; }

 private:
  RunHost& host_;
  HostInput& input_;
  bool onFocusLoss_ = true;
  PauseListener* listener_ = nullptr;
  bool paused_ = false;
  // The help asked for from the pause: its key handed on, then the help
  // standing; the pause comes back when it goes.
  enum class HelpFromPause { No, Handed, Open };
  HelpFromPause helpFromPause_ = HelpFromPause::No;
  std::unique_ptr<Screen> still_;  // the paused picture
};

}  // namespace pomute

// Something that stands between two frames of the player's game, as the
// pause does, and is no part of the game: while it stands no frame runs,
// what it reads at the keys never reaches the game nor a recording (so a
// replay plays the same whether or not one stood), and the host shows the
// picture it draws.
#pragma once

#include "gfx/screen.h"
#include "overlay/key_labels.h"
#include "run/run_host.h"

namespace pomute {

class Interlude {
 public:
  virtual ~Interlude() = default;
  virtual bool Standing() const = 0;
  // Whether it plays something at a pace of its own (a game watched): the
  // host then goes on stepping at once rather than waiting for a key.
  virtual bool Busy() const { return false; }
  // The keys its texts name: the ones the player bound (told before each
  // step, and whenever the options screen changes them).
  virtual void NameKeys(const KeyLabels& labels) { (void)labels; }
  // One look while it stands: the host's presses and typing since the
  // last, the host itself (for the pad), and the picture of the game's
  // last frame. Returns the picture to show and whether it is a new one.
  virtual const Screen& Step(const HostEvents& events, RunHost& host, const Screen& last, bool& fresh) = 0;
};

}  // namespace pomute

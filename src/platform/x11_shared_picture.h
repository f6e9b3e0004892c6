// Presenting without a copy on an X display: the back buffer's own pages
// become shared memory (MIT-SHM), so the X server reads the picture
// straight from the game's back buffer. Only the status panel's strip is
// copied, into a second shared picture, while it is shown, and the rows
// the overlay lies over are composed into a third, when they change.
// Unscaled only;
// the window falls back to composing into its own pixels for every other
// case (another display system, a remote display, a scaled picture).
#pragma once

#include <SDL.h>

#include <memory>

#include "gfx/screen.h"

namespace pomute {

class X11SharedPicture {
 public:
  // Null when the window is not on an X display that can share memory
  // with us, or its pixels are not 32-bit 0x00RRGGBB.
  static std::unique_ptr<X11SharedPicture> Create(SDL_Window* window);
  virtual ~X11SharedPicture() = default;

  // Puts the picture with its top-left corner at (x, y) of the window and
  // waits until the server has read it. False when this picture cannot be
  // shared (then nothing was drawn).
  virtual bool Present(const Screen& screen, int x, int y) = 0;

  // The window was drawn by other means since the last Present: it no
  // longer shows what this one put there.
  virtual void Forget() = 0;
};

}  // namespace pomute

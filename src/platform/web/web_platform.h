// The browser: the picture on a canvas, keys from the page's key events,
// the first gamepad through the Gamepad API, the page's millisecond clock,
// and bitmaps decoded with stb_image from the preloaded data folder.
#pragma once

#include <memory>

#include "run/run_host.h"
#include "settings/key_bindings.h"

namespace pomute {

class WebPlatform : public RunHost {
 public:
  // How long the latest Present took, from the game's picture to the
  // canvas, in ms.
  virtual double LastUploadMs() const = 0;
};

// Listens to the page's keys, focus and gamepads, and with `pointer` to
// the mouse or a finger over the picture. The canvas is the page's element
// with id "screen". Tells the page's touch controls the keys they press.
std::unique_ptr<WebPlatform> CreateWebPlatform(const KeyBindings& keys = {}, bool pointer = false);

// Whether the page is on a touch screen.
bool OnTouchScreen();

}  // namespace pomute

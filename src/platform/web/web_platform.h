// The browser: the picture on a canvas, keys from the page's key events,
// the first gamepad through the Gamepad API, the page's millisecond clock,
// and bitmaps decoded with stb_image from the preloaded data folder.
#pragma once

#include <functional>
#include <memory>

#include "audio/sound_settings.h"
#include "platform/platform.h"
#include "settings/key_bindings.h"

namespace pomute {

class WebPlatform : public Platform {
 public:
  // How long the latest Present took, from the game's picture to the
  // canvas, in ms.
  virtual double LastUploadMs() const = 0;

  // Between two frames: whether the game stands paused. P or the gamepad's
  // Start pauses a game (not the title) and resumes it; the page losing the
  // focus pauses it too. While paused, `last` is shown under the paused
  // marker; no frame runs and nothing of the game changes.
  virtual bool Paused(const Screen& last, bool inGame) = 0;

  // The sound settings the mute key mutes and unmutes (null: none), and
  // who is told the new state after each press.
  virtual void ControlSound(SoundSettings* settings, std::function<void(bool muted)> changed = {}) = 0;
};

// Listens to the page's keys, focus and gamepads. The canvas is the page's
// element with id "screen".
std::unique_ptr<WebPlatform> CreateWebPlatform(const KeyBindings& keys = {});

}  // namespace pomute

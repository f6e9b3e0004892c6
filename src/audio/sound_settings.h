// The player's sound settings: shared by the mixer that obeys them, the keys
// and command line that change them and the settings file that keeps them.
#pragma once

namespace pomute {

struct SoundSettings {
  bool Muted = false;
  int Volume = 100;       // 0..100, all sound
  int MusicVolume = 100;  // 0..100, the music alone (under Volume)

  bool operator==(const SoundSettings&) const = default;
};

}  // namespace pomute

// The window's sound: SDL's default audio device at 48 kHz, 16-bit, one
// channel, fed with each frame's samples as they are made. Its buffer is
// 480 samples (10 ms), so a cue is heard within two frames of its event.
#pragma once

#include <cstdint>
#include <memory>

namespace pomute {

class SdlAudioDevice {
 public:
  // Null when there is no device to open (no sound card, SDL_AUDIODRIVER
  // naming none that works): the game then plays silent, without a word.
  static std::unique_ptr<SdlAudioDevice> Open();
  ~SdlAudioDevice();
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  // Plays `count` samples after those already given.
  void Queue(const int16_t* samples, int count);
  // Forgets the samples not yet played.
  void Drop();

 private:
  explicit SdlAudioDevice(uint32_t device) : device_(device) {}
  uint32_t device_;
};

}  // namespace pomute

// Plays one tune on a voice per channel, sample by sample, looping it when
// it loops.
#pragma once

#include <array>
#include <cstdint>

#include "audio/tune.h"
#include "audio/voice.h"

namespace pomute {

class TunePlayer {
 public:
  static constexpr size_t MaxChannels = 8;

  // Starts `tune` from its beginning (null stops).
  void Play(const Tune* tune);
  void Stop() { tune_ = nullptr; }
  const Tune* Playing() const { return tune_; }
  // Adds the next `count` samples to `mix`; a tune that does not loop stops
  // once its last note has faded.
  void Render(int32_t* mix, int count);
  int64_t Position() const { return position_; }

 private:
  void ApplyEventsAtPosition();
  int64_t NextEvent() const;

  const Tune* tune_ = nullptr;
  int64_t position_ = 0;
  std::array<size_t, MaxChannels> next_{};      // the next note of each channel
  std::array<int64_t, MaxChannels> gateEnd_{};  // release of the sounding note; -1 none
  std::array<Voice, MaxChannels> voices_{};
};

}  // namespace pomute

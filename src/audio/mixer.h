// Mixes the music loop, a jingle over it and the cues into 16-bit samples:
// the settings' volumes, the music under the cues, the loop ducked while a
// jingle plays, and a limiter where many voices add up, so that nothing
// ever reaches full scale.
#pragma once

#include <array>
#include <cstdint>

#include "audio/sound_settings.h"
#include "audio/tune_player.h"

namespace pomute {

class Mixer {
 public:
  static constexpr size_t CueSlots = 6;
  // The limiter holds every sample within this.
  static constexpr int32_t Ceiling = 24500;

  // A cue: restarts the same cue when it is already playing, otherwise
  // takes a free slot, or the slot of the oldest cue.
  void PlayCue(const Tune* cue);
  // The music loop; the same tune goes on where it is, another starts
  // from its beginning; null stops the loop.
  void PlayLoop(const Tune* loop);
  // A jingle: the loop falls silent while it plays and comes back after.
  void PlayJingle(const Tune* jingle);
  // While held the music stands still (a paused game); cues play on.
  void HoldMusic(bool held) { musicHeld_ = held; }

  // The next `count` samples (any number; frames are 816).
  void Render(int16_t* out, int count, const SoundSettings& settings);

  const Tune* Loop() const { return loop_.Playing(); }
  const Tune* Jingle() const { return jingle_.Playing(); }
  int CuesPlaying() const;

 private:
  // Mixes, filters and limits up to 256 samples.
  void RenderChunk(int16_t* out, int count, const SoundSettings& settings);

  // How far the limiter looks ahead (about 1.3 ms): the sound is late by this.
  static constexpr size_t LookAhead = 64;

  TunePlayer loop_;
  TunePlayer jingle_;
  std::array<TunePlayer, CueSlots> cues_{};
  std::array<uint32_t, CueSlots> cueAge_{};
  uint32_t cueClock_ = 0;
  bool musicHeld_ = false;
  int32_t duck_ = 65536;          // the loop's gain under a jingle, 0..65536
  int32_t limiterGain_ = 65536;   // 0..65536
  std::array<int32_t, LookAhead> ahead_{};  // the samples still to go out
  std::array<int32_t, LookAhead> cut_{};    // how much gain each of them must lose
  size_t lookAt_ = 0;
  size_t deepest_ = 0;  // where the deepest of those cuts is
  int32_t lastIn_ = 0;            // the DC filter's memory
  int32_t lastOut_ = 0;
};

}  // namespace pomute

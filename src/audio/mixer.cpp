#include "audio/mixer.h"

#include <algorithm>

namespace pomute {
namespace {

constexpr int Chunk = 256;
constexpr int32_t DuckStep = 65536 / 960;  // the loop fades out or in over 20 ms
// How quickly the limiter lets the level back up after a peak (about 40 ms).
constexpr int LimiterReleaseShift = 11;

}  // namespace

void Mixer::PlayCue(const Tune* cue) {
  if (cue == nullptr) return;
  size_t slot = CueSlots;
  for (size_t i = 0; i < CueSlots && slot == CueSlots; ++i) {
    if (cues_[i].Playing() == cue) slot = i;
  }
  for (size_t i = 0; i < CueSlots && slot == CueSlots; ++i) {
    if (cues_[i].Playing() == nullptr) slot = i;
  }
  if (slot == CueSlots) slot = static_cast<size_t>(std::min_element(cueAge_.begin(), cueAge_.end()) - cueAge_.begin());
  cues_[slot].Play(cue);
  cueAge_[slot] = ++cueClock_;
}

void Mixer::PlayLoop(const Tune* loop) {
  if (loop_.Playing() != loop) loop_.Play(loop);
}

void Mixer::PlayJingle(const Tune* jingle) { jingle_.Play(jingle); }

int Mixer::CuesPlaying() const {
  int n = 0;
  for (const TunePlayer& cue : cues_) n += cue.Playing() != nullptr ? 1 : 0;
  return n;
}

void Mixer::Render(int16_t* out, int count, const SoundSettings& settings) {
  while (count > 0) {
    const int n = std::min(count, Chunk);
    RenderChunk(out, n, settings);
    out += n;
    count -= n;
  }
}

void Mixer::RenderChunk(int16_t* out, int count, const SoundSettings& settings) {
  std::array<int32_t, Chunk> loop{};
  std::array<int32_t, Chunk> music{};
  std::array<int32_t, Chunk> cues{};
  if (!musicHeld_) {
    loop_.Render(loop.data(), count);
    jingle_.Render(music.data(), count);
  }
  for (TunePlayer& cue : cues_) cue.Render(cues.data(), count);

  const int volume = settings.Muted ? 0 : std::clamp(settings.Volume, 0, 100);
  const int musicVolume = std::clamp(settings.MusicVolume, 0, 100);
  // Gains in 1/65536: the cues at the volume, the music at half of it and
  // its own share.
  const int64_t cueGain = 65536LL * volume / 100;
  const int64_t musicGain = 32768LL * volume * musicVolume / 10000;
  const bool ducking = jingle_.Playing() != nullptr && !musicHeld_;
  // The filters' state in locals for the loop, written back after it.
  int32_t duck = duck_;
  int32_t limiterGain = limiterGain_;
  int32_t lastIn = lastIn_;
  int32_t lastOut = lastOut_;
  for (int i = 0; i < count; ++i) {
    if (!musicHeld_) duck = ducking ? std::max(0, duck - DuckStep) : std::min(65536, duck + DuckStep);
    const int64_t musicMix = music[i] + ((static_cast<int64_t>(loop[i]) * duck) >> 16);
    const auto mixed = static_cast<int32_t>((cues[i] * cueGain + musicMix * musicGain) >> 16);
    // Takes out the steady offset that narrow pulses carry, which would
    // otherwise eat into the headroom and thump as notes start and stop.
    // (Divided, not shifted: rounding towards zero lets it settle at 0 from below too.)
    lastOut = mixed - lastIn + static_cast<int32_t>(static_cast<int64_t>(lastOut) * 32604 / 32768);
    lastIn = mixed;
    const int32_t in = lastOut;
    int32_t level = static_cast<int32_t>((static_cast<int64_t>(in) * limiterGain) >> 16);
    if (level > Ceiling || level < -Ceiling) {
      limiterGain = static_cast<int32_t>(static_cast<int64_t>(Ceiling) * 65536 / std::abs(in));
      level = static_cast<int32_t>((static_cast<int64_t>(in) * limiterGain) >> 16);
    } else {
      limiterGain = std::min(65536, limiterGain + ((65536 - limiterGain) >> LimiterReleaseShift) + 1);
    }
    out[i] = static_cast<int16_t>(std::clamp(level, -Ceiling, Ceiling));
  }
  duck_ = duck;
  limiterGain_ = limiterGain;
  lastIn_ = lastIn;
  lastOut_ = lastOut;
}

}  // namespace pomute

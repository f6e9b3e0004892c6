#include "audio/voice.h"

namespace pomute {
namespace {

constexpr int32_t FullLevel = 65536;
constexpr int32_t RiseStep = FullLevel / 48;   // 1 ms
constexpr int32_t FallStep = FullLevel / 240;  // 5 ms
constexpr int32_t SweepPeriod = 240;           // samples between pitch steps (5 ms)
// Beyond these the swept pitch is out of hearing, and the note ends.
constexpr uint32_t LowestStep = 1 << 14;
constexpr uint32_t HighestStep = 1u << 30;

}  // namespace

void Voice::Start(const Note& note) {
  if (stage_ == Stage::Off) level_ = 0;
  stage_ = Stage::Rise;
  shape_ = note.Shape;
  step_ = note.Step;
  decay_ = note.Decay;
  volume_ = note.Volume;
  sweep_ = note.Sweep;
  sweepClock_ = 0;
  if (shape_ == Wave::Noise || shape_ == Wave::MetalNoise) noise_ = 1;
}

void Voice::Release() {
  if (stage_ != Stage::Off) stage_ = Stage::Fall;
}

namespace {

// The wave's sample at `phase` (the noise's from its register), -32..32.
template <Wave Shape>
int32_t WaveSample(uint32_t phase, uint32_t noise) {
  if constexpr (Shape == Wave::Pulse12) return phase < 0x20000000u ? 32 : -32;
  if constexpr (Shape == Wave::Pulse25) return phase < 0x40000000u ? 32 : -32;
  if constexpr (Shape == Wave::Pulse50) return phase < 0x80000000u ? 32 : -32;
  if constexpr (Shape == Wave::Pulse75) return phase < 0xC0000000u ? 32 : -32;
  if constexpr (Shape == Wave::Triangle) {
    const auto t = static_cast<int32_t>(phase >> 27);  // 32 steps a period
    return (t < 16 ? t : 31 - t) * 4 - 30;
  }
  if constexpr (Shape == Wave::Organ) {
    // Pipes at the note, its octave and the octave above that.
    return (phase < 0x80000000u ? 16 : -16) + ((phase << 1) < 0x80000000u ? 10 : -10) +
           ((phase << 2) < 0x80000000u ? 6 : -6);
  }
  if constexpr (Shape == Wave::Noise || Shape == Wave::MetalNoise) return (noise & 1u) != 0 ? 32 : -32;
  return 0;
}

}  // namespace

void Voice::Render(int32_t* mix, int count) {
  // One loop for each wave, so that the wave is not chosen again for every sample.
  switch (shape_) {
    case Wave::Pulse12: RenderWave<Wave::Pulse12>(mix, count); break;
    case Wave::Pulse25: RenderWave<Wave::Pulse25>(mix, count); break;
    case Wave::Pulse50: RenderWave<Wave::Pulse50>(mix, count); break;
    case Wave::Pulse75: RenderWave<Wave::Pulse75>(mix, count); break;
    case Wave::Triangle: RenderWave<Wave::Triangle>(mix, count); break;
    case Wave::Noise: RenderWave<Wave::Noise>(mix, count); break;
    case Wave::MetalNoise: RenderWave<Wave::MetalNoise>(mix, count); break;
    case Wave::Organ: RenderWave<Wave::Organ>(mix, count); break;
  }
}

template <Wave Shape>
void Voice::RenderWave(int32_t* mix, int count) {
  constexpr bool noisy = Shape == Wave::Noise || Shape == Wave::MetalNoise;
  constexpr int tap = Shape == Wave::MetalNoise ? 6 : 1;
  // The voice's state in locals for the loop: the samples written into
  // `mix` could otherwise be the voice's own fields, for all the compiler
  // knows, and every field would be read again after every sample.
  Stage stage = stage_;
  uint32_t phase = phase_;
  uint32_t step = step_;
  int32_t level = level_;
  int32_t sweep = sweep_;
  int32_t sweepClock = sweepClock_;
  uint32_t noise = noise_;
  const int32_t decay = decay_;
  const int32_t volume = volume_;
  for (int i = 0; i < count && stage != Stage::Off; ++i) {
    switch (stage) {
      case Stage::Rise:
        level += RiseStep;
        if (level >= FullLevel) {
          level = FullLevel;
          stage = Stage::Hold;
        }
        break;
      case Stage::Hold:
        level -= decay;
        if (level <= 0) {
          level = 0;
          stage = Stage::Off;
        }
        break;
      case Stage::Fall:
        level -= FallStep;
        if (level <= 0) {
          level = 0;
          stage = Stage::Off;
        }
        break;
      case Stage::Off:
        break;
    }
    if constexpr (noisy) {
      // The register is clocked 64 times per period of the note.
      const uint64_t advanced = static_cast<uint64_t>(phase) + (static_cast<uint64_t>(step) << 6);
      phase = static_cast<uint32_t>(advanced);
      for (auto clocks = static_cast<uint32_t>(advanced >> 32); clocks > 0; --clocks) {
        const uint32_t bit = (noise ^ (noise >> tap)) & 1u;
        noise = (noise >> 1) | (bit << 14);
      }
    } else {
      phase += step;
    }
    const int32_t gain = (volume * 8 * level) >> 8;  // up to 30720: Peak at full volume
    mix[i] += (WaveSample<Shape>(phase, noise) * gain) >> 8;
    if (sweep != 0 && ++sweepClock >= SweepPeriod) {
      sweepClock = 0;
      const int64_t next = static_cast<int64_t>(step) + static_cast<int64_t>(step) * sweep / 1024;
      if (next < LowestStep || next > HighestStep) {
        stage = Stage::Fall;
        sweep = 0;
      } else {
        step = static_cast<uint32_t>(next);
      }
    }
  }
  stage_ = stage;
  phase_ = phase;
  step_ = step;
  level_ = level;
  sweep_ = sweep;
  sweepClock_ = sweepClock;
  noise_ = noise;
}

}  // namespace pomute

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
  for (int i = 0; i < count && stage_ != Stage::Off; ++i) {
    switch (stage_) {
      case Stage::Rise:
        level_ += RiseStep;
        if (level_ >= FullLevel) {
          level_ = FullLevel;
          stage_ = Stage::Hold;
        }
        break;
      case Stage::Hold:
        level_ -= decay_;
        if (level_ <= 0) {
          level_ = 0;
          stage_ = Stage::Off;
        }
        break;
      case Stage::Fall:
        level_ -= FallStep;
        if (level_ <= 0) {
          level_ = 0;
          stage_ = Stage::Off;
        }
        break;
      case Stage::Off:
        break;
    }
    if constexpr (noisy) {
      // The register is clocked 64 times per period of the note.
      const uint64_t advanced = static_cast<uint64_t>(phase_) + (static_cast<uint64_t>(step_) << 6);
      phase_ = static_cast<uint32_t>(advanced);
      for (auto clocks = static_cast<uint32_t>(advanced >> 32); clocks > 0; --clocks) {
        const uint32_t bit = (noise_ ^ (noise_ >> tap)) & 1u;
        noise_ = (noise_ >> 1) | (bit << 14);
      }
    } else {
      phase_ += step_;
    }
    const int32_t gain = (volume_ * 8 * level_) >> 8;  // up to 30720: Peak at full volume
    mix[i] += (WaveSample<Shape>(phase_, noise_) * gain) >> 8;
    if (sweep_ != 0 && ++sweepClock_ >= SweepPeriod) {
      sweepClock_ = 0;
      const int64_t next = static_cast<int64_t>(step_) + static_cast<int64_t>(step_) * sweep_ / 1024;
      if (next < LowestStep || next > HighestStep) {
        stage_ = Stage::Fall;
        sweep_ = 0;
      } else {
        step_ = static_cast<uint32_t>(next);
      }
    }
  }
}

}  // namespace pomute

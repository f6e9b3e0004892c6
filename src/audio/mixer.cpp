#include "audio/mixer.h"

#include <algorithm>

namespace pomute {
namespace {

constexpr int Chunk = 256;
constexpr int32_t DuckStep = 65536 / 960;  // the loop fades out or in over 20 ms
// How quickly the limiter brings its gain down ahead of a peak (a time
// constant of 8 samples, well inside its look-ahead) and lets it back up
// after one (about 85 ms, slow enough not to be heard as pumping).
constexpr int LimiterAttackShift = 3;
constexpr int LimiterReleaseShift = 12;
constexpr int64_t CueGainAtFull = 288358;   // 4.4
constexpr int64_t MusicGainAtFull = 45875;  // 0.70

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
  // Only the first `count` of each are used.
  std::array<int32_t, Chunk> loop;
  std::array<int32_t, Chunk> music;
  std::array<int32_t, Chunk> cues;
  std::fill_n(loop.begin(), count, 0);
  std::fill_n(music.begin(), count, 0);
  std::fill_n(cues.begin(), count, 0);
  if (!musicHeld_) {
    loop_.Render(loop.data(), count);
    jingle_.Render(music.data(), count);
  }
  for (TunePlayer& cue : cues_) cue.Render(cues.data(), count);

  const int volume = settings.Muted ? 0 : std::clamp(settings.Volume, 0, 100);
  const int musicVolume = std::clamp(settings.MusicVolume, 0, 100);
  // Gains in 1/65536 at full volume: the cues loud enough for a game to sit
  // near the loudness of other games' sound, the music about 10 dB under
  // them so that every cue stands out over it.
  const int64_t cueGain = CueGainAtFull * volume / 100;
  const int64_t musicGain = MusicGainAtFull * volume * musicVolume / 10000;
  const bool ducking = jingle_.Playing() != nullptr && !musicHeld_;
  // The filters' and the limiter's state in locals for the loop, written
  // back after it; `deepestCut` is cut_[deepest], kept at hand.
  int32_t duck = duck_;
  int32_t lastIn = lastIn_;
  int32_t lastOut = lastOut_;
  size_t lookAt = lookAt_;
  size_t deepest = deepest_;
  int32_t deepestCut = cut_[deepest];
  int32_t limiterGain = limiterGain_;
  // The limiter: `in` goes into its look-ahead, and the sample that leaves
  // it comes out at a gain that keeps it under the ceiling.
  const auto limit = [&](int32_t in) -> int16_t {
    const size_t slot = lookAt;
    const int32_t delayed = ahead_[slot];
    ahead_[slot] = in;
    lookAt = (slot + 1) % LookAhead;
    const int32_t magnitude = std::abs(in);
    if (magnitude <= Ceiling && deepestCut == 0 && limiterGain == 65536) {
      // Nothing ahead is too loud and the gain is whole: the sample that
      // leaves goes out as it came in.
      cut_[slot] = 0;
      deepest = slot;
      return static_cast<int16_t>(std::clamp(delayed, -Ceiling, Ceiling));
    }
    // The gain each sample needs to stay under the ceiling.
    const int32_t need = magnitude > Ceiling
                             ? static_cast<int32_t>(static_cast<int64_t>(Ceiling) * 65536 / magnitude)
                             : 65536;
    const int32_t cut = 65536 - need;
    // The deepest cut ahead is looked for again only when it has gone out.
    const bool deeper = cut >= deepestCut;
    cut_[slot] = cut;
    if (deeper) {
      deepest = slot;
      deepestCut = cut;
    } else if (slot == deepest) {
      deepest = static_cast<size_t>(std::max_element(cut_.begin(), cut_.end()) - cut_.begin());
      deepestCut = cut_[deepest];
    }
    // The gain the loudest sample still ahead needs; the gain glides down to it
    // before that sample goes out, and creeps back up once it has gone.
    const int32_t target = 65536 - deepestCut;
    if (target < limiterGain) {
      limiterGain -= ((limiterGain - target) >> LimiterAttackShift) + 1;
      limiterGain = std::max(limiterGain, target);
    } else {
      limiterGain = std::min(target, limiterGain + ((65536 - limiterGain) >> LimiterReleaseShift) + 1);
    }
    const auto level = static_cast<int32_t>((static_cast<int64_t>(delayed) * limiterGain) >> 16);
    return static_cast<int16_t>(std::clamp(level, -Ceiling, Ceiling));
  };
  for (int i = 0; i < count; ++i) {
    if (!musicHeld_) duck = ducking ? std::max(0, duck - DuckStep) : std::min(65536, duck + DuckStep);
    const int64_t musicMix = music[i] + ((static_cast<int64_t>(loop[i]) * duck) >> 16);
    const auto mixed = static_cast<int32_t>((cues[i] * cueGain + musicMix * musicGain) >> 16);
    // Takes out the steady offset that narrow pulses carry, which would
    // otherwise eat into the headroom and thump as notes start and stop.
    // (Divided, not shifted: rounding towards zero lets it settle at 0 from below too.)
    lastOut = mixed - lastIn + static_cast<int32_t>(static_cast<int64_t>(lastOut) * 32604 / 32768);
    lastIn = mixed;
    out[i] = limit(lastOut);
  }
  duck_ = duck;
  lastIn_ = lastIn;
  lastOut_ = lastOut;
  lookAt_ = lookAt;
  deepest_ = deepest;
  limiterGain_ = limiterGain;
}

}  // namespace pomute

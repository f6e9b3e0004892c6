#include "audio/voice.h"

#include <algorithm>
#include <array>

namespace pomute {
namespace {

constexpr int32_t FullLevel = 65536;
constexpr int32_t RiseStep = FullLevel / 48;   // 1 ms
constexpr int32_t FallStep = FullLevel / 240;  // 5 ms
constexpr int32_t SweepPeriod = 240;           // samples between pitch steps (5 ms)
// Beyond these the swept pitch is out of hearing, and the note ends.
constexpr uint32_t LowestStep = 1 << 14;
constexpr uint32_t HighestStep = 1u << 30;

// The pulses are played from tables that hold only the partials a note of
// their octave can carry below half the sample rate: a square's edges
// stepped at the sample rate would mirror their partials above it back
// down as hiss and whistles under falling sweeps. One table per duty and
// octave, 2048 points a period, read with linear interpolation; built at
// start-up with integer arithmetic so that every build holds the same.
constexpr int TableBits = 11;
constexpr int TableSize = 1 << TableBits;
constexpr int LowestOctave = 21;  // steps under 2^22 (notes under 47 Hz) share its table
constexpr int Octaves = 31 - LowestOctave;
constexpr int MostPartials = 256;
constexpr int PartialLimitHz = 22000;
constexpr int TableOne = 8192;  // a table's +1: the unfiltered pulse's ±32, times 256

using PulseTable = std::array<int16_t, TableSize + 1>;  // the last point repeats the first
struct PulseTables {
  // [duty][octave]: duties of 1/8, 1/4, 1/2 and 3/4.
  std::array<std::array<PulseTable, Octaves>, 4> Tables;
};

// cos(2 pi i / TableSize) in 1/2^30, from a Taylor series in 64-bit fixed point.
std::array<int32_t, TableSize> CosineTable() {
  constexpr int64_t One = int64_t{1} << 30;
  constexpr int64_t TwoPi = 6746518852LL;  // 2 pi in 1/2^30
  std::array<int32_t, TableSize> table{};
  const auto series = [&](int64_t x, bool sine) {
    // x within [0, pi/4]: cos = 1 - x^2/2! + ..., sin = x - x^3/3! + ...
    const int64_t x2 = (x * x) >> 30;
    int64_t term = sine ? x : One;
    int64_t sum = term;
    for (int k = sine ? 2 : 1; k < 14; k += 2) {
      term = -((term * x2) >> 30) / (k * (k + 1));
      sum += term;
    }
    return sum;
  };
  constexpr int Eighth = TableSize / 8;
  for (int i = 0; i < TableSize; ++i) {
    // Folded into the first eighth of the circle by the circle's symmetries.
    const int quarter = i / (TableSize / 4);
    int within = i % (TableSize / 4);
    int64_t c = 0, sn = 0;
    const bool upper = within > Eighth;
    const int j = upper ? TableSize / 4 - within : within;
    const int64_t x = TwoPi * j / TableSize;
    const int64_t cj = series(x, false);
    const int64_t sj = series(x, true);
    c = upper ? sj : cj;   // cos of the angle within the quarter
    sn = upper ? cj : sj;  // and its sine
    int64_t value = 0;
    switch (quarter) {
      case 0: value = c; break;
      case 1: value = -sn; break;
      case 2: value = -c; break;
      default: value = sn; break;
    }
    table[static_cast<size_t>(i)] = static_cast<int32_t>(std::clamp<int64_t>(value, -One, One));
  }
  return table;
}

PulseTables BuildPulseTables() {
  const std::array<int32_t, TableSize> cosine = CosineTable();
  constexpr int64_t FourOverPi = 1367130551LL;  // 4/pi in 1/2^30
  constexpr int Mask = TableSize - 1;
  // How many partials each octave's table carries: fewer as the octave rises.
  std::array<int, Octaves> partials{};
  for (int o = 0; o < Octaves; ++o) {
    const int64_t fit = (int64_t{PartialLimitHz} << (31 - (LowestOctave + o))) / SampleRate;
    partials[static_cast<size_t>(o)] = static_cast<int>(std::clamp<int64_t>(fit, 1, MostPartials));
  }
  PulseTables t;
  const int eighths[4] = {1, 2, 4, 6};
  for (int d = 0; d < 4; ++d) {
    // A pulse high for `duty` of its period: (2 duty - 1) plus, for each
    // partial h, 4/(pi h) sin(pi h duty) cos(h (theta - pi duty)).
    const int64_t dutyPoints = int64_t{TableSize} * eighths[d] / 8;  // pi duty as a table index is dutyPoints / 2
    const int64_t offset = (int64_t{2} * eighths[d] - 8) * (int64_t{1} << 30) / 8;  // 2 duty - 1
    // The tables share their partials: an octave's are the first of the
    // octave below's. So the sum grows from the top octave down, each
    // partial added once, and every table is the sum as it stands.
    std::array<int64_t, TableSize> sum{};
    int added = 0;
    for (int o = Octaves - 1; o >= 0; --o) {
      for (int h = added + 1; h <= partials[static_cast<size_t>(o)]; ++h) {
        // In 1/2^30 of the table's +1.
        const int64_t sine = cosine[static_cast<size_t>((h * dutyPoints / 2 - TableSize / 4) & Mask)];
        const int64_t amplitude = ((FourOverPi * sine) >> 30) / h;
        if (amplitude == 0) continue;
        // cos(h i - h pi duty), stepping h points a point.
        int index = static_cast<int>((-(h * dutyPoints / 2)) & Mask);
        for (int i = 0; i < TableSize; ++i, index = (index + h) & Mask) {
          sum[static_cast<size_t>(i)] += (amplitude * cosine[static_cast<size_t>(index)]) >> 30;
        }
      }
      added = std::max(added, partials[static_cast<size_t>(o)]);
      PulseTable& table = t.Tables[static_cast<size_t>(d)][static_cast<size_t>(o)];
      for (int i = 0; i < TableSize; ++i) {
        const int64_t v = ((sum[static_cast<size_t>(i)] + offset) * TableOne) >> 30;
        table[static_cast<size_t>(i)] = static_cast<int16_t>(std::clamp<int64_t>(v, -32767, 32767));
      }
      table[TableSize] = table[0];
    }
  }
  return t;
}

const PulseTables& Pulses() {
  static const PulseTables tables = BuildPulseTables();
  return tables;
}

// What a pulse above half the sample rate plays: nothing.
constexpr PulseTable Silent{};

// The table for a pulse of duty index `duty` stepping `step` a sample; the
// silent one when the note stands above half the sample rate and cannot
// sound.
const int16_t* TableFor(int duty, uint64_t step) {
  if (step >= (uint64_t{1} << 31)) return Silent.data();
  int octave = 0;
  while (octave < 31 && (step >> (octave + 1)) != 0) ++octave;
  const int o = std::max(octave, LowestOctave) - LowestOctave;
  return Pulses().Tables[static_cast<size_t>(duty)][static_cast<size_t>(o)].data();
}

// The table's value at `phase`, interpolated between its points.
int32_t TableSample(const int16_t* table, uint32_t phase) {
  const uint32_t i = phase >> (32 - TableBits);
  const auto frac = static_cast<int32_t>((phase >> (32 - TableBits - 15)) & 0x7FFF);
  const int32_t a = table[i];
  const int32_t b = table[i + 1];
  return a + (((b - a) * frac) >> 15);
}

}  // namespace

void Voice::ChooseTables() {
  switch (shape_) {
    case Wave::Pulse12: table_[0] = TableFor(0, step_); break;
    case Wave::Pulse25: table_[0] = TableFor(1, step_); break;
    case Wave::Pulse50: table_[0] = TableFor(2, step_); break;
    case Wave::Pulse75: table_[0] = TableFor(3, step_); break;
    case Wave::Organ:
      for (int k = 0; k < 3; ++k) table_[static_cast<size_t>(k)] = TableFor(2, uint64_t{step_} << k);
      break;
    default: break;
  }
}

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
  ChooseTables();
}

void Voice::Release() {
  if (stage_ != Stage::Off) stage_ = Stage::Fall;
}

namespace {

// The triangle's sample at `phase`, in 1/256 of the voice's ±32: 32 steps a
// period, the chip's stepped slope.
int32_t TriangleSample(uint32_t phase) {
  const auto t = static_cast<int32_t>(phase >> 27);
  return ((t < 16 ? t : 31 - t) * 4 - 30) * 256;
}

// 1 over the span of a noise clocked 64 times per period of `step`.
double SpanInverse(uint32_t step) { return step == 0 ? 0 : 1.0 / static_cast<double>(uint64_t{step} << 6); }

}  // namespace

int32_t AveragedLevel(int64_t sum, uint64_t span, double perSpan) {
  const int64_t scaled = (sum < 0 ? -sum : sum) * TableOne;  // under 2^52
  const auto divisor = static_cast<int64_t>(span);
  auto q = static_cast<int64_t>(static_cast<double>(scaled) * perSpan);
  // The guess is off by at most one; these make it the true quotient.
  while (q > 0 && q * divisor > scaled) --q;
  while ((q + 1) * divisor <= scaled) ++q;
  const auto level = static_cast<int32_t>(q);
  return sum < 0 ? -level : level;
}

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
  int32_t noiseLow = noiseLow_;
  std::array<const int16_t*, 3> table = table_;
  const int32_t decay = decay_;
  const int32_t volume = volume_;
  // For the noise's average: 1 over the span of the register's clock that
  // a sample covers.
  double perSpan = noisy ? SpanInverse(step) : 0;
  // The wave's next sample, in 1/256 of ±32.
  const auto next = [&]() -> int32_t {
    if constexpr (noisy) {
      // The register is clocked 64 times per period of the note. The sample
      // is the register's output averaged over the sample's time, each bit
      // weighed by how long it stood, not the bit that stands at its end:
      // a noise clocked faster than the samples would otherwise fold its
      // highs down, and a slow one would step like an unfiltered pulse.
      const uint64_t span = static_cast<uint64_t>(step) << 6;
      const uint64_t advanced = static_cast<uint64_t>(phase) + span;
      auto clocks = static_cast<uint32_t>(advanced >> 32);
      int32_t averaged = 0;
      if (clocks == 0) {
        // The register stood still over the whole sample: its bit, whole.
        phase = static_cast<uint32_t>(advanced);
        averaged = (noise & 1u) != 0 ? TableOne : -TableOne;
      } else {
        int64_t sum = 0;
        uint64_t from = phase;
        for (; clocks > 0; --clocks) {
          sum += ((noise & 1u) != 0 ? 1 : -1) * static_cast<int64_t>((uint64_t{1} << 32) - from);
          from = 0;
          const uint32_t bit = (noise ^ (noise >> tap)) & 1u;
          noise = (noise >> 1) | (bit << 14);
        }
        phase = static_cast<uint32_t>(advanced);
        sum += ((noise & 1u) != 0 ? 1 : -1) * static_cast<int64_t>(static_cast<uint64_t>(phase) - from);
        averaged = AveragedLevel(sum, span, perSpan);
      }
      // And a gentle low-pass (about 8 kHz): the average alone still leaves
      // a noise clocked near the sample rate sharp enough to ring over its
      // samples' peaks once played back.
      noiseLow += ((averaged - noiseLow) * 5) / 8;
      return noiseLow;
    } else {
      phase += step;
      if constexpr (Shape == Wave::Triangle) {
        return TriangleSample(phase);
      } else if constexpr (Shape == Wave::Organ) {
        // Pipes at the note, its octave and the octave above that.
        return (TableSample(table[0], phase) * 16 + TableSample(table[1], phase << 1) * 10 +
                TableSample(table[2], phase << 2) * 6) / 32;
      } else {
        return TableSample(table[0], phase);
      }
    }
  };
  int i = 0;
  while (i < count && stage != Stage::Off) {
    // A held note that neither dies away nor sweeps keeps its level until
    // it is released: the rest of the run at one gain, with nothing to
    // look at between its samples.
    if (stage == Stage::Hold && decay == 0 && sweep == 0 && level > 0) {
      const int32_t gain = (volume * 8 * level) >> 8;
      for (; i < count; ++i) mix[i] += (next() * gain) >> 16;
      break;
    }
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
    const int32_t wave = next();
    const int32_t gain = (volume * 8 * level) >> 8;  // up to 30720: about Peak at full volume
    mix[i] += (wave * gain) >> 16;
    ++i;
    if (sweep != 0 && ++sweepClock >= SweepPeriod) {
      sweepClock = 0;
      const int64_t swept = static_cast<int64_t>(step) + static_cast<int64_t>(step) * sweep / 1024;
      if (swept < LowestStep || swept > HighestStep) {
        stage = Stage::Fall;
        sweep = 0;
      } else {
        step = static_cast<uint32_t>(swept);
        step_ = step;
        if constexpr (noisy) perSpan = SpanInverse(step);
        ChooseTables();
        table = table_;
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
  noiseLow_ = noiseLow;
}

}  // namespace pomute

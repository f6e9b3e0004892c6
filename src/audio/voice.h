// One chip voice: a pulse, triangle, noise or organ wave with a volume
// envelope (a short rise, an optional decay, a short release) and an
// optional pitch sweep. Integer arithmetic (with one quotient guessed in
// floating point and then set exact), so that every build, the browser's
// included, makes the very same samples.
#pragma once

#include <array>
#include <cstdint>

#include "audio/tune.h"

namespace pomute {

class Voice {
 public:
  // The loudest sample one voice makes, short of the few percent a pulse's
  // edges ring over it.
  static constexpr int Peak = 3840;

  // Starts `note`; the level rises from where it is, so a note that follows
  // another without a gap does not click.
  void Start(const Note& note);
  // Lets the note fade out over about 5 ms.
  void Release();
  // Adds `count` samples of the voice to `mix`.
  void Render(int32_t* mix, int count);
  bool Sounding() const { return stage_ != Stage::Off; }

 private:
  enum class Stage : uint8_t { Off, Rise, Hold, Fall };
  template <Wave Shape>
  void RenderWave(int32_t* mix, int count);
  // Picks the pulse tables that suit the note's pitch.
  void ChooseTables();

  Stage stage_ = Stage::Off;
  Wave shape_ = Wave::Pulse50;
  uint32_t phase_ = 0;
  uint32_t step_ = 0;
  int32_t level_ = 0;  // 0..65536
  int32_t decay_ = 0;
  int32_t volume_ = 0;
  int32_t sweep_ = 0;
  int32_t sweepClock_ = 0;
  uint32_t noise_ = 1;  // the noise's shift register
  int32_t noiseLow_ = 0;  // the noise's low-pass
  // The pulse tables the note plays from (the organ's three pipes use all three).
  std::array<const int16_t*, 3> table_{};
};

// A noise's level over one sample: sum * 8192 / span rounded towards zero,
// for |sum| <= span < 2^39 and perSpan = 1 / span. The quotient is guessed
// in floating point and then set exact in integers, which is much quicker
// than a 64-bit division and the same on every build.
int32_t AveragedLevel(int64_t sum, uint64_t span, double perSpan);

}  // namespace pomute

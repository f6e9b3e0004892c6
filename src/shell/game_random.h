// The gameplay random generator: a seeded Mersenne Twister giving doubles
// uniform in [0, 1) with 53 random bits, the same sequence on every machine
// for the same seed.
#pragma once

#include <cstdint>
#include <random>

namespace pomute {

class GameRandom {
 public:
  GameRandom() = default;

  void Seed(uint32_t seed) {
    seed_ = seed;
    draws_ = 0;
    engine_.seed(seed);
  }

  // Uniform in [0, 1).
  double Next() {
    ++draws_;
    const uint64_t hi = engine_() >> 5;  // 27 bits
    const uint64_t lo = engine_() >> 6;  // 26 bits
    return static_cast<double>(hi * 67108864u + lo) * (1.0 / 9007199254740992.0);
  }

  uint32_t SeedValue() const { return seed_; }
  uint64_t Draws() const { return draws_; }

 private:
  uint32_t seed_ = 0;
  uint64_t draws_ = 0;
  std::mt19937 engine_{0};
};

}  // namespace pomute

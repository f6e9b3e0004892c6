#include "demo/state_digest.h"

#include "shell/state_dump.h"

namespace pomute {

namespace {

// FNV-1a over the bytes: enough to notice any change, with nothing to
// withstand on purpose, so no cryptographic library is needed for it.
uint64_t Fnv1a(const std::string& bytes) {
  uint64_t hash = 0xcbf29ce484222325ull;
  for (const unsigned char c : bytes) {
    hash ^= c;
    hash *= 0x100000001b3ull;
  }
  return hash;
}

}  // namespace

uint64_t StateDigest(const Game& game) {
  nlohmann::json state = DumpState(game);
  state.erase("FrameLimiter");
  return Fnv1a(state.dump());
}

uint32_t ShortDigest(uint64_t digest) { return static_cast<uint32_t>(digest ^ (digest >> 32)); }

}  // namespace pomute

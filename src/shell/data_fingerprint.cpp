/*
 * Condenses the boards and enemies into one 64-bit hash, and writes or finds the text line that
 * carries it. A single running hash passes through the files in a fixed order, each adding a text
 * tag and then its numbers. Order, tags and byte widths therefore all shape the result: change one
 * and fingerprints already recorded stop matching.
 */
#include "shell/data_fingerprint.h"

#include <array>
#include <cstring>
#include <memory>

#include "engine/stage_file.h"
#include "modes/scroller_world.h"
#include "shell/game_state.h"

namespace pomute {

namespace {

constexpr char kHead[] = "data fingerprint: ";

// Numbers go into the digest as little-endian bytes, so that every build
// (the browser's included) digests the same data alike.
uint64_t AddNumber(uint64_t hash, uint64_t value, int bytes) {
  // Holds eight bytes, so `bytes` must not exceed 8. The value 0x0102 with `bytes` 2 goes in as 02
  // 01.
  char out[8];
  for (int i = 0; i < bytes; ++i) out[i] = static_cast<char>((value >> (8 * i)) & 0xff);
  return Fnv1a(std::string_view(out, static_cast<size_t>(bytes)), hash);
}

// Digests the exact bit pattern, so 0.0 and -0.0 count as different.
uint64_t AddReal(uint64_t hash, double value) {
  uint64_t bits = 0;
  static_assert(sizeof bits == sizeof value);
  std::memcpy(&bits, &value, sizeof bits);
  return AddNumber(hash, bits, 8);
}

uint64_t AddStageFile(uint64_t hash, const std::filesystem::path& path, int boardCount) {
  // Boards are large: read into the heap, not the stack.
  auto boards = std::make_unique<StageGrid[]>(static_cast<size_t>(boardCount));
  std::string error;
  // A failed load adds this tag alone: neither the error text nor any board already filled reaches
  // the hash.
  if (!LoadStageFile(path, boards.get(), boardCount, error)) return Fnv1a("stage file missing;", hash);
  hash = Fnv1a("stage file;", hash);
  hash = AddNumber(hash, static_cast<uint64_t>(boardCount), 4);
  for (int b = 0; b < boardCount; ++b) {
    // Going through uint16_t keeps negative kinds to two bytes: -1 goes in as FF FF.
    for (const int16_t kind : boards[static_cast<size_t>(b)].Kind) hash = AddNumber(hash, static_cast<uint16_t>(kind), 2);
  }
  return hash;
}

uint64_t AddEnemyFile(uint64_t hash, const std::filesystem::path& path) {
  std::array<EnemyRecord, EnemyRecords> records{};
  std::string error;
  if (!ReadEnemyFile(path, records, error)) return Fnv1a("enemy file missing;", hash);
  hash = Fnv1a("enemy file;", hash);
  for (const auto& r : records) {
    hash = AddNumber(hash, static_cast<uint16_t>(r.Kind), 2);
    hash = AddReal(hash, r.X);
    hash = AddReal(hash, r.Y);
  }
  return hash;
}

}  // namespace

uint64_t Fnv1a(std::string_view bytes, uint64_t hash) {
  for (const unsigned char c : bytes) {
    // The unsigned byte keeps values above 0x7F from being sign-extended over the upper bits; the
    // product wraps modulo 2^64.
    hash ^= c;
    hash *= 0x100000001b3ull;
  }
  return hash;
}

std::string HexDigest(uint64_t digest) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text(16, '0');
  for (int i = 15; i >= 0; --i) {
    // Filled from the last digit back, so leading zeros stay: 0xab gives fourteen zeros, then
    // "ab".
    text[static_cast<size_t>(i)] = kDigits[digest & 0xf];
    digest >>= 4;
  }
  return text;
}

std::string DataFingerprint(const std::filesystem::path& programDir) {
  uint64_t hash = Fnv1aStart;
  hash = AddStageFile(hash, programDir / "データ/ブロックデータ.txt", GameState::StageCount);
  hash = AddStageFile(hash, programDir / "データ/エキストラブロックデータ.txt", GameState::ExtraStageCount);
  hash = AddStageFile(hash, programDir / "データ/ハイブリッドブロックデータ.txt", GameState::HybridStageCount);
  hash = AddEnemyFile(hash, programDir / EnemyFilePath);
  return HexDigest(hash);
}

std::string DataFingerprintHeadLine(const std::string& fingerprint) { return kHead + fingerprint; }

std::optional<std::string> DataFingerprintInHead(const std::vector<std::string>& comments) {
  const std::string head = kHead;
  for (const auto& line : comments) {
    // Matches only at the start of a line. The first match wins, even when nothing follows the
    // head: that gives an empty string, not nullopt.
    if (line.rfind(head, 0) != 0) continue;
    std::string value = line.substr(head.size());
    while (!value.empty() && (value.back() == ' ' || value.back() == '\r' || value.back() == '\t')) value.pop_back();
    return value;
  }
  return std::nullopt;
}

}  // namespace pomute

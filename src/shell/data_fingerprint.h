// The data fingerprint: a short digest of the boards and enemies a game
// plays with, as the rules read them from the program folder (the three
// stage files and the enemy file). A recording keeps it in its head, so
// that whoever replays it can tell at once whether it was played with the
// same data:
//   # data fingerprint: 9b1f0c6d2e8a4473
// The digest follows what is read, not how the file is written: the same
// numbers with other spacing or line ends give the same fingerprint.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pomute {

// FNV-1a over bytes, carried on from `hash`: enough to notice any change,
// with nothing to withstand on purpose.
constexpr uint64_t Fnv1aStart = 0xcbf29ce484222325ull;
uint64_t Fnv1a(std::string_view bytes, uint64_t hash = Fnv1aStart);

// A 64-bit digest as 16 lower-case hexadecimal digits.
std::string HexDigest(uint64_t digest);

// The fingerprint of the data under `programDir`, 16 hexadecimal digits.
// A file that cannot be read counts as missing (a game cannot start without
// its stage files; a missing enemy file stops only the side-scroller), so
// two folders missing the same file still match.
std::string DataFingerprint(const std::filesystem::path& programDir);

// The recording's head line for `fingerprint` (without the "# "), and the
// fingerprint that such a line among a script's leading comments gives;
// nothing when none does.
std::string DataFingerprintHeadLine(const std::string& fingerprint);
std::optional<std::string> DataFingerprintInHead(const std::vector<std::string>& comments);

}  // namespace pomute

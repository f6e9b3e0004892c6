// What a client sends to have a game ranked, read from the body of
//   POST /api/submissions
// {"mode": "stages", "name": "…", "secret": "…", "recording": "…",
//  "claimed": N, "daily": "YYYY-MM-DD", "game": G}
// "game" is the game of the recording to rank, the Gth that ends in it
// (the recording of a whole run may hold several); without it, the first.
// Reading it trusts nothing: any body, of any bytes, gives either a
// submission whose every field is within its bounds or the reason it was
// refused.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "tables/name_rules.h"

namespace pomute::server {

struct Submission {
  std::string Mode;       // one of the board's modes
  std::string Name;       // a valid name
  std::string Secret;
  std::string Recording;  // the whole input script
  int64_t Claimed = 0;
  std::optional<std::string> Daily;  // a real date, YYYY-MM-DD
  int64_t Game = 1;       // the game of the recording, from 1
};

constexpr size_t MaxSecretBytes = 256;
constexpr size_t MinSecretBytes = 8;
constexpr size_t MaxNameCharacters = MaxBoardNameCharacters;
// No recording the board takes holds more games than it has frames.
constexpr int64_t MaxGameNumber = 2000000;

// The body read; on a malformed one, nothing and `why` says what is wrong.
std::optional<Submission> ParseSubmission(const std::string& body, std::string& why);

// Whether `name` may stand on a board: 1 to 12 characters of valid UTF-8,
// each a name character (a letter: Latin, Greek, Cyrillic; a digit, a
// kana, a kanji, a space, '-' or '_'); not all spaces, no space at either
// end.
bool ValidName(const std::string& name);

// Whether `date` is a real day written YYYY-MM-DD.
bool ValidDate(const std::string& date);

}  // namespace pomute::server

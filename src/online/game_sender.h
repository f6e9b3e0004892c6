// Where a game offered to the online score board goes: the window's
// sender keeps it in files and posts it with libcurl, the page keeps it in
// its storage and posts it with fetch. Neither ever holds up a frame: a
// game is handed over at once and the answers are looked at between
// frames.
#pragma once

#include <random>
#include <string>
#include <vector>

#include "online/submission_queue.h"

namespace pomute {

// A secret for a new name on the board: 32 random hexadecimal digits, from
// the system's random source (the browser's, in the page).
inline std::string NewSecret() {
  std::random_device device;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string secret;
  for (int i = 0; i < 32; ++i) secret += kHex[device() % 16];
  return secret;
}

class GameSender {
 public:
  virtual ~GameSender() = default;
  // Keeps a game to be sent and starts sending; its ticket, or empty with
  // `error` set when it cannot be kept.
  virtual std::string Submit(const Submission& s, std::string& error) = 0;
  // What the server answered since the last call.
  virtual std::vector<SentGame> TakeAnswers() = 0;
};

}  // namespace pomute

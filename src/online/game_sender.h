// Where a game offered to the online score board goes: the window's
// sender keeps it in files and posts it with libcurl, the page keeps it in
// its storage and posts it with fetch. Neither ever holds up a frame: a
// game is handed over at once and the answers are looked at between
// frames.
#pragma once

#include <string>
#include <vector>

#include "online/submission_queue.h"

namespace pomute {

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

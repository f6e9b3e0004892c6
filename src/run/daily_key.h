// The title's daily key, the same on every host: the day's game starts at
// once on the day's seed already known while it is still the day's;
// otherwise the seed is fetched again, the title says it is waiting, and
// the game starts when it comes (or the title says why it cannot). Where
// the seed comes from is the host's: the window asks the online board
// with libcurl on a thread of its own, the page could ask with fetch.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "run/run.h"

namespace pomute {

// The day's seed, or why there is none.
struct DailyAnswer {
  bool Got = false;
  std::string Date;  // YYYY-MM-DD
  uint32_t Seed = 0;
  std::string Error;  // what went wrong, in one line, when not Got
};

// Fetches the day's seed without holding up a frame.
class DailySeedSource {
 public:
  virtual ~DailySeedSource() = default;
  // Fetches again, unless a fetch is under way.
  virtual void Fetch() = 0;
  // The answer of a fetch that ended since the last call.
  virtual std::optional<DailyAnswer> Take() = 0;
};

// Reads the board's answer: 200 with {"date": "YYYY-MM-DD", "seed": N},
// N a 32-bit seed; anything else is an error said in one line (status 0:
// the board could not be reached).
DailyAnswer ReadDailyAnswer(long status, const std::string& body);

// The date of `secondsSince1970` (UTC), YYYY-MM-DD.
std::string UtcDate(int64_t secondsSince1970);

class DailyKey {
 public:
  // Turns the run's daily key on (see Run::OfferDailyGames). `today`: the
  // date now (UTC), YYYY-MM-DD.
  DailyKey(Run& run, DailySeedSource& source, std::function<std::string()> today);

  // Between two steps of the run.
  void AfterStep();
  // The day's seed known, if any.
  const std::optional<DailyAnswer>& Known() const { return known_; }

 private:
  void StartOn(const DailyAnswer& day);

  Run& run_;
  DailySeedSource& source_;
  std::function<std::string()> today_;
  std::optional<DailyAnswer> known_;
  bool waiting_ = false;
};

}  // namespace pomute

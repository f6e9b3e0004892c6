// The day's game of the online score board: its seed, the same for every
// player on a day (UTC), fetched from the board (GET /api/daily) on a
// thread of its own with libcurl, so that no frame ever waits for it; and
// the window's daily key, which starts the day's game of the mode under
// the title's cursor on it.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "run/run.h"

namespace pomute {

struct DailyAnswer {
  bool Got = false;
  std::string Date;  // YYYY-MM-DD
  uint32_t Seed = 0;
  std::string Error;  // what went wrong, in one line, when not Got
};

// Reads the board's answer: 200 with {"date": "YYYY-MM-DD", "seed": N},
// N a 32-bit seed; anything else is an error said in one line (status 0:
// the board could not be reached).
DailyAnswer ReadDailyAnswer(long status, const std::string& body);

// GETs `server`/api/daily with libcurl (10 s at most).
DailyAnswer FetchDailySeed(const std::string& server);

// The date of `secondsSince1970` (UTC), YYYY-MM-DD.
std::string UtcDate(int64_t secondsSince1970);

class DailySeedFetch {
 public:
  // Fetches with `fetch` (FetchDailySeed of the board, in the game) on a
  // thread of its own, once at once and again at each Fetch.
  explicit DailySeedFetch(std::function<DailyAnswer()> fetch);
  ~DailySeedFetch();
  DailySeedFetch(const DailySeedFetch&) = delete;
  DailySeedFetch& operator=(const DailySeedFetch&) = delete;

  // Fetches again, unless a fetch is under way.
  void Fetch();
  // The answer of a fetch that ended since the last call.
  std::optional<DailyAnswer> Take();

 private:
  void Loop();

  std::function<DailyAnswer()> fetch_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false, wanted_ = true;
  std::optional<DailyAnswer> answer_;
  std::thread thread_;
};

// The title's daily key in the window, between two steps of the run: the
// day's game starts at once on the seed fetched at start-up while it is
// still the day's; otherwise the seed is fetched again, the title says it
// is waiting, and the game starts when it comes (or the title says why it
// cannot).
class DailyKey {
 public:
  // `today`: the date now (UTC), YYYY-MM-DD.
  DailyKey(Run& run, DailySeedFetch& fetch, std::function<std::string()> today);

  void AfterStep();
  // The seed known, if any.
  const std::optional<DailyAnswer>& Known() const { return known_; }

 private:
  void StartOn(const DailyAnswer& day);

  Run& run_;
  DailySeedFetch& fetch_;
  std::function<std::string()> today_;
  std::optional<DailyAnswer> known_;
  bool waiting_ = false;
};

}  // namespace pomute

// The day's seed of the online score board's daily game, the same for
// every player on a day (UTC), fetched from the board (GET /api/daily) on
// a thread of its own with libcurl, so that no frame ever waits for it.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "run/daily_key.h"

namespace pomute {

// GETs `server`/api/daily with libcurl (10 s at most).
DailyAnswer FetchDailySeed(const std::string& server);

class DailySeedFetch final : public DailySeedSource {
 public:
  // Fetches with `fetch` (FetchDailySeed of the board, in the game) on a
  // thread of its own, once at once and again at each Fetch.
  explicit DailySeedFetch(std::function<DailyAnswer()> fetch);
  ~DailySeedFetch() override;
  DailySeedFetch(const DailySeedFetch&) = delete;
  DailySeedFetch& operator=(const DailySeedFetch&) = delete;

  void Fetch() override;
  std::optional<DailyAnswer> Take() override;

 private:
  void Loop();

  std::function<DailyAnswer()> fetch_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false, wanted_ = true;
  std::optional<DailyAnswer> answer_;
  std::thread thread_;
};

}  // namespace pomute

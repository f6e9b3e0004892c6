/*
 * A worker thread sleeps until wanted_ is set, fetches, and leaves the result in answer_ for Take.
 * wanted_ starts true, so the first fetch needs no call; several calls made before the thread
 * wakes count as one.
 */
#include "online/daily_seed.h"

#include <utility>

#include "online/online_client.h"

namespace pomute {
namespace {

// The answer is a few dozen bytes; a longer one is no answer of the board's.
constexpr size_t kMaxAnswerBytes = 4096;

}  // namespace

DailyAnswer FetchDailySeed(const std::string& server) {
  std::string answer;
  const long status = HttpRequest(server + "/api/daily", nullptr, kMaxAnswerBytes, answer);
  return ReadDailyAnswer(status, answer);
}

DailySeedFetch::DailySeedFetch(std::function<DailyAnswer()> fetch) : fetch_(std::move(fetch)) {
  thread_ = std::thread([this] { Loop(); });
}

DailySeedFetch::~DailySeedFetch() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void DailySeedFetch::Fetch() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    wanted_ = true;
  }
  wake_.notify_all();
}

// Empties answer_ while reading it, so each answer is handed out once.
std::optional<DailyAnswer> DailySeedFetch::Take() {
  std::lock_guard<std::mutex> lock(mutex_);
  return std::exchange(answer_, std::nullopt);
}

void DailySeedFetch::Loop() {
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [this] { return stop_ || wanted_; });
      if (stop_) return;
      wanted_ = false;
    }
    // Runs without the lock, so Fetch and Take do not wait for it. A newer answer replaces one not
    // yet taken.
    DailyAnswer answer = fetch_();
    std::lock_guard<std::mutex> lock(mutex_);
    answer_ = std::move(answer);
  }
}

}  // namespace pomute

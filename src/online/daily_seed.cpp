#include "online/daily_seed.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "online/online_client.h"

namespace pomute {
namespace {

using json = nlohmann::json;

// The answer is a few dozen bytes; a longer one is no answer of the board's.
constexpr size_t kMaxAnswerBytes = 4096;

bool IsDate(const std::string& text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (i != 4 && i != 7 && (text[i] < '0' || text[i] > '9')) return false;
  }
  return true;
}

DailyAnswer Failed(std::string why) {
  DailyAnswer a;
  a.Error = std::move(why);
  return a;
}

}  // namespace

DailyAnswer ReadDailyAnswer(long status, const std::string& body) {
  if (status == 0) return Failed("the board cannot be reached");
  if (status != 200) return Failed("the board answers " + std::to_string(status));
  const json j = json::parse(body, nullptr, false);
  if (!j.is_object()) return Failed("the board's answer is not JSON");
  const auto date = j.find("date");
  const auto seed = j.find("seed");
  if (date == j.end() || !date->is_string() || !IsDate(date->get<std::string>()))
    return Failed("the board's answer has no date");
  if (seed == j.end() || !seed->is_number_integer() || seed->get<int64_t>() < 0 ||
      seed->get<int64_t>() > static_cast<int64_t>(UINT32_MAX))
    return Failed("the board's answer has no seed");
  DailyAnswer a;
  a.Got = true;
  a.Date = date->get<std::string>();
  a.Seed = static_cast<uint32_t>(seed->get<int64_t>());
  return a;
}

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
    DailyAnswer answer = fetch_();
    std::lock_guard<std::mutex> lock(mutex_);
    answer_ = std::move(answer);
  }
}

}  // namespace pomute

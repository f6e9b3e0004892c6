/*
 * Turns the board's reply into a day's seed and starts the day's game from it. A press of the key,
 * noticed between steps, starts the game at once if the remembered answer carries today's date.
 * Otherwise it begins a fetch, and whichever later AfterStep finds the answer starts the game or
 * shows the error. A good answer is remembered for later presses; a failed one leaves the
 * remembered one in place.
 */
#include "run/daily_key.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "overlay/texts.h"

namespace pomute {
namespace {

using json = nlohmann::json;

// How long the waiting line stands at most: longer than a fetch may take.
constexpr int kWaitingFrames = 12 * 59;

// Checks the shape only, not month or day ranges. The length test comes first, so that indexes 4
// and 7 exist.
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
  // With false as the last argument, bad text gives a discarded value instead of an exception, and
  // is_object() is false for that too.
  const json j = json::parse(body, nullptr, false);
  if (!j.is_object()) return Failed("the board's answer is not JSON");
  const auto date = j.find("date");
  const auto seed = j.find("seed");
  if (date == j.end() || !date->is_string() || !IsDate(date->get<std::string>()))
    return Failed("the board's answer has no date");
  // The range is tested in 64 bits before narrowing: 4294967295 passes, 4294967296 does not.
  if (seed == j.end() || !seed->is_number_integer() || seed->get<int64_t>() < 0 ||
      seed->get<int64_t>() > static_cast<int64_t>(UINT32_MAX))
    return Failed("the board's answer has no seed");
  DailyAnswer a;
  a.Got = true;
  a.Date = date->get<std::string>();
  a.Seed = static_cast<uint32_t>(seed->get<int64_t>());
  return a;
}

std::string UtcDate(int64_t secondsSince1970) {
  // Days to the civil date (the proleptic Gregorian calendar).
  int64_t days = secondsSince1970 / 86400;
  // Division rounds toward zero, so times before 1970 need one day less: -1 second gives day -1,
  // 1969-12-31.
  if (secondsSince1970 % 86400 < 0) --days;
  // Counts from 1 March of year 0, which puts the leap day last in its year. Day 0 becomes 719468:
  // era 4, year 369 of it, day 306, so mp is 10 and the date 1970-01-01.
  const int64_t z = days + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t dayOfEra = z - era * 146097;
  const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int64_t mp = (5 * dayOfYear + 2) / 153;
  const int64_t day = dayOfYear - (153 * mp + 2) / 5 + 1;
  const int64_t month = mp < 10 ? mp + 3 : mp - 9;
  const int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
  const auto two = [](int64_t n) { return std::string(n < 10 ? "0" : "") + std::to_string(n); };
  std::string text = std::to_string(year);
  text.insert(0, text.size() < 4 ? 4 - text.size() : 0, '0');
  return text + "-" + two(month) + "-" + two(day);
}

DailyKey::DailyKey(Run& run, DailySeedSource& source, std::function<std::string()> today)
    : run_(run), source_(source), today_(std::move(today)) {
  run_.OfferDailyGames(true);
}

void DailyKey::StartOn(const DailyAnswer& day) {
  std::string why;
  run_.StartDailyGame(day.Seed, day.Date, why);
  run_.TellOnTitle(why);
}

void DailyKey::AfterStep() {
  if (run_.TakeDailyAsked()) {
    if (known_ && known_->Date == today_()) {
      waiting_ = false;
      StartOn(*known_);
    } else {
      waiting_ = true;
      source_.Fetch();
      run_.TellOnTitle(Say(Words::DailyWaiting, run_.TheOverlay().Speaks()), kWaitingFrames);
    }
  }
  // Polled on every call, waiting or not, so an answer is remembered even when no game starts from
  // it.
  if (std::optional<DailyAnswer> answer = source_.Take()) {
    if (answer->Got) known_ = *answer;
    if (waiting_) {
      waiting_ = false;
      if (answer->Got) {
        StartOn(*answer);
      } else {
        run_.TellOnTitle(Say(Words::DailyFailed, run_.TheOverlay().Speaks()) + answer->Error);
      }
    }
  }
}

}  // namespace pomute

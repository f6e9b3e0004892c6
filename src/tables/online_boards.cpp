/*
 * Builds the paths asked of the online board's server and reads its answers into rows, and holds
 * the words shown around them in both languages. Nothing here sends a request: a caller passes a
 * path to its BoardSource and hands the body that comes back to ReadBoard.
 */
#include "tables/online_boards.h"

#include <array>
#include <nlohmann/json.hpp>

namespace pomute {

namespace {

using nlohmann::json;

struct Pair {
  const char* Japanese;
  const char* English;
};

// Rows stand in the order of BoardWords, which indexes them. A word added there without a row here
// would still compile, but with null pointers for its texts.
constexpr std::array<Pair, static_cast<size_t>(BoardWords::Count_)> kWords = {{
    {"オンラインランキング", "Online board"},
    {"まっています...", "Waiting for the board..."},
    {"オンラインランキングに つながりません", "The online board cannot be reached"},
    {"まだ だれも いません", "No games yet"},
    {"{button2} ボード", "{button2} board"},
}};

// In the order of BoardPeriod, whose value is the index.
constexpr std::array<Pair, 3> kPeriods = {{{"全期間", "all time"}, {"今週", "this week"}, {"今日", "today"}}};

// A missing key or a value of another type, such as 12.5 or a quoted "12", gives 0; get is reached
// only once the type is known, as it throws on a wrong one.
int64_t Whole(const json& j, const char* key) {
  return j.contains(key) && j[key].is_number_integer() ? j[key].get<int64_t>() : 0;
}

std::string Words(const json& j, const char* key) {
  return j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : std::string();
}

}  // namespace

const char* PeriodWord(BoardPeriod period) {
  switch (period) {
    case BoardPeriod::Week: return "week";
    case BoardPeriod::Day: return "day";
    case BoardPeriod::All: break;
  }
  return "all";
}

// Parsing is told not to throw, so malformed JSON comes out as a value that is no object and fails
// the first test. On failure rows keeps what it held. The server's order is kept, not sorted
// again.
bool ReadBoard(const std::string& body, std::vector<BoardRow>& rows, std::string& why) {
  const json j = json::parse(body, nullptr, false);
  if (!j.is_object() || !j.contains("entries") || !j["entries"].is_array()) {
    why = "the server's answer is not a board";
    return false;
  }
  rows.clear();
  for (const json& e : j["entries"]) {
    if (!e.is_object()) continue;
    BoardRow row;
    row.Rank = Whole(e, "rank");
    row.Name = Words(e, "name");
    row.Score = Whole(e, "score");
    row.Stage = Whole(e, "stage");
    row.Frames = Whole(e, "frames");
    row.Date = Words(e, "date");
    row.Result = Words(e, "result");
    row.Id = Words(e, "id");
    if (row.Name.empty() || row.Id.empty()) continue;
    rows.push_back(std::move(row));
  }
  return true;
}

std::string BoardPath(const std::string& mode, BoardPeriod period, int limit) {
  return "/api/boards/" + mode + "?period=" + PeriodWord(period) + "&limit=" + std::to_string(limit);
}

std::string RecordingPath(const std::string& id) { return "/api/entries/" + id + "/recording"; }

// The first line with "--seed " decides, even when its number is unusable: 4294967295 is taken,
// 4294967296 gives nothing. Stopping at 11 digits keeps the sum far from overflowing 64 bits.
std::optional<uint32_t> SeedOfRecording(const std::vector<std::string>& head) {
  for (const std::string& line : head) {
    const size_t at = line.find("--seed ");
    if (at == std::string::npos) continue;
    uint64_t value = 0;
    size_t digits = 0;
    for (size_t i = at + 7; i < line.size() && line[i] >= '0' && line[i] <= '9' && digits < 11; ++i, ++digits)
      value = value * 10 + static_cast<uint64_t>(line[i] - '0');
    if (digits == 0 || value > UINT32_MAX) return std::nullopt;
    return static_cast<uint32_t>(value);
  }
  return std::nullopt;
}

const char* SayBoard(BoardWords words, Language language) {
  const Pair& pair = kWords[static_cast<size_t>(words)];
  return language == Language::English ? pair.English : pair.Japanese;
}

const char* PeriodName(BoardPeriod period, Language language) {
  const Pair& pair = kPeriods[static_cast<size_t>(period)];
  return language == Language::English ? pair.English : pair.Japanese;
}

}  // namespace pomute

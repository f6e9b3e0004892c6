/*
 * Checks the body of a submitted game and turns it into a Submission, or gives the reason it is
 * refused. ParseSubmission tests the fields in turn and stops at the first that fails, with `why`
 * set; a later field is not looked at. Names are checked by code point through NextCodePoint,
 * dates against the calendar. The JSON library throws when a value is read as the wrong type, so
 * each type test has to come before its read.
 */
#include "server/submission.h"

#include <nlohmann/json.hpp>

#include "tables/name_rules.h"

namespace pomute::server {

namespace {

// The next character of UTF-8 text from `i`, or -1 for bytes that are not
// valid UTF-8 (overlong forms and surrogates included).
int32_t NextCodePoint(const std::string& text, size_t& i) {
  // Unsigned, because a plain char may be negative from 0x80 up, which would upset the comparisons
  // and shifts below.
  const auto byte = [&](size_t at) { return static_cast<unsigned char>(text[at]); };
  const unsigned char first = byte(i);
  int length;
  int32_t code;
  if (first < 0x80) {
    ++i;
    return first;
  } else if ((first & 0xe0) == 0xc0) {
    length = 2;
    code = first & 0x1f;
  } else if ((first & 0xf0) == 0xe0) {
    length = 3;
    code = first & 0x0f;
  } else if ((first & 0xf8) == 0xf0) {
    length = 4;
    code = first & 0x07;
  } else {
    return -1;
  }
  // Keeps the loop inside the text when a sequence is cut off at its end.
  if (i + static_cast<size_t>(length) > text.size()) return -1;
  // Each further byte adds six bits: E3 81 82 starts as 0x3, becomes 0xC1, then 0x3042.
  for (int k = 1; k < length; ++k) {
    const unsigned char next = byte(i + static_cast<size_t>(k));
    if ((next & 0xc0) != 0x80) return -1;
    code = (code << 6) | (next & 0x3f);
  }
  // The least code that needs each length, indexed by it. C0 80 decodes to 0 with length 2, below
  // 0x80, and is refused as overlong.
  static constexpr int32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kLeast[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return -1;
  i += static_cast<size_t>(length);
  return code;
}

}  // namespace

// The limit counts code points, not bytes, so a kana of three bytes counts once. Spaces may stand
// inside a name but not at either end.
bool ValidName(const std::string& name) {
  size_t i = 0, count = 0;
  bool anyButSpace = false;
  while (i < name.size()) {
    const int32_t c = NextCodePoint(name, i);
    if (c < 0 || !NameCharacter(static_cast<char32_t>(c))) return false;
    if (++count > MaxNameCharacters) return false;
    anyButSpace = anyButSpace || c != ' ';
  }
  // `count` is tested first, so front and back are not called on an empty name.
  return count >= 1 && anyButSpace && name.front() != ' ' && name.back() != ' ';
}

bool ValidDate(const std::string& date) {
  if (date.size() != 10 || date[4] != '-' || date[7] != '-') return false;
  for (const size_t at : {0, 1, 2, 3, 5, 6, 8, 9}) {
    if (date[at] < '0' || date[at] > '9') return false;
  }
  // std::stoi cannot throw here, as all eight places are known to be digits.
  const int year = std::stoi(date.substr(0, 4));
  const int month = std::stoi(date.substr(5, 2));
  const int day = std::stoi(date.substr(8, 2));
  if (year < 2000 || month < 1 || month > 12 || day < 1) return false;
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // 2024-02-29 passes, 28 + 1 days; 2100-02-29 does not, since 2100 divides by 100 but not by 400.
  return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

std::optional<Submission> ParseSubmission(const std::string& body, std::string& why) {
  // Read without exceptions: a body that is not JSON reads as discarded.
  const nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
  if (j.is_discarded()) {
    why = "the body is not JSON";
    return std::nullopt;
  }
  if (!j.is_object()) {
    why = "the body is not a JSON object";
    return std::nullopt;
  }
  // A missing key and a value of another type get the same message.
  const auto text = [&](const char* key, std::string& out) {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_string()) {
      why = std::string("\"") + key + "\" must be a string";
      return false;
    }
    out = it->get<std::string>();
    return true;
  };
  Submission s;
  if (!text("mode", s.Mode) || !text("name", s.Name) || !text("secret", s.Secret) || !text("recording", s.Recording))
    return std::nullopt;
  static const char* const kModes[] = {"stages", "uniform", "extra", "hybrid", "count", "baseball", "scroller"};
  bool known = false;
  for (const char* m : kModes) known = known || s.Mode == m;
  if (!known) {
    why = "\"mode\" is not one of the game's modes";
    return std::nullopt;
  }
  if (!ValidName(s.Name)) {
    // The limits are written out in this message and the next one, so they must change along with
    // the constants.
    why = "\"name\" must be 1 to 12 letters, digits, kana, kanji, spaces, '-' or '_'";
    return std::nullopt;
  }
  if (s.Secret.size() < MinSecretBytes || s.Secret.size() > MaxSecretBytes) {
    why = "\"secret\" must be 8 to 256 bytes";
    return std::nullopt;
  }
  for (const char c : s.Secret) {
    // Without the cast, bytes of UTF-8 text from 0x80 up could be negative and count as control
    // characters.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
      why = "\"secret\" holds a control character";
      return std::nullopt;
    }
  }
  // The JSON escape for code 0 can put one here, and PostgreSQL's text type cannot hold it.
  if (s.Recording.find('\0') != std::string::npos) {
    why = "\"recording\" holds a NUL byte";
    return std::nullopt;
  }
  if (s.Recording.empty()) {
    why = "\"recording\" is empty";
    return std::nullopt;
  }
  const auto claimed = j.find("claimed");
  if (claimed == j.end() || !claimed->is_number_integer()) {
    why = "\"claimed\" must be a whole number";
    return std::nullopt;
  }
  s.Claimed = claimed->get<int64_t>();
  // The library keeps non-negative whole numbers as unsigned, so 9223372036854775808 passes the
  // type test above but would turn negative as int64_t.
  if (claimed->is_number_unsigned() && claimed->get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)) {
    why = "\"claimed\" is out of range";
    return std::nullopt;
  }
  // A missing key and an explicit null mean the same: no date is set. `game` below is treated
  // likewise.
  if (const auto daily = j.find("daily"); daily != j.end() && !daily->is_null()) {
    if (!daily->is_string() || !ValidDate(daily->get<std::string>())) {
      why = "\"daily\" must be a date, YYYY-MM-DD";
      return std::nullopt;
    }
    s.Daily = daily->get<std::string>();
  }
  if (const auto game = j.find("game"); game != j.end() && !game->is_null()) {
    // The order matters: the type first, then the unsigned value, so that the int64_t reads see
    // only numbers that fit. 12.0 is refused, being a floating-point number in JSON terms here.
    if (!game->is_number_integer() || (game->is_number_unsigned() && game->get<uint64_t>() > uint64_t{MaxGameNumber}) ||
        game->get<int64_t>() < 1 || game->get<int64_t>() > MaxGameNumber) {
      why = "\"game\" must be a whole number from 1 to " + std::to_string(MaxGameNumber);
      return std::nullopt;
    }
    s.Game = game->get<int64_t>();
  }
  return s;
}

}  // namespace pomute::server

#include "shell/number_reader.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>

namespace pomute {

namespace {
bool IsSeparator(char c) { return c == ',' || c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
}  // namespace

bool NumberReader::Open(const std::filesystem::path& path, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    error = "file not found";
    return false;
  }
  if (std::filesystem::is_directory(path, ec)) {
    error = "is a folder, not a file";
    return false;
  }
  in_.open(path, std::ios::binary);
  if (!in_) {
    error = std::string("cannot be opened: ") + std::strerror(errno);
    return false;
  }
  line_ = 1;
  return true;
}

std::optional<NumberToken> NumberReader::Next() {
  char c = 0;
  while (in_.get(c)) {
    if (c == '\n') ++line_;
    if (!IsSeparator(c)) break;
  }
  if (!in_) return std::nullopt;
  NumberToken token;
  token.Line = line_;
  token.Text.push_back(c);
  while (in_.get(c)) {
    if (IsSeparator(c)) {
      if (c == '\n') ++line_;
      break;
    }
    if (token.Text.size() < 64) token.Text.push_back(c);
  }
  return token;
}

bool ParseInt16(const std::string& text, int16_t& value, std::string& error) {
  const char* first = text.data();
  const char* last = text.data() + text.size();
  if (first != last && *first == '+') ++first;
  long long parsed = 0;
  const auto [ptr, ec] = std::from_chars(first, last, parsed);
  if (ptr != last || first == last || (ec != std::errc() && ec != std::errc::result_out_of_range)) {
    error = "'" + text + "' is not a decimal integer";
    return false;
  }
  if (ec == std::errc::result_out_of_range || parsed < -32768 || parsed > 32767) {
    error = "'" + text + "' lies outside -32768..32767";
    return false;
  }
  value = static_cast<int16_t>(parsed);
  return true;
}

bool ParseReal(const std::string& text, double& value, std::string& error) {
  const char* first = text.data();
  const char* last = text.data() + text.size();
  if (first != last && *first == '+') ++first;
  double parsed = 0;
  const auto [ptr, ec] = std::from_chars(first, last, parsed, std::chars_format::general);
  if (ptr != last || first == last || ec != std::errc() || !std::isfinite(parsed)) {
    error = "'" + text + "' is not a decimal number";
    return false;
  }
  value = parsed;
  return true;
}

}  // namespace pomute

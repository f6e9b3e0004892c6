#include "shell/number_reader.h"

#include <cerrno>
#include <charconv>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <system_error>

#include "shell/data_file.h"
#include "shell/quoted.h"

namespace pomute {

namespace {
bool IsSeparator(char c) { return c == ',' || c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The token without its one optional sign; false when nothing or another
// sign follows the sign.
bool SplitSign(const std::string& text, const char*& first, const char*& last) {
  first = text.data();
  last = text.data() + text.size();
  if (first != last && (*first == '+' || *first == '-')) ++first;
  return first != last && *first != '+' && *first != '-';
}

// Whether [first, last) is digits with at most one point, at least one
// digit, and an optional exponent of e or E, a sign and digits.
bool PlainDecimalReal(const char* first, const char* last) {
  auto isDigit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
  const char* p = first;
  int digits = 0;
  for (; p != last && isDigit(*p); ++p) ++digits;
  if (p != last && *p == '.') {
    for (++p; p != last && isDigit(*p); ++p) ++digits;
  }
  if (digits == 0) return false;
  if (p != last && (*p == 'e' || *p == 'E')) {
    ++p;
    if (p != last && (*p == '+' || *p == '-')) ++p;
    if (p == last || !isDigit(*p)) return false;
    while (p != last && isDigit(*p)) ++p;
  }
  return p == last;
}

}  // namespace

bool NumberReader::Open(const std::filesystem::path& path, std::string& error) {
  std::string bytes;
  if (!ReadDataFile(path, DataFileRules{MaxFileBytes}, bytes, error)) return false;
  OpenText(std::move(bytes));
  return true;
}

void NumberReader::OpenText(std::string text) {
  text_ = std::move(text);
  pos_ = SkipByteOrderMark(text_);
  line_ = 1;
}

std::optional<NumberToken> NumberReader::Next() {
  while (pos_ < text_.size() && IsSeparator(text_[pos_])) {
    if (text_[pos_] == '\n') ++line_;
    ++pos_;
  }
  if (pos_ >= text_.size()) return std::nullopt;
  NumberToken token;
  token.Line = line_;
  const size_t start = pos_;
  while (pos_ < text_.size() && !IsSeparator(text_[pos_])) ++pos_;
  token.Text.assign(text_, start, pos_ - start);
  if (pos_ < text_.size()) {
    // The separator ending the token is taken with it.
    if (text_[pos_] == '\n') ++line_;
    ++pos_;
  }
  return token;
}

bool ParseInt16(const std::string& text, int16_t& value, std::string& error) {
  const char* first = nullptr;
  const char* last = nullptr;
  const bool signOk = SplitSign(text, first, last);
  const bool negative = !text.empty() && text[0] == '-';
  // The digits are read without their sign, so "-0" and "+7" work and no
  // second sign slips through.
  unsigned long long digits = 0;
  const auto [ptr, ec] = signOk ? std::from_chars(first, last, digits)
                                : std::from_chars_result{first, std::errc::invalid_argument};
  if (!signOk || ptr != last || (ec != std::errc() && ec != std::errc::result_out_of_range)) {
    error = Quoted(text) + " is not a decimal integer";
    return false;
  }
  if (ec == std::errc::result_out_of_range || digits > (negative ? 32768u : 32767u)) {
    error = Quoted(text) + " lies outside -32768..32767";
    return false;
  }
  value = static_cast<int16_t>(negative ? -static_cast<int>(digits) : static_cast<int>(digits));
  return true;
}

bool ParseReal(const std::string& text, double& value, std::string& error) {
  const char* first = nullptr;
  const char* last = nullptr;
  const bool signOk = SplitSign(text, first, last);
  const bool negative = !text.empty() && text[0] == '-';
  // Plain decimal notation only: digits with at most one point, then an
  // optional exponent. The shape is checked here and strtod only converts,
  // since it would also take blanks, hex and "inf" (and floating-point
  // from_chars is missing from some standard libraries the game builds with).
  bool ok = signOk && PlainDecimalReal(first, last);
  double parsed = 0;
  if (ok) {
    const std::string plain(first, last);
    errno = 0;
    parsed = std::strtod(plain.c_str(), nullptr);
    ok = errno != ERANGE && std::isfinite(parsed);
  }
  if (!ok) {
    error = Quoted(text) + " is not a decimal number";
    return false;
  }
  value = negative ? -parsed : parsed;
  return true;
}

}  // namespace pomute

// Reads the numbers of a data file one after another. Numbers are separated
// by commas, spaces, tabs or line ends in any mix; the reader hands out each
// number's text with the line it stands on, and leaves parsing to the caller.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace pomute {

struct NumberToken {
  std::string Text;
  int Line = 0;  // 1 for the first line of the file
};

class NumberReader {
 public:
  // Reads the whole file, which must be a plain file of at most
  // MaxFileBytes; on failure returns false and sets error (without the path).
  bool Open(const std::filesystem::path& path, std::string& error);

  // Reads numbers out of text already in memory.
  void OpenText(std::string text);

  static constexpr size_t MaxFileBytes = 16u << 20;

  // The next token, whole however long it is, or nothing at the end.
  std::optional<NumberToken> Next();

  // The line the reader has reached (for "file ends" messages).
  int Line() const { return line_; }

 private:
  std::string text_;
  size_t pos_ = 0;
  int line_ = 1;
};

// Parses a whole token as a decimal integer within the 16-bit signed range:
// digits with at most one sign in front. On failure returns false and sets
// error to what is wrong with it, the token shown quoted.
bool ParseInt16(const std::string& text, int16_t& value, std::string& error);

// Parses a whole token as a decimal real number (digits with an optional
// sign, fraction and exponent). On failure returns false and sets error.
bool ParseReal(const std::string& text, double& value, std::string& error);

}  // namespace pomute

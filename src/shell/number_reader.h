// Reads the numbers of a data file one after another. Numbers are separated
// by commas, spaces, tabs or line ends in any mix; the reader hands out each
// number's text with the line it stands on, and leaves parsing to the caller.
#pragma once

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace pomute {

struct NumberToken {
  std::string Text;
  int Line = 0;  // 1 for the first line of the file
};

class NumberReader {
 public:
  // Opens the file; on failure returns false and sets error.
  bool Open(const std::filesystem::path& path, std::string& error);

  // The next token, or nothing at the end of the file.
  std::optional<NumberToken> Next();

  // The line the reader has reached (for "file ends" messages).
  int Line() const { return line_; }

 private:
  std::ifstream in_;
  int line_ = 1;
};

// Parses a whole token as a decimal integer within the 16-bit signed range.
// On failure returns false and sets error to what is wrong with it.
bool ParseInt16(const std::string& text, int16_t& value, std::string& error);

// Parses a whole token as a decimal real number (digits with an optional
// sign, fraction and exponent). On failure returns false and sets error.
bool ParseReal(const std::string& text, double& value, std::string& error);

}  // namespace pomute

// Numbers in data files: the tokens of arbitrary text, each parsed as a
// 16-bit integer and as a real. An integer is taken only when the token is
// one sign at most and digits, with the value they spell.
#include <cmath>
#include <cstdint>

#include "fuzz_support.h"
#include "shell/number_reader.h"

using namespace pomute;

namespace {

// The value of a token of the form [+-]digits, or false.
bool Spelled(const std::string& text, long long& value) {
  size_t i = (!text.empty() && (text[0] == '+' || text[0] == '-')) ? 1 : 0;
  if (i == text.size()) return false;
  value = 0;
  for (size_t k = i; k < text.size(); ++k) {
    if (text[k] < '0' || text[k] > '9') return false;
    if (value < 100000) value = value * 10 + (text[k] - '0');
  }
  if (text[0] == '-') value = -value;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  NumberReader reader;
  reader.OpenText(std::string(reinterpret_cast<const char*>(data), size));
  int lastLine = 1;
  for (int n = 0; n < 4096; ++n) {
    const auto token = reader.Next();
    if (!token) break;
    if (token->Text.empty()) fuzz::Fail("an empty token", "");
    if (token->Line < lastLine) fuzz::Fail("lines went backwards", token->Text);
    lastLine = token->Line;

    int16_t value = 0;
    std::string error;
    long long spelled = 0;
    const bool isInteger = Spelled(token->Text, spelled) && spelled >= -32768 && spelled <= 32767;
    if (ParseInt16(token->Text, value, error)) {
      if (!isInteger || value != spelled) fuzz::Fail("an integer taken wrongly", token->Text);
    } else {
      if (isInteger) fuzz::Fail("an integer refused", token->Text);
      fuzz::CheckMessage(error);
    }
    double real = 0;
    if (ParseReal(token->Text, real, error)) {
      if (!std::isfinite(real)) fuzz::Fail("a real that is not finite", token->Text);
      if (isInteger && real != static_cast<double>(spelled)) fuzz::Fail("an integer read as another real", token->Text);
    } else {
      fuzz::CheckMessage(error);
    }
  }
  return 0;
}

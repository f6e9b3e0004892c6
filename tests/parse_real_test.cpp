// Reals in the data files: plain decimal notation only, converted exactly
// the same way by every compiler and library the game is built with.
#include <gtest/gtest.h>

#include <string>

#include "shell/number_reader.h"

namespace pomute {
namespace {

TEST(ParseReal, TakesPlainDecimalNotation) {
  const struct {
    const char* Text;
    double Value;
  } cases[] = {
      {"0", 0.0},          {"-0", -0.0},        {"+12", 12.0},      {"15000", 15000.0},
      {"2.5", 2.5},        {"-240.125", -240.125}, {".5", 0.5},     {"7.", 7.0},
      {"1e3", 1000.0},     {"1.5E-2", 0.015},   {"-3e+2", -300.0},  {"0.1", 0.1},
  };
  for (const auto& c : cases) {
    double value = -99;
    std::string error;
    EXPECT_TRUE(ParseReal(c.Text, value, error)) << c.Text << ": " << error;
    EXPECT_EQ(value, c.Value) << c.Text;
  }
}

TEST(ParseReal, RefusesEverythingElse) {
  for (const char* text : {"", "+", "-", ".", "++1", "+-1", " 1", "1 ", "1e", "1e+", "e5", "1.2.3",
                           "0x10", "inf", "-inf", "nan", "1,5", "12a", "1e400", "1e-400"}) {
    double value = -99;
    std::string error;
    EXPECT_FALSE(ParseReal(text, value, error)) << "'" << text << "'";
    EXPECT_EQ(error, "'" + std::string(text) + "' is not a decimal number") << "'" << text << "'";
    EXPECT_EQ(value, -99) << "a refused token leaves the value alone: '" << text << "'";
  }
}

}  // namespace
}  // namespace pomute

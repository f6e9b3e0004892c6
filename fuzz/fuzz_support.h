// What every harness checks of a reader's message: one line, and nothing
// in it that a terminal would take for a control sequence.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace pomute::fuzz {

inline void Fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
  std::abort();
}

inline void CheckMessage(const std::string& message) {
  if (message.empty()) Fail("empty message", message);
  for (const char c : message) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) Fail("control character in a message", message);
  }
}

}  // namespace pomute::fuzz

#include "shell/quoted.h"

#include <cstdint>
#include <cstdio>

namespace pomute {

namespace {

constexpr size_t kShownCharacters = 32;

// The length of the well-formed UTF-8 sequence starting at text[i] that
// stands for a character worth showing, or 0.
size_t PrintableSequence(std::string_view text, size_t i) {
  const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
  const uint8_t lead = byte(i);
  if (lead >= 0x20 && lead < 0x7F) return 1;
  size_t length = 0;
  uint32_t code = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  for (size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(i + k) & 0x3F);
  }
  const uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  // C1 controls, the byte-order mark and the line and paragraph separators
  // would vanish or break the line.
  if (code <= 0x9F || code == 0xFEFF || code == 0x2028 || code == 0x2029) return 0;
  return length;
}

}  // namespace

std::string Quoted(std::string_view text) {
  std::string out = "'";
  size_t shown = 0;
  size_t i = 0;
  for (; i < text.size() && shown < kShownCharacters; ++shown) {
    const size_t n = PrintableSequence(text, i);
    if (n == 0) {
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<uint8_t>(text[i]));
      out += escape;
      ++i;
    } else {
      if (n == 1 && text[i] == '\\') out += '\\';
      out.append(text.substr(i, n));
      i += n;
    }
  }
  out += "'";
  if (i < text.size()) {
    out.insert(out.size() - 1, "...");
    out += " (" + std::to_string(text.size()) + " bytes)";
  }
  return out;
}

}  // namespace pomute

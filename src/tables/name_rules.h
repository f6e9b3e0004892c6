// The one rule for the names games stand under, in the score tables and on
// the online board: which characters a name may hold. The board takes any
// of them (letters, digits, kana, kanji, space, '-' and '_'), up to twelve;
// the tables, drawn in the game's own font, keep the ASCII ones among them,
// up to ten, so a name entered for the tables is always one the board
// takes.
#pragma once

#include <cstddef>

namespace pomute {

// The longest name the online board takes, in characters.
constexpr size_t MaxBoardNameCharacters = 12;

// Whether the Unicode character `c` may stand in a name.
constexpr bool NameCharacter(char32_t c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  if (c == ' ' || c == '-' || c == '_') return true;
  if (c >= 0xc0 && c <= 0x24f && c != 0xd7 && c != 0xf7) return true;  // Latin letters with marks
  if (c >= 0x391 && c <= 0x3c9) return true;                            // Greek
  if (c >= 0x410 && c <= 0x44f) return true;                            // Cyrillic
  if (c >= 0x3041 && c <= 0x3096) return true;                          // hiragana
  if (c >= 0x30a1 && c <= 0x30fa) return true;                          // katakana
  if (c == 0x30fc || c == 0x30fd || c == 0x30fe || c == 0x309d || c == 0x309e) return true;  // ー and the repeat marks
  if (c >= 0xff66 && c <= 0xff9d) return true;                          // half-width katakana
  if (c >= 0xff10 && c <= 0xff19) return true;                          // full-width digits
  if ((c >= 0xff21 && c <= 0xff3a) || (c >= 0xff41 && c <= 0xff5a)) return true;  // full-width letters
  if ((c >= 0x4e00 && c <= 0x9fff) || (c >= 0x3400 && c <= 0x4dbf) || c == 0x3005) return true;  // kanji, 々
  return false;
}

// Whether the byte `c` may stand in a table's name: a name character of
// ASCII.
constexpr bool TableNameCharacter(char c) {
  return static_cast<unsigned char>(c) < 0x80 && NameCharacter(static_cast<char32_t>(c));
}

}  // namespace pomute

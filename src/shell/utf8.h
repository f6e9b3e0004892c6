// Reading UTF-8 text a character at a time, for the game's own bitmap
// fonts (the overlay's and the board editor's).
#pragma once

#include <string>
#include <string_view>

namespace pomute {

// The characters of UTF-8 text; each malformed byte comes out as U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace pomute

// Text from a file, made fit to stand inside a one-line message: quoted,
// control characters and bytes that are not UTF-8 shown as \xNN escapes,
// and a long text cut short (the message says how long it really is).
#pragma once

#include <string>
#include <string_view>

namespace pomute {

std::string Quoted(std::string_view text);

}  // namespace pomute

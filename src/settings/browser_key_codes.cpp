/*
 * Translates key names between SDL's spelling and the browser's codes, in both directions.
 * Letters, digits, F1 to F12 and the keypad's digits follow a pattern and are worked out; the
 * other keys come from one table that both functions walk, so a row added there serves both ways.
 * SDL names are matched with case ignored, browser codes exactly, and a key neither the patterns
 * nor the table cover gives an empty string.
 */
#include "settings/browser_key_codes.h"

#include <iterator>

#include "settings/key_bindings.h"

namespace pomute {

namespace {

// The keys whose names differ beyond letters, digits, F1..F12 and the keypad.
constexpr struct {
  const char* Sdl;
  const char* Browser;
} kNames[] = {
    {"Left", "ArrowLeft"},       {"Right", "ArrowRight"},       {"Up", "ArrowUp"},
    {"Down", "ArrowDown"},       {"Space", "Space"},            {"Return", "Enter"},
    {"Escape", "Escape"},        {"Tab", "Tab"},                {"Backspace", "Backspace"},
    {"Left Shift", "ShiftLeft"}, {"Right Shift", "ShiftRight"}, {"Left Ctrl", "ControlLeft"},
    {"Right Ctrl", "ControlRight"}, {"Left Alt", "AltLeft"},    {"Right Alt", "AltRight"},
    {"Keypad Enter", "NumpadEnter"}, {"Insert", "Insert"},      {"Delete", "Delete"},
    {"Home", "Home"},            {"End", "End"},                {"PageUp", "PageUp"},
    {"PageDown", "PageDown"},    {",", "Comma"},                {".", "Period"},
    {"/", "Slash"},              {";", "Semicolon"},            {"-", "Minus"},
    {"=", "Equal"},
};

}  // namespace

std::string BrowserKeyCode(const std::string& name) {
  if (name.size() == 1) {
    const char c = name[0];
    if (c >= 'a' && c <= 'z') return std::string("Key") + static_cast<char>(c - 'a' + 'A');
    if (c >= 'A' && c <= 'Z') return std::string("Key") + c;
    if (c >= '0' && c <= '9') return std::string("Digit") + c;
  }

  // Single signs such as "," and "/" reach the table too, since the branch above returns for
  // letters and digits only.
  for (const auto& n : kNames) {
    if (SameKeyName(name, n.Sdl)) return n.Browser;
  }
  const std::string lower = [&] {
    std::string l = name;
    for (char& c : l) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return l;
  }();
  // F1 to F12, and Keypad 0 to Keypad 9.
  if (lower.size() >= 2 && lower.size() <= 3 && lower[0] == 'f' && lower.find_first_not_of("0123456789", 1) == std::string::npos) {
    // At most two digits are left after the f, so stoi can neither fail nor overflow: "f12" gives
    // 12 and "F12", while "f13" falls through to the empty string.
    const int n = std::stoi(lower.substr(1));
    if (n >= 1 && n <= 12) return "F" + std::to_string(n);
  }
  if (lower.size() == 8 && lower.rfind("keypad ", 0) == 0 && lower[7] >= '0' && lower[7] <= '9')
    return std::string("Numpad") + lower[7];
  return "";
}

std::string SdlKeyName(const std::string& code) {
  // The length is compared first, so reading code[3] stays inside the string; "KeyZ" gives "Z".
  if (code.size() == 4 && code.rfind("Key", 0) == 0 && code[3] >= 'A' && code[3] <= 'Z') return code.substr(3);
  if (code.size() == 6 && code.rfind("Digit", 0) == 0 && code[5] >= '0' && code[5] <= '9') return code.substr(5);
  if (code.size() == 7 && code.rfind("Numpad", 0) == 0 && code[6] >= '0' && code[6] <= '9')
    return std::string("Keypad ") + code[6];
  if (code.size() >= 2 && code.size() <= 3 && code[0] == 'F' && code.find_first_not_of("0123456789", 1) == std::string::npos) {
    const int n = std::stoi(code.substr(1));
    if (n >= 1 && n <= 12) return code;
  }
  for (const auto& n : kNames) {
    if (code == n.Browser) return n.Sdl;
  }
  return "";
}

}  // namespace pomute

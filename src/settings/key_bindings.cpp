/*
 * Holds the fixed tables that tie game keys and pad buttons to their names, browser positions and
 * virtual key codes. The two name tables are indexed by enum value, while the pad button lookups
 * search by name through SameKeyName, which ignores case.
 */
#include "settings/key_bindings.h"

#include <cctype>

#include "shell/platform.h"

namespace pomute {

// The enum's value is the index, so the list must keep GameKey's order: Menu is 9 and names[9] is
// "menu". The array is sized by GameKeyCount, so a name left out would compile and leave a null
// pointer at the end.
const char* GameKeyName(GameKey key) {
  static constexpr const char* names[GameKeyCount] = {"left",    "right",   "up",    "down", "button1",
                                                      "button2", "pause",   "mute",  "help", "menu",
                                                      "sets",    "editor",  "tables", "daily"};
  return names[static_cast<size_t>(key)];
}

bool KnownPadButton(const std::string& name) {
  static constexpr const char* names[] = {"a",          "b",           "x",           "y",       "back",
                                          "guide",      "start",       "leftstick",   "rightstick",
                                          "leftshoulder", "rightshoulder", "dpup",    "dpdown",  "dpleft",
                                          "dpright",    "misc1",       "paddle1",     "paddle2", "paddle3",
                                          "paddle4",    "touchpad"};
  for (const char* known : names) {
    if (SameKeyName(name, known)) return true;
  }
  return false;
}

// Positions 6 and 7 belong to no name here, and buttons KnownPadButton accepts, such as "paddle1"
// or "touchpad", still give -1.
int StandardPadButtonIndex(const std::string& name) {
  static constexpr struct {
    const char* Name;
    int Index;
  } places[] = {{"a", 0},          {"b", 1},           {"x", 2},          {"y", 3},
                {"leftshoulder", 4}, {"rightshoulder", 5}, {"back", 8},       {"start", 9},
                {"leftstick", 10},  {"rightstick", 11},  {"dpup", 12},      {"dpdown", 13},
                {"dpleft", 14},     {"dpright", 15},     {"guide", 16}};
  for (const auto& place : places) {
    if (SameKeyName(name, place.Name)) return place.Index;
  }
  return -1;
}

const char* PadKeyName(PadKey key) {
  static constexpr const char* names[PadKeyCount] = {"button1", "button2", "pause"};
  return names[static_cast<size_t>(key)];
}

// On false, `key` is left as it was.
bool GameKeyOfVirtualKey(int virtualKey, GameKey& key) {
  switch (virtualKey) {
    case VkLeft: key = GameKey::Left; return true;
    case VkRight: key = GameKey::Right; return true;
    case VkUp: key = GameKey::Up; return true;
    case VkDown: key = GameKey::Down; return true;
    case VkZ: key = GameKey::Button1; return true;
    case VkX: key = GameKey::Button2; return true;
    case VkEscape: key = GameKey::Menu; return true;
    case VkF1: key = GameKey::Help; return true;
    default: return false;
  }
}

bool SameKeyName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // tolower is undefined for negative values, so the bytes are made unsigned first.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

}  // namespace pomute

// The modes the bot plays, by the names its command line uses.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace pomute::autoplay {

// A mode the bot can play, as the title menu offers it.
struct PlayedMode {
  const char* Name;   // on the command line and in the tables
  const char* Title;  // for a person
  int16_t Mode;       // GameMode
  int16_t TitleRow;   // the title menu's row that chooses it
  int Boards;         // boards a game plays; 0 for the modes without boards
};

std::optional<PlayedMode> FindMode(const std::string& name);

// The names in the order of the title menu, joined by `sep`.
std::string ModeNames(const char* sep);

}  // namespace pomute::autoplay

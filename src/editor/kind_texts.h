// What each block kind the editor offers is, in one short line, in the
// two languages the game speaks.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace pomute::editor {

enum class Language { English, Japanese };

// A line the editor says, in both its languages: the panel shows the
// player's, the terminal the English one.
struct Said {
  Said() = default;
  Said(std::string english, std::string japanese) : English(std::move(english)), Japanese(std::move(japanese)) {}
  // A line that reads the same in both (a path, a file's own error).
  Said(std::string both) : English(both), Japanese(std::move(both)) {}  // NOLINT: meant to convert
  Said(const char* both) : Said(std::string(both)) {}                   // NOLINT

  std::string English;
  std::string Japanese;
  const std::string& In(Language language) const { return language == Language::Japanese ? Japanese : English; }
};

// The name of the set a mode plays, for the panel ("normal", "extra",
// "hybrid" or their Japanese names).
const char* SetNameOf(int16_t mode, Language language);

// The kinds on the palette: 0 (an empty cell) to 21.
constexpr int PaletteKinds = 22;

// One line on the kind, short enough for the panel; kinds off the palette
// get a line saying they behave as steel.
const char* KindDescription(int kind, Language language);

// The kinds a stage is cleared without: all but 2 and the run-locked ones.
bool MustGo(int16_t kind);

// Runs a run-locked kind needs (1 to 4), 0 for every other kind.
int RunsNeeded(int16_t kind);

// The play a play block carries (1 single ... 7 advance raising the
// batter), 0 for every other kind.
int PlayOf(int16_t kind);

}  // namespace pomute::editor

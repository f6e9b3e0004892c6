/*
 * Settles which of the two languages to speak, trying an explicit choice first, then the locale
 * variables through a lookup passed in, then Japanese.
 */
#include "overlay/language.h"

#include <cstdlib>

namespace pomute {

std::optional<Language> ParseLanguage(std::string_view name) {
  if (name == "ja") return Language::Japanese;
  if (name == "en") return Language::English;
  return std::nullopt;
}

const char* LanguageName(Language language) { return language == Language::English ? "en" : "ja"; }

Language LanguageOfLocale(std::string_view locale) {
  // "en", "en_US", "en_US.UTF-8", "en@...", and the browser's "en-GB".
  if (locale.size() >= 2 && (locale[0] == 'e' || locale[0] == 'E') && (locale[1] == 'n' || locale[1] == 'N')) {
    if (locale.size() == 2) return Language::English;
    // The third character must end the language part, so a longer word such as "eng" gives
    // Japanese.
    const char next = locale[2];
    if (next == '_' || next == '-' || next == '.' || next == '@') return Language::English;
  }
  return Language::Japanese;
}

Language PickLanguage(const std::optional<Language>& chosen, const EnvironmentLookup& environment) {
  if (chosen) return *chosen;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = environment ? environment(name) : nullptr;
    // An empty variable counts as unset, but the first filled one decides: LC_ALL=C gives Japanese
    // even with LANG=en_US.
    if (value != nullptr && *value != '\0') return LanguageOfLocale(value);
  }
  return Language::Japanese;
}

EnvironmentLookup ProcessEnvironment() {
  return [](const char* name) -> const char* { return std::getenv(name); };
}

}  // namespace pomute

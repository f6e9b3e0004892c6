// The language the overlay speaks: Japanese unless the player's locale is
// English or the command line (or the page's ?lang=) says otherwise. The
// settings file may keep a choice of its own and hand it in the same way.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "shell/language.h"

namespace pomute {

// "ja" or "en" (the --lang values), as their Language; nothing otherwise.
std::optional<Language> ParseLanguage(std::string_view name);

// "ja" or "en".
const char* LanguageName(Language language);

// The language of a locale name such as "en_GB.UTF-8", "en", "ja_JP.UTF-8"
// or "C": English for the English locales, Japanese for any other.
Language LanguageOfLocale(std::string_view locale);

// Reads an environment variable; null or empty when it is not set.
using EnvironmentLookup = std::function<const char*(const char*)>;

// The language to speak: `chosen` when it names one (the command line or a
// setting), otherwise that of the first of LC_ALL, LC_MESSAGES and LANG
// that is set, otherwise Japanese.
Language PickLanguage(const std::optional<Language>& chosen, const EnvironmentLookup& environment);

// The process's own environment, for PickLanguage.
EnvironmentLookup ProcessEnvironment();

}  // namespace pomute

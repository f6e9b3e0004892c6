// The settings file, an INI file the player may edit:
//
//   [display]   scale = 1..8|auto, fit = yes|no|whole, fullscreen = yes|no
//   [game]      language = ja|en|auto, demo-idle = 0..3600 (seconds; 0: no demo)
//   [sound]     mute = yes|no, volume = 0..100, music-volume = 0..100
//   [input]     pointer = on|off|auto (auto: on for a touch screen only)
//   [play]      speed = 100|85|70|55 (the game speed assist, in per cent)
//   [online]    server = https://...|off (the online score board), submit = yes|no,
//               secret = the name's secret there (hexadecimal, made by the game)
//   [keys]      left, right, up, down, button1, button2, pause, mute,
//               help, menu = one or more key names, joined by commas
//   [pad]       button1, button2, pause = a gamepad button's name
//
// Lines starting with # or ; are comments, and so is the rest of a line
// from a # that follows a space. Settings left out keep their defaults,
// and a setting given twice takes its last line. A line the game cannot
// use (an unknown name or section, a bad value, a key bound twice) is
// skipped and named with its line; every other line still counts. The
// lines under an unknown section are skipped with it.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "settings/settings.h"
#include "shell/skipped_line.h"

namespace pomute {

// Says whether a key name names a key the platform knows.
using KeyNameCheck = std::function<bool(const std::string& name)>;

// Reads the text of a settings file, starting from the defaults. Each line
// skipped is added to `skipped`, in the file's order.
Settings ParseSettings(const std::string& text, const KeyNameCheck& knownKey, std::vector<SkippedLine>& skipped);

// The text of a file holding every setting.
std::string SettingsText(const Settings& settings);

// `text` (a settings file's bytes) with the settings that differ between
// `before` and `after` set to `after`'s: a setting's line that counts gets
// the new value in place of its old one (the rest of the line, a comment
// included, kept); a setting without one gets a line at the end of its
// section (the section added at the end when the file has none). Every
// other line, comments and skipped lines included, stays as it was.
std::string MergeSettings(const std::string& text, const Settings& before, const Settings& after,
                          const KeyNameCheck& knownKey);

// Far more than any settings file needs.
constexpr size_t MaxSettingsBytes = 64 * 1024;

enum class SettingsLoad { Missing, Loaded, Unreadable };

// Reads the file at `path` into `out` (the defaults for a missing file).
// One that cannot be read at all (a folder, too large, no permission)
// gives the defaults too, and `error` says in one line, starting with the
// path, what is wrong.
SettingsLoad LoadSettings(const std::filesystem::path& path, const KeyNameCheck& knownKey, Settings& out,
                          std::vector<SkippedLine>& skipped, std::string& error);

// $XDG_CONFIG_HOME/pomute/settings.ini, or ~/.config/pomute/settings.ini
// when the variable is unset, empty or not an absolute path. Empty when
// neither is known.
std::filesystem::path SettingsFilePath(const std::string& xdgConfigHome, const std::string& home);

}  // namespace pomute

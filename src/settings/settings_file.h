// The settings file, an INI file the player may edit:
//
//   [display]   scale = 1..8, fit = yes|no, fullscreen = yes|no
//   [game]      language = ja|en|auto
//   [sound]     mute = yes|no, volume = 0..100, music-volume = 0..100
//   [keys]      left, right, up, down, button1, button2, pause, mute,
//               help, menu = one or more key names, joined by commas
//
// Lines starting with # or ; are comments, and so is the rest of a line
// from a # that follows a space. Settings left out keep their
// defaults. A file with anything else in it is broken as a whole: it is
// named with its line, the defaults are used and the file is left alone.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "settings/settings.h"

namespace pomute {

// Says whether a key name names a key the platform knows.
using KeyNameCheck = std::function<bool(const std::string& name)>;

// Reads the text of a settings file into `out` (starting from the
// defaults). On a problem returns false, leaves `out` at the defaults and
// sets `error` to "line N: what is wrong".
bool ParseSettings(const std::string& text, const KeyNameCheck& knownKey, Settings& out, std::string& error);

// The text of a file holding every setting.
std::string SettingsText(const Settings& settings);

// Far more than any settings file needs.
constexpr size_t MaxSettingsBytes = 64 * 1024;

enum class SettingsLoad { Missing, Loaded, Broken };

// Reads the file at `path`. A missing file gives the defaults; a broken
// one the defaults too, and `error` says, in one line starting with the
// path, where and what is wrong.
SettingsLoad LoadSettings(const std::filesystem::path& path, const KeyNameCheck& knownKey, Settings& out,
                          std::string& error);

// $XDG_CONFIG_HOME/pomute/settings.ini, or ~/.config/pomute/settings.ini
// when the variable is unset, empty or not an absolute path. Empty when
// neither is known.
std::filesystem::path SettingsFilePath(const std::string& xdgConfigHome, const std::string& home);

}  // namespace pomute

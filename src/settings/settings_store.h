// The settings as the file holds them, kept for one run: read at start-up
// and written back, atomically, only when the player changes one in the
// game (F11, M, the menu). Never written at start-up, and never over a
// file that was broken: the player's own text stays as it was.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "settings/settings_file.h"

namespace pomute {

class SettingsStore {
 public:
  SettingsStore() = default;
  // Reads `path` (see LoadSettings); a broken file's line goes to `error`.
  SettingsStore(std::filesystem::path path, const KeyNameCheck& knownKey, std::string& error);

  const Settings& Stored() const { return stored_; }
  const std::filesystem::path& Path() const { return path_; }
  bool Broken() const { return broken_; }

  // Applies `change` to the stored settings and writes the file when that
  // changed anything (and the file may be written). A failed write prints
  // one line and play goes on. Returns whether the file was written.
  bool Change(const std::function<void(Settings&)>& change);

 private:
  std::filesystem::path path_;
  Settings stored_;
  bool broken_ = false;
};

}  // namespace pomute

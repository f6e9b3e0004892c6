// The settings as the file holds them, kept for one run: read at start-up
// and written, atomically, only when the player changes one in the game
// (F11, M, the menu), never at start-up. A change is merged into the file
// as it stands on disk at that moment: only the lines of the settings
// that changed are written, so that another window's change, the player's
// comments and the lines the game skipped all stay as they were.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "settings/settings_file.h"

namespace pomute {

class SettingsStore {
 public:
  SettingsStore() = default;
  // Reads `path` (see LoadSettings). Each line skipped is said on stderr,
  // one line each ("pomute: PATH: line 3: ...; the line is skipped"), and
  // kept for Skipped(); a file that cannot be read at all is said in
  // `error` instead, and Broken() is then true.
  SettingsStore(std::filesystem::path path, KeyNameCheck knownKey, std::string& error);

  const Settings& Stored() const { return stored_; }
  const std::filesystem::path& Path() const { return path_; }
  bool Broken() const { return broken_; }
  const std::vector<SkippedLine>& Skipped() const { return skipped_; }

  // Applies `change` to the stored settings and, when that changed any,
  // merges the changed ones into the file. The file is then never
  // replaced when it cannot be read, and a link (as dotfile managers make)
  // is written through only to a plain file the player owns. A failed
  // write prints one line and play goes on. Returns whether the file was
  // written.
  bool Change(const std::function<void(Settings&)>& change);

 private:
  bool Save(const Settings& before, bool& wrote, std::string& error) const;

  std::filesystem::path path_;
  KeyNameCheck knownKey_;
  Settings stored_;
  bool broken_ = false;
  std::vector<SkippedLine> skipped_;
};

}  // namespace pomute

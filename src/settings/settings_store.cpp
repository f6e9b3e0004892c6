/*
 * Holds one run's settings in memory and saves them on change; the constructor notes a broken
 * file, and Change then never writes over it.
 */
#include "settings/settings_store.h"

#include <cstdio>

#include "shell/atomic_file.h"

namespace pomute {

SettingsStore::SettingsStore(std::filesystem::path path, const KeyNameCheck& knownKey, std::string& error)
    : path_(std::move(path)) {
  broken_ = LoadSettings(path_, knownKey, stored_, error) == SettingsLoad::Broken;
}

bool SettingsStore::Change(const std::function<void(Settings&)>& change) {
  Settings changed = stored_;
  change(changed);
  if (changed == stored_) return false;
  // Stored before the write is tried, so the choice holds for this run even when nothing reaches
  // the file.
  stored_ = std::move(changed);
  if (broken_ || path_.empty()) return false;
  std::string error;
  if (!ReplaceFileAtomically(path_, SettingsText(stored_), error)) {
    std::fprintf(stderr, "pomute: the settings were not saved: %s\n", error.c_str());
    return false;
  }
  return true;
}

}  // namespace pomute

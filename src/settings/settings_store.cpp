#include "settings/settings_store.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <utility>

#include "shell/atomic_file.h"
#include "shell/data_file.h"
#include "shell/save_lock.h"

namespace pomute {
namespace {

// The file a save replaces: the settings file itself or, for a link to a
// plain file the player owns, the file it leads to (the link stays). False
// with `error` for a link to anything else.
bool FileToReplace(const std::filesystem::path& path, std::filesystem::path& target, std::string& error) {
  struct stat st {};
  target = path;
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;  // the writer judges the rest
  std::error_code ec;
  const std::filesystem::path real = std::filesystem::canonical(path, ec);
  struct stat to {};
  if (ec || ::stat(real.c_str(), &to) != 0) {
    error = path.string() + ": is a link to nothing that can be found";
    return false;
  }
  if (!S_ISREG(to.st_mode) || to.st_uid != ::geteuid()) {
    error = path.string() + ": is a link to " + real.string() +
            ", which is not a plain file of yours (the game writes through a link only to one)";
    return false;
  }
  target = real;
  return true;
}

}  // namespace

SettingsStore::SettingsStore(std::filesystem::path path, KeyNameCheck knownKey, std::string& error)
    : path_(std::move(path)), knownKey_(std::move(knownKey)) {
  broken_ = LoadSettings(path_, knownKey_, stored_, skipped_, error) == SettingsLoad::Unreadable;
  for (const SkippedLine& line : skipped_)
    std::fprintf(stderr, "pomute: %s: line %d: %s; the line is skipped\n", path_.c_str(), line.Line, line.What.c_str());
}

bool SettingsStore::Change(const std::function<void(Settings&)>& change) {
  Settings changed = stored_;
  change(changed);
  if (changed == stored_) return false;
  const Settings before = std::exchange(stored_, std::move(changed));
  if (path_.empty()) return false;
  bool wrote = false;
  std::string error;
  if (!Save(before, wrote, error)) {
    std::fprintf(stderr, "pomute: the settings were not saved: %s\n", error.c_str());
    return false;
  }
  return wrote;
}

bool SettingsStore::Save(const Settings& before, bool& wrote, std::string& error) const {
  // Under the lock, so that two windows changing a setting at once each
  // merge into what the other wrote.
  const SaveLock lock(path_.parent_path());
  std::filesystem::path target;
  if (!FileToReplace(path_, target, error)) return false;
  std::string text;
  std::string why;
  if (KindOfPath(target) == PathKind::Missing) {
    // A fresh file: every setting at its default but the ones changed.
    const std::string fresh = MergeSettings(SettingsText(Settings{}), before, stored_, knownKey_);
    if (!ReplaceFileAtomically(target, fresh, error)) return false;
    wrote = true;
    return true;
  }
  if (!ReadDataFile(target, DataFileRules{MaxSettingsBytes}, text, why)) {
    error = path_.string() + ": " + why + " (a file that cannot be read is never replaced)";
    return false;
  }
  const std::string merged = MergeSettings(text, before, stored_, knownKey_);
  if (merged == text) return true;
  if (!ReplaceFileAtomically(target, merged, error)) return false;
  wrote = true;
  return true;
}

}  // namespace pomute

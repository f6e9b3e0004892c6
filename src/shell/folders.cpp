/*
 * Decides where the game reads its data and where it keeps the player's files. FindGameFolders
 * settles the program folder first, since the save folder follows from it and moves to the user's
 * data folder only when needed. The environment comes in as a plain struct, so the choice rests on
 * the arguments and the disk. No folder is created here.
 */
#include "shell/folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace pomute {

namespace {

// The error code overload makes a missing or unreachable folder count as no data instead of
// throwing.
bool HoldsData(const std::filesystem::path& folder) {
  std::error_code ec;
  return std::filesystem::is_directory(folder / "ビットマップ", ec);
}

// Where an installed game's data sits beside its program folder: share/pomute
// for bin/ (`cmake --install`), share/games/pomute for games/ (the Debian
// package's /usr/games).
std::optional<std::filesystem::path> InstalledDataFolder(const std::filesystem::path& executableFolder) {
  for (const char* below : {"share/pomute", "share/games/pomute"}) {
    // Normalised as text, without following links: /usr/bin/../share/pomute becomes
    // /usr/share/pomute.
    auto folder = (executableFolder / ".." / below).lexically_normal();
    if (HoldsData(folder)) return folder;
  }
  return std::nullopt;
}

}  // namespace

std::filesystem::path UserDataHome(const FolderEnvironment& environment) {
  const std::filesystem::path xdg(environment.XdgDataHome);
  if (!xdg.empty() && xdg.is_absolute()) return xdg / "pomute";
  if (!environment.Home.empty()) return std::filesystem::path(environment.Home) / ".local" / "share" / "pomute";
  return {};
}

FolderEnvironment FolderEnvironmentOfProcess() {
  FolderEnvironment environment;
  if (const char* xdg = std::getenv("XDG_DATA_HOME")) environment.XdgDataHome = xdg;
  if (const char* home = std::getenv("HOME")) environment.Home = home;
  if (environment.Home.empty()) {
    // The entry lies in storage that a later call may overwrite, so its folder is copied into Home
    // at once.
    if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr) {
      environment.Home = entry->pw_dir;
    }
  }
  return environment;
}

std::filesystem::path ExecutableFolder(const char* argv0) {
  std::error_code ec;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) return self.parent_path();
  // A relative `argv0` is resolved against the current folder, so this must run before anything
  // changes that folder.
  return std::filesystem::absolute(argv0, ec).parent_path();
}

bool CanWriteUserData(const std::filesystem::path& folder) {
  std::error_code ec;
  const std::filesystem::path userData = folder / "user_data";
  // An existing user_data decides by its own permissions, even when the folder around it is
  // read-only.
  const std::filesystem::path& probe = std::filesystem::exists(userData, ec) ? userData : folder;
  return ::access(probe.c_str(), W_OK) == 0;
}

GameFolders FindGameFolders(const std::filesystem::path& executableFolder,
                            const std::filesystem::path& dataOption, const FolderEnvironment& environment) {
  GameFolders folders;
  if (!dataOption.empty()) {
    // Taken without HoldsData, so a folder named by the option wins even when it holds no data.
    folders.Program = dataOption;
    folders.DataGiven = true;
  } else if (HoldsData(executableFolder)) {
    folders.Program = executableFolder;
  } else if (auto shared = InstalledDataFolder(executableFolder)) {
    folders.Program = std::move(*shared);
    folders.Installed = true;
  } else {
    // Nothing anywhere: start-up names the first file it misses here.
    folders.Program = executableFolder;
  }
  folders.Save = folders.Program;
  if (auto home = UserDataHome(environment); !home.empty()) folders.Boards = home / "boards";
  // With no home, Save stays the program folder even if it cannot be written. Installed under /usr
  // with HOME=/home/player and no XDG_DATA_HOME, Save becomes /home/player/.local/share/pomute.
  if (folders.Installed || !CanWriteUserData(folders.Program)) {
    if (auto home = UserDataHome(environment); !home.empty()) folders.Save = std::move(home);
  }
  return folders;
}

}  // namespace pomute

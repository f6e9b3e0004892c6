// Where the game's files live: the program folder holding the data folders
// ("ビットマップ", "データ"), and the folder whose "user_data" keeps the best
// scores and the player's own pad layouts.
//
// A game run from its own folder (a build folder, an unpacked archive,
// --data DIR) keeps everything there. An installed game (no data beside
// the executable, but in ../share/pomute, or ../share/games/pomute as the
// Debian package lays it out from /usr/games) cannot write its program folder,
// so its user_data goes to $XDG_DATA_HOME/pomute (~/.local/share/pomute
// when the variable is unset, empty or not an absolute path); so does that
// of a game whose program folder cannot be written.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace pomute {

struct GameFolders {
  std::filesystem::path Program;  // holds the data folders
  std::filesystem::path Save;     // holds user_data/
  bool Installed = false;         // the data was found in ../share/pomute or ../share/games/pomute
  bool DataGiven = false;         // --data named the program folder
  // The player's own board sets, one folder each: boards/ of the user's
  // data folder, whatever the program folder (empty with no home at all).
  std::filesystem::path Boards;
};

// The variables the choice depends on; unset ones are empty.
struct FolderEnvironment {
  std::string XdgDataHome;
  std::string Home;
};

// Reads XDG_DATA_HOME and HOME (the password file's home when HOME is
// unset or empty).
FolderEnvironment FolderEnvironmentOfProcess();

// $XDG_DATA_HOME/pomute, or ~/.local/share/pomute when the variable is
// unset, empty or not an absolute path; empty with no home either.
std::filesystem::path UserDataHome(const FolderEnvironment& environment);

// The folder of the running program: where /proc/self/exe points, or else
// the folder of `argv0` as it was given.
std::filesystem::path ExecutableFolder(const char* argv0);

// `executableFolder` holds the running program; `dataOption` is the value
// of --data, or empty.
GameFolders FindGameFolders(const std::filesystem::path& executableFolder,
                            const std::filesystem::path& dataOption, const FolderEnvironment& environment);

// Whether this process may write user_data under `folder` (the folder
// itself when user_data does not exist yet).
bool CanWriteUserData(const std::filesystem::path& folder);

}  // namespace pomute

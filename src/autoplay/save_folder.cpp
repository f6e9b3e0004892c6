/*
 * Makes a new temporary folder, copies into it the score files and the stages-reached file that
 * exist under the source folder, and deletes the whole tree when the object goes. Ready has to
 * succeed before Path is handed on, since the path stays empty until the folder exists.
 */
#include "autoplay/save_folder.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "shell/best_score.h"
#include "shell/game_state.h"
#include "shell/quoted.h"
#include "shell/stages_reached.h"

namespace pomute::autoplay {

SaveFolder::~SaveFolder() {
  // Still empty when Ready was not called or failed, so there is nothing to delete.
  if (path_.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

bool SaveFolder::Ready(std::string& error) {
  std::error_code ec;
  // TMPDIR, unset or empty meaning /tmp; it may name something missing or
  // a file: said, never thrown.
  const char* named = std::getenv("TMPDIR");
  const std::filesystem::path temp = named != nullptr && *named != '\0' ? named : "/tmp";
  if (!std::filesystem::is_directory(temp, ec)) {
    error = "cannot make a folder for the best scores: the temporary folder " + Quoted(temp.string()) +
            " (TMPDIR) is not a folder";
    return false;
  }
  std::string pattern = (temp / "pomute-autoplay-XXXXXX").string();
  // mkdtemp overwrites the six X's in place, so games played side by side each get a folder of
  // their own.
  if (::mkdtemp(pattern.data()) == nullptr) {
    error = "cannot make a folder for the best scores under " + temp.string() + ": " + std::strerror(errno);
    return false;
  }
  path_ = pattern;
  std::filesystem::create_directories(path_ / "user_data", ec);
  const auto copy = [&](const std::filesystem::path& relative) {
    const auto source = from_ / relative;
    // A missing file is skipped, and a failed copy does not make Ready fail.
    if (!std::filesystem::is_regular_file(source, ec)) return;
    std::filesystem::copy_file(source, path_ / relative, ec);
  };
  for (const int16_t mode : {ModeStages, ModeBlockCount, ModeHidden, ModeExtra, ModeHybrid}) {
    if (const auto slot = BestScoreFor(mode)) copy(slot->RelativePath);
  }
  // The stages the player's games reached, for a game that continues.
  copy(StagesReachedFile);
  return true;
}

}  // namespace pomute::autoplay

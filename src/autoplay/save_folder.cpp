#include "autoplay/save_folder.h"

#include <unistd.h>

#include "shell/best_score.h"
#include "shell/game_state.h"

namespace pomute::autoplay {

SaveFolder::~SaveFolder() {
  if (path_.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

bool SaveFolder::Ready(std::string& error) {
  std::string pattern = (std::filesystem::temp_directory_path() / "pomute-autoplay-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    error = "cannot make a folder for the best scores under " +
            std::filesystem::temp_directory_path().string();
    return false;
  }
  path_ = pattern;
  std::error_code ec;
  std::filesystem::create_directories(path_ / "user_data", ec);
  for (const int16_t mode : {ModeStages, ModeBlockCount, ModeHidden, ModeExtra, ModeHybrid}) {
    const auto slot = BestScoreFor(mode);
    if (!slot) continue;
    const auto source = from_ / slot->RelativePath;
    if (!std::filesystem::is_regular_file(source, ec)) continue;
    std::filesystem::copy_file(source, path_ / slot->RelativePath, ec);
  }
  return true;
}

}  // namespace pomute::autoplay

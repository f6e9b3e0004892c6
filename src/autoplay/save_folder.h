// A private folder for the best scores of one game the bot plays. It starts
// with a copy of the best scores and the stages reached of the folder the
// game itself would use,
// so the bot reads what a player's game would read, and whatever the bot
// scores stays out of the player's files. Removed when done.
#pragma once

#include <filesystem>
#include <string>

namespace pomute::autoplay {

class SaveFolder {
 public:
  // `from` holds the user_data folder to copy; it may have none.
  explicit SaveFolder(std::filesystem::path from) : from_(std::move(from)) {}
  ~SaveFolder();
  SaveFolder(const SaveFolder&) = delete;
  SaveFolder& operator=(const SaveFolder&) = delete;

  // Makes the folder and copies the best scores and the stages reached;
  // false with a reason.
  bool Ready(std::string& error);

  // The folder to hand the game as its save folder.
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path from_;
  std::filesystem::path path_;
};

}  // namespace pomute::autoplay

// The bot's record of a whole game: the keys it held on every frame from
// the title on, written as an input script so that
//   pomute --headless --seed S --input FILE
// plays the very same game again.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "autoplay/pad_keys.h"

namespace pomute::autoplay {

class Recorder {
 public:
  void Add(Keys keys);
  int64_t Frames() const { return frames_; }

  // The script after comment lines: `about` (one line per entry) and how
  // to replay it with `seed`.
  std::string Text(uint32_t seed, const std::vector<std::string>& about) const;

  bool Save(const std::filesystem::path& path, uint32_t seed, const std::vector<std::string>& about,
            std::string& error) const;

 private:
  struct Run {
    int64_t Frames;
    Keys Held;
  };
  std::vector<Run> runs_;
  int64_t frames_ = 0;
};

}  // namespace pomute::autoplay

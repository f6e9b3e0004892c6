// Recording a game: what the game read from the keyboard and the joystick
// on every frame, written as an input script (runs of equal frames joined
// into one line) that `--headless --seed S --input FILE` plays back into
// the same game, frame for frame.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/platform_filter.h"

namespace pomute {

// What the game read on one frame: the keys that answered held among those
// it asked about, or the joystick's answer when one answered.
struct RecordedFrame {
  uint32_t HeldKeys = 0;  // bit i: the i-th key of LEFT RIGHT UP DOWN Z X ESC F1
  bool Joystick = false;
  JoystickReading Joy;

  bool operator==(const RecordedFrame& other) const;
};

class InputRecorder final : public PlatformFilter {
 public:
  explicit InputRecorder(Platform& inner) : PlatformFilter(inner) {}

  bool BeginFrame() override;
  int16_t KeyState(int virtualKey) override;
  JoystickReading QueryJoystick(int id) override;
  // A frame ends with its picture.
  void Present(const Screen& screen) override;

  int64_t Frames() const { return frames_; }

  // The script so far, after a comment line naming the program version
  // and the seed.
  std::string ScriptText(uint32_t seed) const;

  // Writes ScriptText to `path` (replacing it whole). Sets error on failure.
  bool Save(const std::filesystem::path& path, uint32_t seed, std::string& error) const;

 private:
  struct Run {
    int64_t Frames;
    RecordedFrame Frame;
  };
  std::vector<Run> runs_;
  RecordedFrame current_;
  int64_t frames_ = 0;
};

// One script line for `count` frames of `frame`.
std::string ScriptLine(int64_t count, const RecordedFrame& frame);

}  // namespace pomute

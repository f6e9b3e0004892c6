// Scripted input for headless runs. Each non-empty line is
//   COUNT KEYS            KEYS is "-" or a "+"-joined set of LEFT RIGHT UP DOWN Z X
//                         ESC F1
//   COUNT JOY X Y BUTTONS a joystick answering with these values
// held for COUNT frames; "#" starts a comment. After the script nothing is
// held and no joystick answers.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace pomute {

struct ScriptStep {
  int64_t Frames = 0;
  std::vector<int> Keys;     // virtual key codes held
  bool Joystick = false;     // a joystick answers with the values below
  JoystickReading Joy;
};

class InputScript {
 public:
  // Parses script text; on a bad line returns false with an error naming it.
  bool Parse(const std::string& text, std::string& error);
  bool Load(const std::filesystem::path& path, std::string& error);

  // The step in force on frame `frame` (0 for the first frame), or null
  // after the end of the script.
  const ScriptStep* StepAt(int64_t frame) const;

  // Frames the whole script lasts.
  int64_t TotalFrames() const { return total_; }

  // What the keyboard and joystick answer on frame `frame`, like the
  // platform's KeyState and QueryJoystick. A step with a joystick holds no
  // key; after the script nothing is held and no joystick answers.
  int16_t KeyStateAt(int64_t frame, int virtualKey) const;
  JoystickReading JoystickAt(int64_t frame, int id) const;

  // What a joystick query answers when no joystick is there.
  static constexpr uint32_t NoJoystick = 167;

 private:
  std::vector<ScriptStep> steps_;
  std::vector<int64_t> ends_;  // frame after the last frame of each step
  int64_t total_ = 0;
};

}  // namespace pomute

#include "platform/input_recorder.h"

#include "shell/best_score.h"

namespace pomute {

namespace {

struct KeyName {
  int VirtualKey;
  const char* Name;
};
// In the order the script lists them.
constexpr KeyName kKeys[] = {{VkLeft, "LEFT"}, {VkRight, "RIGHT"}, {VkUp, "UP"}, {VkDown, "DOWN"},
                             {VkZ, "Z"},       {VkX, "X"},         {VkEscape, "ESC"}, {VkF1, "F1"}};

}  // namespace

bool RecordedFrame::operator==(const RecordedFrame& other) const {
  if (Joystick != other.Joystick) return false;
  if (Joystick) return Joy.X == other.Joy.X && Joy.Y == other.Joy.Y && Joy.Buttons == other.Joy.Buttons;
  return HeldKeys == other.HeldKeys;
}

std::string ScriptLine(int64_t count, const RecordedFrame& frame) {
  std::string line = std::to_string(count);
  if (frame.Joystick) {
    return line + " JOY " + std::to_string(frame.Joy.X) + " " + std::to_string(frame.Joy.Y) + " " +
           std::to_string(frame.Joy.Buttons) + "\n";
  }
  std::string keys;
  for (size_t i = 0; i < std::size(kKeys); ++i) {
    if ((frame.HeldKeys & (1u << i)) == 0) continue;
    if (!keys.empty()) keys += "+";
    keys += kKeys[i].Name;
  }
  return line + " " + (keys.empty() ? "-" : keys) + "\n";
}

bool InputRecorder::BeginFrame() {
  current_ = RecordedFrame{};
  return inner_.BeginFrame();
}

int16_t InputRecorder::KeyState(int virtualKey) {
  const int16_t answer = inner_.KeyState(virtualKey);
  if (answer < 0) {
    for (size_t i = 0; i < std::size(kKeys); ++i) {
      if (kKeys[i].VirtualKey == virtualKey) current_.HeldKeys |= 1u << i;
    }
  }
  return answer;
}

JoystickReading InputRecorder::QueryJoystick(int id) {
  const JoystickReading answer = inner_.QueryJoystick(id);
  if (id == 0 && answer.Result == 0) {
    current_.Joystick = true;
    current_.Joy = answer;
  }
  return answer;
}

void InputRecorder::Present(const Screen& screen) {
  inner_.Present(screen);
  ++frames_;
  if (!runs_.empty() && runs_.back().Frame == current_) {
    ++runs_.back().Frames;
  } else {
    runs_.push_back(Run{1, current_});
  }
  current_ = RecordedFrame{};
}

std::string InputRecorder::ScriptText(uint32_t seed) const {
  std::string text = "# pomute " POMUTE_VERSION " recording of " + std::to_string(frames_) +
                     " frames; replay: pomute --headless --seed " + std::to_string(seed) + " --input FILE\n";
  for (const Run& run : runs_) text += ScriptLine(run.Frames, run.Frame);
  return text;
}

bool InputRecorder::Save(const std::filesystem::path& path, uint32_t seed, std::string& error) const {
  return ReplaceFileAtomically(path, ScriptText(seed), error);
}

}  // namespace pomute

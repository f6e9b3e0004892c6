#include "platform/input_script.h"

#include <algorithm>
#include <charconv>
#include <sstream>

#include "shell/data_file.h"
#include "shell/quoted.h"

namespace pomute {

namespace {

bool ParseWhole(const std::string& text, int64_t& value, int64_t lo, int64_t hi) {
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && ptr == text.data() + text.size() && value >= lo && value <= hi;
}

int KeyCode(const std::string& name) {
  if (name == "LEFT") return VkLeft;
  if (name == "RIGHT") return VkRight;
  if (name == "UP") return VkUp;
  if (name == "DOWN") return VkDown;
  if (name == "Z") return VkZ;
  if (name == "X") return VkX;
  if (name == "ESC") return VkEscape;
  if (name == "F1") return VkF1;
  return -1;
}

bool ParseLine(const std::vector<std::string>& words, ScriptStep& step, std::string& why) {
  if (!ParseWhole(words[0], step.Frames, 1, 100000000)) {
    why = Quoted(words[0]) + " is not a frame count from 1 to 100000000";
    return false;
  }
  if (words.size() >= 2 && words[1] == "JOY") {
    if (words.size() != 5) {
      why = "JOY takes X Y BUTTONS";
      return false;
    }
    int64_t x, y, buttons;
    if (!ParseWhole(words[2], x, 0, 65535) || !ParseWhole(words[3], y, 0, 65535)) {
      why = "joystick axes run from 0 to 65535";
      return false;
    }
    if (!ParseWhole(words[4], buttons, 0, 0xFFFFFFFFll)) {
      why = Quoted(words[4]) + " is not a button mask";
      return false;
    }
    step.Joystick = true;
    step.Joy = JoystickReading{0, static_cast<uint32_t>(x), static_cast<uint32_t>(y),
                               static_cast<uint32_t>(buttons)};
    return true;
  }
  if (words.size() != 2) {
    why = "expected COUNT KEYS or COUNT JOY X Y BUTTONS";
    return false;
  }
  if (words[1] == "-") return true;
  std::stringstream keys(words[1]);
  std::string name;
  while (std::getline(keys, name, '+')) {
    const int code = KeyCode(name);
    if (code < 0) {
      why = "unknown key " + Quoted(name) + " (keys are LEFT RIGHT UP DOWN Z X ESC F1, or -)";
      return false;
    }
    step.Keys.push_back(code);
  }
  if (step.Keys.empty()) {
    why = "no keys named";
    return false;
  }
  return true;
}

}  // namespace

bool InputScript::Parse(const std::string& text, std::string& error) {
  steps_.clear();
  ends_.clear();
  total_ = 0;
  std::stringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::stringstream words(line);
    std::vector<std::string> parts;
    for (std::string w; words >> w;) parts.push_back(w);
    if (parts.empty()) continue;
    ScriptStep step;
    std::string why;
    if (!ParseLine(parts, step, why)) {
      error = "line " + std::to_string(number) + ": " + why;
      return false;
    }
    total_ += step.Frames;
    steps_.push_back(std::move(step));
    ends_.push_back(total_);
  }
  return true;
}

bool InputScript::Load(const std::filesystem::path& path, std::string& error) {
  // A script may come through a pipe (a shell's <(...)), so pipes are read
  // to their end; the size bound keeps anything endless out.
  std::string text;
  std::string why;
  DataFileRules rules;
  rules.AllowPipes = true;
  if (!ReadDataFile(path, rules, text, why) || !Parse(text.substr(SkipByteOrderMark(text)), why)) {
    error = path.string() + ": " + why;
    return false;
  }
  return true;
}

const ScriptStep* InputScript::StepAt(int64_t frame) const {
  const auto it = std::upper_bound(ends_.begin(), ends_.end(), frame);
  if (it == ends_.end()) return nullptr;
  return &steps_[static_cast<size_t>(it - ends_.begin())];
}

int16_t InputScript::KeyStateAt(int64_t frame, int virtualKey) const {
  const ScriptStep* step = StepAt(frame);
  if (step == nullptr) return 0;
  const bool held = std::find(step->Keys.begin(), step->Keys.end(), virtualKey) != step->Keys.end();
  return held ? INT16_MIN : 0;
}

JoystickReading InputScript::JoystickAt(int64_t frame, int id) const {
  const ScriptStep* step = StepAt(frame);
  if (id != 0 || step == nullptr || !step->Joystick) return JoystickReading{NoJoystick, 0, 0, 0};
  return step->Joy;
}

}  // namespace pomute

#include "platform/input_script.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <string_view>

#include "shell/data_file.h"
#include "shell/quoted.h"

namespace pomute {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

bool ParseWhole(std::string_view text, int64_t& value, int64_t lo, int64_t hi) {
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && ptr == text.data() + text.size() && value >= lo && value <= hi;
}

// The bit of a key name among kScriptKeys, or -1.
int KeyBit(std::string_view name) {
  for (size_t i = 0; i < std::size(kScriptKeys); ++i) {
    if (name == kScriptKeys[i].Name) return static_cast<int>(i);
  }
  return -1;
}

std::string KeyNames() {
  std::string names;
  for (const ScriptKey& key : kScriptKeys) names += std::string(key.Name) + " ";
  return names + "or -";
}

}  // namespace

// Takes a script piece by piece, a line at a time, into an InputScript.
class ScriptLineReader {
 public:
  explicit ScriptLineReader(InputScript& script) : script_(script) { script_.Clear(); }

  // The next bytes of the script; false on a bad line (error set).
  bool Feed(std::string_view bytes, std::string& error) {
    for (const char c : bytes) {
      if (c == '\n') {
        if (!EndLine(error)) return false;
        continue;
      }
      if (inComment_) {
        if (leadingComment_ && c != '\r' && comment_.size() < MaxScriptLineBytes) comment_ += c;
        continue;
      }
      if (c == '#') {
        inComment_ = true;
        // A comment on a line of its own (after a byte-order mark on the
        // first) before the first step is kept.
        std::string_view before(line_);
        if (number_ == 0 && before.rfind("\xEF\xBB\xBF", 0) == 0) before.remove_prefix(3);
        leadingComment_ = script_.total_ == 0 && before.find_first_not_of(" \t\r") == std::string_view::npos;
        continue;
      }
      if (line_.size() >= MaxScriptLineBytes) {
        error = "line " + std::to_string(number_ + 1) + ": longer than " + std::to_string(MaxScriptLineBytes) +
                " bytes before any comment";
        return false;
      }
      line_ += c;
    }
    return true;
  }

  // The end of the script: a last line without a line end counts too.
  bool Finish(std::string& error) { return EndLine(error); }

 private:
  bool EndLine(std::string& error) {
    ++number_;
    // A byte-order mark may open the script, as some editors save it.
    if (number_ == 1 && line_.rfind("\xEF\xBB\xBF", 0) == 0) line_.erase(0, 3);
    std::string why;
    const bool good = ParseLine(why);
    if (leadingComment_) {
      script_.leading_.push_back(comment_.substr(!comment_.empty() && comment_[0] == ' ' ? 1 : 0));
      comment_.clear();
      leadingComment_ = false;
    }
    line_.clear();
    inComment_ = false;
    if (!good) error = "line " + std::to_string(number_) + ": " + why;
    return good;
  }

  bool ParseLine(std::string& why) {
    std::string_view words[7];  // one more than any line holds, to tell one too many
    size_t count = 0;
    const std::string_view line(line_);
    for (size_t i = 0; i < line.size();) {
      while (i < line.size() && IsSpace(line[i])) ++i;
      if (i == line.size()) break;
      const size_t from = i;
      while (i < line.size() && !IsSpace(line[i])) ++i;
      if (count == std::size(words)) break;
      words[count++] = line.substr(from, i - from);
    }
    if (count == 0) return true;
    int64_t frames = 0;
    if (!ParseWhole(words[0], frames, 1, MaxScriptLineFrames)) {
      why = Quoted(words[0]) + " is not a frame count from 1 to " + std::to_string(MaxScriptLineFrames);
      return false;
    }
    InputScript::Run run{};
    if (count >= 2 && words[1] == "JOY") {
      if (count != 5 && count != 6) {
        why = "JOY takes X Y BUTTONS and the keys held beside it, if any";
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
      run.Frames = InputScript::kJoystickBit;
      run.Bits = static_cast<uint32_t>(buttons);
      run.X = static_cast<uint16_t>(x);
      run.Y = static_cast<uint16_t>(y);
      uint32_t keys = 0;
      if (count == 6 && !ParseKeys(words[5], keys, why)) return false;
      run.JoyKeys = static_cast<uint16_t>(keys);
    } else if (count != 2) {
      why = "expected COUNT KEYS or COUNT JOY X Y BUTTONS";
      return false;
    } else if (!ParseKeys(words[1], run.Bits, why)) {
      return false;
    }
    script_.Add(frames, run);
    return true;
  }

  // "-" or names joined by single "+": one at either end, or two together,
  // leave an empty name, which is refused like any unknown one.
  static bool ParseKeys(std::string_view keys, uint32_t& bits, std::string& why) {
    if (keys == "-") return true;
    for (size_t from = 0;;) {
      const size_t plus = std::min(keys.find('+', from), keys.size());
      const std::string_view name = keys.substr(from, plus - from);
      const int bit = KeyBit(name);
      if (bit < 0) {
        why = "unknown key " + Quoted(name) + (name.empty() ? " in " + Quoted(keys) : "") + " (keys are " +
              KeyNames() + ")";
        return false;
      }
      bits |= 1u << bit;
      if (plus == keys.size()) return true;
      from = plus + 1;
    }
  }

  InputScript& script_;
  std::string line_;  // the current line up to its comment
  bool inComment_ = false;
  bool leadingComment_ = false;  // the comment is one of the script's leading ones
  std::string comment_;          // its text so far
  int64_t number_ = 0;  // lines ended so far
};

void InputScript::Clear() {
  runs_.clear();
  leading_.clear();
  checkpoints_.clear();
  total_ = 0;
  cursor_ = 0;
  cursorStart_ = 0;
}

void InputScript::Add(int64_t frames, const Run& what) {
  total_ += frames;
  if (!runs_.empty()) {
    Run& last = runs_.back();
    const int64_t joined = static_cast<int64_t>(last.Frames & ~kJoystickBit) + frames;
    if ((last.Frames & kJoystickBit) == (what.Frames & kJoystickBit) && last.Bits == what.Bits &&
        last.X == what.X && last.Y == what.Y && last.JoyKeys == what.JoyKeys && joined < static_cast<int64_t>(kJoystickBit)) {
      last.Frames += static_cast<uint32_t>(frames);
      return;
    }
  }
  if (runs_.size() % kCheckpointEvery == 0) checkpoints_.push_back(total_ - frames);
  Run run = what;
  run.Frames |= static_cast<uint32_t>(frames);
  runs_.push_back(run);
}

bool InputScript::Parse(const std::string& text, std::string& error) {
  ScriptLineReader reader(*this);
  if (reader.Feed(text, error) && reader.Finish(error)) return true;
  Clear();
  return false;
}

bool InputScript::Load(const std::filesystem::path& path, std::string& error, const std::function<bool()>& stopped) {
  // A script may come through a pipe (a shell's <(...)), so pipes are read
  // to their end; the size bound keeps anything endless out.
  DataFileRules rules;
  rules.MaxBytes = MaxInputScriptBytes;
  rules.AllowPipes = true;
  std::string why;
  const int fd = OpenDataFile(path, rules, why);
  if (fd < 0) {
    error = path.string() + ": " + why;
    return false;
  }
  ScriptLineReader reader(*this);
  char chunk[65536];
  size_t read = 0;
  bool good = true;
  for (;;) {
    // A writer that holds a pipe open without writing keeps the read
    // waiting: it waits a little at a time, giving way to a stop.
    if (stopped) {
      if (stopped()) {
        why = "stopped while it was read";
        good = false;
        break;
      }
      pollfd ready{fd, POLLIN, 0};
      const int polled = ::poll(&ready, 1, 100);
      if (polled == 0 || (polled < 0 && errno == EINTR)) continue;
    }
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      why = std::string("cannot be read: ") + std::strerror(errno);
      good = false;
      break;
    }
    if (n == 0) {
      good = reader.Finish(why);
      break;
    }
    read += static_cast<size_t>(n);
    if (read > MaxInputScriptBytes) {
      why = TooLarge("over " + std::to_string(MaxInputScriptBytes), MaxInputScriptBytes);
      good = false;
      break;
    }
    if (!reader.Feed(std::string_view(chunk, static_cast<size_t>(n)), why)) {
      good = false;
      break;
    }
  }
  ::close(fd);
  if (!good) {
    Clear();
    error = path.string() + ": " + why;
  }
  return good;
}

const InputScript::Run* InputScript::RunAt(int64_t frame) const {
  if (frame < 0 || frame >= total_) return nullptr;
  auto length = [&](size_t i) { return static_cast<int64_t>(runs_[i].Frames & ~kJoystickBit); };
  // Frame after frame, the run is the cursor's or the next one; any other
  // frame starts from the nearest checkpoint at or before it.
  const bool nearCursor = cursor_ < runs_.size() && frame >= cursorStart_ &&
                          frame < cursorStart_ + length(cursor_) +
                                      (cursor_ + 1 < runs_.size() ? length(cursor_ + 1) : 0);
  if (!nearCursor) {
    const auto after = std::upper_bound(checkpoints_.begin(), checkpoints_.end(), frame);
    const size_t k = static_cast<size_t>(after - checkpoints_.begin()) - 1;
    cursor_ = k * kCheckpointEvery;
    cursorStart_ = checkpoints_[k];
  }
  while (frame >= cursorStart_ + length(cursor_)) {
    cursorStart_ += length(cursor_);
    ++cursor_;
  }
  return &runs_[cursor_];
}

std::optional<ScriptStep> InputScript::StepAt(int64_t frame) const {
  const Run* run = RunAt(frame);
  if (run == nullptr) return std::nullopt;
  ScriptStep step;
  step.Frames = run->Frames & ~kJoystickBit;
  const uint32_t keys = KeysOf(*run);
  if ((run->Frames & kJoystickBit) != 0) {
    step.Joystick = true;
    step.Joy = JoystickReading{0, run->X, run->Y, run->Bits};
  }
  for (size_t i = 0; i < std::size(kScriptKeys); ++i) {
    if ((keys & (1u << i)) != 0) step.Keys.push_back(kScriptKeys[i].VirtualKey);
  }
  return step;
}

uint32_t InputScript::KeysOf(const Run& run) {
  return (run.Frames & kJoystickBit) != 0 ? run.JoyKeys : run.Bits;
}

int16_t InputScript::KeyStateAt(int64_t frame, int virtualKey) const {
  const Run* run = RunAt(frame);
  if (run == nullptr) return 0;
  for (size_t i = 0; i < std::size(kScriptKeys); ++i) {
    if (kScriptKeys[i].VirtualKey == virtualKey) return (KeysOf(*run) & (1u << i)) != 0 ? INT16_MIN : 0;
  }
  return 0;
}

JoystickReading InputScript::JoystickAt(int64_t frame, int id) const {
  const Run* run = RunAt(frame);
  if (id != 0 || run == nullptr || (run->Frames & kJoystickBit) == 0) return JoystickReading{NoJoystick, 0, 0, 0};
  return JoystickReading{0, run->X, run->Y, run->Bits};
}

}  // namespace pomute

#include "run/input_tape.h"

namespace pomute {

namespace {

// Room kept for the closing comment and the run going on.
constexpr size_t kClosingRoom = 128;

}  // namespace

InputTape::InputTape(Platform& inner, uint32_t seed, const std::vector<std::string>& head, size_t maxBytes)
    : PlatformFilter(inner), seed_(seed), maxBytes_(maxBytes) {
  // The same head as a recording's, so that the two replay alike.
  lines_ = RecordingHead(seed, head);
}

void InputTape::Restart(uint32_t seed, const std::vector<std::string>& head) {
  seed_ = seed;
  lines_ = RecordingHead(seed, head);
  full_ = false;
  run_ = RecordedFrame{};
  runFrames_ = 0;
  current_ = RecordedFrame{};
  frames_ = 0;
  ++restarts_;
}

bool InputTape::BeginFrame() {
  current_ = RecordedFrame{};
  return inner_.BeginFrame();
}

int16_t InputTape::KeyState(int virtualKey) {
  const int16_t answer = inner_.KeyState(virtualKey);
  current_.NoteKey(virtualKey, answer);
  return answer;
}

JoystickReading InputTape::QueryJoystick(int id) {
  const JoystickReading answer = inner_.QueryJoystick(id);
  current_.NoteJoystick(id, answer);
  return answer;
}

void InputTape::AddLine(int64_t count, const RecordedFrame& frame) {
  if (full_ || count == 0) return;
  const std::string line = ScriptLine(count, frame);
  if (lines_.size() + line.size() + kClosingRoom > maxBytes_) {
    full_ = true;
    return;
  }
  lines_ += line;
}

void InputTape::Note(const std::string& comment) {
  if (full_) return;
  AddLine(runFrames_, run_);
  runFrames_ = 0;
  const std::string line = "# " + comment + "\n";
  if (full_ || lines_.size() + line.size() + kClosingRoom > maxBytes_) return;
  lines_ += line;
}

void InputTape::Present(const Screen& screen) {
  inner_.Present(screen);
  if (full_) return;
  if (runFrames_ > 0 && !(run_ == current_)) {
    AddLine(runFrames_, run_);
    runFrames_ = 0;
  }
  run_ = current_;
  ++runFrames_;
  ++frames_;
  current_ = RecordedFrame{};
  // A run is cut where a recording writes its file out, so that the tape
  // reads line for line as a recording of the same run.
  if (frames_ % InputRecorder::FlushEveryFrames == 0) {
    AddLine(runFrames_, run_);
    runFrames_ = 0;
  }
}

std::string InputTape::Text() const {
  std::string text = lines_;
  if (runFrames_ > 0) text += ScriptLine(runFrames_, run_);
  return text + "# " + std::to_string(frames_) + " frames\n";
}

}  // namespace pomute

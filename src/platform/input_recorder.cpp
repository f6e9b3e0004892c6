/*
 * Stands between the game and another platform, passing calls on and noting the answers in
 * current_. Present ends the frame: an equal frame lengthens run_, a different one turns the run
 * into script lines in pending_, which Flush hands to the file. Open comes before the first frame
 * and Finish after the last, since only Finish commits the file.
 */
#include "platform/input_recorder.h"

#include <algorithm>
#include <cstdio>

namespace pomute {

namespace {

// Room kept for the closing comment.
constexpr size_t kClosingRoom = 64;

}  // namespace

bool RecordedFrame::operator==(const RecordedFrame& other) const {
  if (Joystick != other.Joystick) return false;
  if (HeldKeys != other.HeldKeys) return false;
  // Result is not compared: a reading is recorded only when it is 0.
  return !Joystick || (Joy.X == other.Joy.X && Joy.Y == other.Joy.Y && Joy.Buttons == other.Joy.Buttons);
}

std::string ScriptLine(int64_t count, const RecordedFrame& frame) {
  std::string keys;
  for (size_t i = 0; i < std::size(kScriptKeys); ++i) {
    if ((frame.HeldKeys & (1u << i)) == 0) continue;
    if (!keys.empty()) keys += "+";
    keys += kScriptKeys[i].Name;
  }
  std::string what;
  if (frame.Joystick) {
    // Keys read beside the joystick (the menu and the help) follow it.
    what = " JOY " + std::to_string(frame.Joy.X) + " " + std::to_string(frame.Joy.Y) + " " +
           std::to_string(frame.Joy.Buttons) + (keys.empty() ? "" : " " + keys) + "\n";
  } else {
    what = " " + (keys.empty() ? std::string("-") : keys) + "\n";
  }
  std::string lines;
  // A count of 250000000 gives lines of 100000000, 100000000 and 50000000.
  for (; count > 0; count -= MaxScriptLineFrames)
    lines += std::to_string(std::min(count, MaxScriptLineFrames)) + what;
  return lines;
}

bool InputRecorder::Open(const std::filesystem::path& path, uint32_t seed, std::string& error,
                         const std::vector<std::string>& head) {
  if (!file_.Open(path, error)) return false;
  pending_ = "# pomute " POMUTE_VERSION " recording; replay: pomute --headless --seed " + std::to_string(seed) +
             " --input FILE\n";
  for (const auto& line : head) pending_ += "# " + line + "\n";
  bytes_ = pending_.size();
  // Written now, not at the first periodic flush, so that a failing write already makes Open fail.
  Flush();
  if (!error_.empty()) {
    error = error_;
    return false;
  }
  return true;
}

bool InputRecorder::BeginFrame() {
  current_ = RecordedFrame{};
  return inner_.BeginFrame();
}

int16_t InputRecorder::KeyState(int virtualKey) {
  const int16_t answer = inner_.KeyState(virtualKey);
  // Negative means held; a held key outside kScriptKeys is answered but not recorded.
  if (answer < 0) {
    for (size_t i = 0; i < std::size(kScriptKeys); ++i) {
      if (kScriptKeys[i].VirtualKey == virtualKey) current_.HeldKeys |= 1u << i;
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

void InputRecorder::AddLine(int64_t count, const RecordedFrame& frame) {
  if (full_ || count == 0) return;
  const std::string line = ScriptLine(count, frame);
  // Either closing line fits in the room kept. full_ stays set, so no shorter line can follow and
  // leave a gap.
  if (bytes_ + line.size() + kClosingRoom > maxBytes_) {
    full_ = true;
    std::fprintf(stderr,
                 "pomute: the recording is full (%zu bytes, the most a script may hold) after %lld frames; "
                 "later frames are not recorded\n",
                 bytes_, static_cast<long long>(frames_ - runFrames_));
    return;
  }
  pending_ += line;
  bytes_ += line.size();
}

void InputRecorder::Present(const Screen& screen) {
  inner_.Present(screen);
  // runFrames_ is zeroed only after AddLine, whose message subtracts the refused run from frames_.
  if (runFrames_ > 0 && !(run_ == current_)) {
    AddLine(runFrames_, run_);
    runFrames_ = 0;
  }
  run_ = current_;
  ++runFrames_;
  ++frames_;
  current_ = RecordedFrame{};
  // A run of 300 equal frames from the start becomes lines of 120, 120 and 60, which the script
  // reader joins again.
  if (frames_ % FlushEveryFrames == 0) {
    AddLine(runFrames_, run_);
    runFrames_ = 0;
    Flush();
  }
}

void InputRecorder::Flush() {
  if (pending_.empty() || !file_.IsOpen()) return;
  if (!file_.Write(pending_, error_)) {
    // The temporary file is gone with the failure; said once, at the end.
    full_ = true;
  }
  pending_.clear();
}

bool InputRecorder::Finish(std::string& error) {
  AddLine(runFrames_, run_);
  runFrames_ = 0;
  const std::string closing =
      full_ ? std::string("# stopped at the size limit\n") : "# " + std::to_string(frames_) + " frames\n";
  pending_ += closing;
  bytes_ += closing.size();
  Flush();
  // An earlier failed write ends here too, before anything is committed.
  if (!error_.empty()) {
    error = error_;
    return false;
  }
  return file_.Commit(error);
}

}  // namespace pomute

/*
 * Turns what the game reads through the platform into script lines. KeyState and QueryJoystick
 * pass the inner platform's answers on and note them in current_; Present compares that with run_
 * and either lengthens the run or hands it to AddLine. Lines gather in pending_ until Flush writes
 * them, and a failed write goes to CutShort, which ends the recording. Open must succeed first,
 * and Finish comes last, as it alone puts the file in place.
 */
#include "platform/input_recorder.h"

#include <algorithm>
#include <cstdio>

namespace pomute {

namespace {

// Room kept for the closing comment.
constexpr size_t kClosingRoom = 64;

// Enough of the end of the file to hold its last lines and a closing
// comment's room.
constexpr size_t kTailBytes = 4096;

// The frames the script lines of `text` hold (comments hold none).
int64_t FramesIn(std::string_view text) {
  // The text must begin at a line start. A line without leading digits adds 0, so "5 -\n# x\n7
  // -\n" gives 5 + 0 + 7 = 12.
  int64_t frames = 0;
  for (size_t at = 0; at < text.size();) {
    int64_t count = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) count = count * 10 + (text[at] - '0');
    frames += count;
    const size_t end = text.find('\n', at);
    at = end == std::string_view::npos ? text.size() : end + 1;
  }
  return frames;
}

// What went wrong, without the path before it.
std::string Reason(const std::string& why) {
  const size_t colon = why.rfind(": ");
  return colon == std::string::npos ? why : why.substr(colon + 2);
}

}  // namespace

bool RecordedFrame::operator==(const RecordedFrame& other) const {
  if (Joystick != other.Joystick) return false;
  if (HeldKeys != other.HeldKeys) return false;
  // Joy counts only when a joystick answered; Result needs no comparing, since NoteJoystick stores
  // only answers where it is 0.
  return !Joystick || (Joy.X == other.Joy.X && Joy.Y == other.Joy.Y && Joy.Buttons == other.Joy.Buttons);
}

void RecordedFrame::NoteKey(int virtualKey, int16_t answer) {
  // A held key answers with the sign bit set. Bits are only added during a frame, so a key read
  // twice is held if either reading said so.
  if (answer >= 0) return;
  for (size_t i = 0; i < std::size(kScriptKeys); ++i) {
    if (kScriptKeys[i].VirtualKey == virtualKey) HeldKeys |= 1u << i;
  }
}

void RecordedFrame::NoteJoystick(int id, const JoystickReading& answer) {
  if (id != 0 || answer.Result != 0) return;
  Joystick = true;
  Joy = answer;
}

std::string RecordingHead(uint32_t seed, const std::vector<std::string>& head) {
  std::string text = "# pomute " POMUTE_VERSION " recording; replay: pomute --headless --seed " +
                     std::to_string(seed) + " --input FILE\n";
  for (const auto& line : head) text += "# " + line + "\n";
  return text;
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
  // ParseLine refuses a count over the limit, so twice MaxScriptLineFrames plus 5 becomes two full
  // lines and one of 5. A count of 0 gives no text.
  for (; count > 0; count -= MaxScriptLineFrames)
    lines += std::to_string(std::min(count, MaxScriptLineFrames)) + what;
  return lines;
}

bool InputRecorder::CanRecordTo(const std::filesystem::path& path, std::string& error) {
  ReplacementFile trial;
  trial.KeepWhatIsWritten(".txt");
  const bool can = trial.Open(path, error);
  for (const auto& line : trial.Recovered()) std::fprintf(stderr, "pomute: --record: %s\n", line.c_str());
  return can;
}

bool InputRecorder::Open(const std::filesystem::path& path, uint32_t seed, std::string& error,
                         const std::vector<std::string>& head) {
  file_.KeepWhatIsWritten(".txt");
  if (!file_.Open(path, error)) return false;
  for (const auto& line : file_.Recovered()) std::fprintf(stderr, "pomute: --record: %s\n", line.c_str());
  pending_ = RecordingHead(seed, head);
  bytes_ = pending_.size();
  // Flush returns nothing, so a failed write of the head shows in error_. started_ is still false
  // then, which keeps CutShort from printing a second report.
  Flush();
  if (!error_.empty()) {
    error = error_;
    file_.Abandon();
    return false;
  }
  started_ = true;
  return true;
}

bool InputRecorder::BeginFrame() {
  current_ = RecordedFrame{};
  return inner_.BeginFrame();
}

int16_t InputRecorder::KeyState(int virtualKey) {
  const int16_t answer = inner_.KeyState(virtualKey);
  current_.NoteKey(virtualKey, answer);
  return answer;
}

JoystickReading InputRecorder::QueryJoystick(int id) {
  const JoystickReading answer = inner_.QueryJoystick(id);
  current_.NoteJoystick(id, answer);
  return answer;
}

void InputRecorder::AddLine(int64_t count, const RecordedFrame& frame) {
  if (full_ || count == 0) return;
  const std::string line = ScriptLine(count, frame);
  // bytes_ includes pending lines, and room for the closing comment is held back. With maxBytes_
  // 1000, a 10-byte line still fits at 926 bytes (926 + 10 + 64 = 1000) but not at 927.
  if (bytes_ + line.size() + kClosingRoom > maxBytes_) {
    full_ = true;
    std::fprintf(stderr,
                 "pomute: the recording is full (%zu bytes, the most a script may hold) after %lld frames; "
                 "later frames are not recorded\n",
                 bytes_, static_cast<long long>(frames_ - runFrames_));
    return;
  }
  pending_ += line;
  pendingFrames_ += count;
  bytes_ += line.size();
}

void InputRecorder::Note(const std::string& comment) {
  if (!started_ || full_) return;
  // The run is ended first so that the comment lands after exactly the frames shown so far.
  // AddLine may set full_, hence the second test below.
  AddLine(runFrames_, run_);
  runFrames_ = 0;
  const std::string line = "# " + comment + "\n";
  if (full_ || bytes_ + line.size() + kClosingRoom > maxBytes_) return;
  pending_ += line;
  bytes_ += line.size();
}

void InputRecorder::Present(const Screen& screen) {
  inner_.Present(screen);
  // Take 50 frames with a key held, then 100 without: frame 51 ends the first run as a line of 50,
  // the flush at frame 120 writes 70 idle frames, and the other 30 wait for the next change,
  // flush, Note or Finish.
  if (runFrames_ > 0 && !(run_ == current_)) {
    AddLine(runFrames_, run_);
    runFrames_ = 0;
  }
  run_ = current_;
  ++runFrames_;
  ++frames_;
  current_ = RecordedFrame{};
  if (frames_ % FlushEveryFrames == 0) {
    AddLine(runFrames_, run_);
    runFrames_ = 0;
    Flush();
  }
}

void InputRecorder::Flush() {
  if (pending_.empty() || !file_.IsOpen() || !error_.empty()) return;
  const uint64_t before = file_.Size();
  std::string why;
  if (file_.Write(pending_, why)) {
    KeepTail(pending_);
    writtenFrames_ += pendingFrames_;
  } else {
    // What reached the disk of these lines: the whole ones count.
    const std::string_view reached(pending_.data(), static_cast<size_t>(file_.Size() - before));
    KeepTail(reached);
    const size_t whole = reached.rfind('\n');
    if (whole != std::string_view::npos) writtenFrames_ += FramesIn(reached.substr(0, whole + 1));
    // CutShort works from tail_ and writtenFrames_, so both must be brought up to date before it.
    CutShort(why);
  }
  pending_.clear();
  pendingFrames_ = 0;
}

void InputRecorder::KeepTail(std::string_view written) {
  tail_ += written;
  if (tail_.size() > kTailBytes) tail_.erase(0, tail_.size() - kTailBytes);
}

// The disk took no more: the file is ended on its last whole line with a
// comment saying so (lines are given up for the comment's room when the
// disk has none left), and nothing more is recorded.
void InputRecorder::CutShort(const std::string& why) {
  error_ = why;
  full_ = true;
  const uint64_t reached = file_.Size();
  // tail_ mirrors the last bytes of the file, so this is the file offset of its first byte.
  const uint64_t tailStart = reached - tail_.size();
  auto closing = [&] {
    return "# " + std::to_string(writtenFrames_) + " frames, cut short: " + Reason(why) + "\n";
  };
  // The end of the last whole line at or before `limit`, and the frames
  // of the lines after it that are dropped.
  auto wholeLineEnd = [&](uint64_t limit) -> uint64_t {
    if (limit <= tailStart) return tailStart;
    // The search starts one byte before the limit, so a line ending exactly there is kept. With
    // tail_ "5 -\n7 -\n3" at offset 0, limits 9 and 8 both give 8, and 7 gives 4.
    const size_t at = tail_.rfind('\n', static_cast<size_t>(limit - tailStart) - 1);
    return at == std::string::npos ? tailStart : tailStart + at + 1;
  };
  const uint64_t whole = wholeLineEnd(reached);
  std::string ignored;
  bool closed = file_.Truncate(whole, ignored) && file_.Write(closing(), ignored);
  // The second try gives up enough whole lines for the comment to fit in space the file already
  // took. writtenFrames_ is lowered before closing() runs again, so the comment states the reduced
  // count.
  if (!closed && reached > closing().size()) {
    const uint64_t room = wholeLineEnd(reached - closing().size());
    writtenFrames_ -= FramesIn(std::string_view(tail_).substr(static_cast<size_t>(room - tailStart),
                                                              static_cast<size_t>(whole - room)));
    closed = file_.Truncate(room, ignored) && file_.Write(closing(), ignored);
    if (!closed) file_.Truncate(room, ignored);
  }
  // Open says its own failure.
  if (!started_) return;
  std::fprintf(stderr,
               "pomute: --record: %s; the recording stops after %lld frames (later frames are not recorded)\n",
               why.c_str(), static_cast<long long>(writtenFrames_));
}

bool InputRecorder::Finish(std::string& error) {
  AddLine(runFrames_, run_);
  runFrames_ = 0;
  const std::string closing =
      full_ ? std::string("# stopped at the size limit\n") : "# " + std::to_string(frames_) + " frames\n";
  pending_ += closing;
  bytes_ += closing.size();
  Flush();
  if (!error_.empty()) {
    // Cut short: what was kept goes in place all the same.
    std::string why;
    if (!file_.Commit(why)) {
      error = why;
      return false;
    }
    // The result stays false though the file is in place, so the caller learns that the recording
    // is partial.
    error = error_ + "; the recording holds its first " + std::to_string(writtenFrames_) + " frames";
    return false;
  }
  return file_.Commit(error);
}

}  // namespace pomute

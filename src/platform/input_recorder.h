// Recording a game: what the game read from the keyboard and the joystick
// on every frame, written as an input script (runs of equal frames joined
// into one line) that `--headless --seed S --input FILE` plays back into
// the same game, frame for frame.
//
// The recording goes to its file as the game runs: into a temporary file
// beside it, written out every FlushEveryFrames frames, and put in place by
// Finish. A game that crashes leaves the temporary file holding every frame
// up to the last write; the next recording to the same file keeps it under
// a name of its own (FILE.recovered-N.txt). A write that fails (a full
// disk, a file-size limit) stops the recording there, said at once: the
// file keeps every whole line written, closed by a comment that says it
// was cut short, and is put in place all the same.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input_script.h"
#include "platform/platform_filter.h"
#include "shell/atomic_file.h"

namespace pomute {

// What the game read on one frame: the keys that answered held among those
// it asked about, or the joystick's answer when one answered.
struct RecordedFrame {
  uint32_t HeldKeys = 0;  // bit i: kScriptKeys[i]
  bool Joystick = false;
  JoystickReading Joy;

  bool operator==(const RecordedFrame& other) const;

  // Notes what the game was answered: a key held, or the joystick.
  void NoteKey(int virtualKey, int16_t answer);
  void NoteJoystick(int id, const JoystickReading& answer);
};

// The comment lines a recording opens with: how to replay it, then `head`.
std::string RecordingHead(uint32_t seed, const std::vector<std::string>& head);

class InputRecorder final : public PlatformFilter {
 public:
  // Two seconds of play: a run still going on is written out as far as it
  // has come (the next frames go on in a line of their own).
  static constexpr int64_t FlushEveryFrames = 120;

  // `maxBytes`: the recording stops growing there (frames after it are not
  // recorded, and one line says so), so that it never passes what a script
  // may hold.
  explicit InputRecorder(Platform& inner, size_t maxBytes = MaxInputScriptBytes)
      : PlatformFilter(inner), maxBytes_(maxBytes) {}

  // Makes the temporary file beside `path` and writes the opening comment
  // (the program version and how to replay it with `seed`), then a comment
  // line for each of `head`: what the game started with that a replay must
  // start with too. False with one line in `error` when the file cannot be
  // made there.
  bool Open(const std::filesystem::path& path, uint32_t seed, std::string& error,
            const std::vector<std::string>& head = {});

  // Whether a recording can be made at `path`, tried before the game's
  // input is there to record (the leftovers a crash left there are
  // recovered, each said in one line).
  static bool CanRecordTo(const std::filesystem::path& path, std::string& error);

  bool BeginFrame() override;
  int16_t KeyState(int virtualKey) override;
  JoystickReading QueryJoystick(int id) override;
  // A frame ends with its picture.
  void Present(const Screen& screen) override;

  int64_t Frames() const { return frames_; }

  // Between two frames: a comment line after the frames so far, telling a
  // replay of something that changed there (the board set chosen).
  void Note(const std::string& comment);

  // Writes out the frames so far, adds a closing comment with their count
  // and puts the file in place. Sets error on failure (or on an earlier
  // write's failure, the file then in place with what it kept).
  bool Finish(std::string& error);

 private:
  void AddLine(int64_t count, const RecordedFrame& frame);
  void Flush();
  void KeepTail(std::string_view written);
  void CutShort(const std::string& why);

  size_t maxBytes_;
  ReplacementFile file_;
  std::string pending_;     // lines not written out yet...
  int64_t pendingFrames_ = 0;  // ...and the frames they hold
  int64_t writtenFrames_ = 0;  // frames in the lines on disk
  std::string tail_;        // the last bytes on disk, to end a cut-short file on a whole line
  size_t bytes_ = 0;        // bytes of the recording so far, pending ones included
  bool full_ = false;       // maxBytes_ reached: nothing more is recorded
  bool started_ = false;    // Open has written the head
  std::string error_;       // the first failed write
  RecordedFrame run_;       // the run going on...
  int64_t runFrames_ = 0;   // ...and its frames not yet written
  RecordedFrame current_;
  int64_t frames_ = 0;
};

// Script lines for `count` frames of `frame`: one, or more when the count
// passes what a line may hold.
std::string ScriptLine(int64_t count, const RecordedFrame& frame);

}  // namespace pomute

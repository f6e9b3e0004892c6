// Scripted input for headless runs. Each non-empty line is
//   COUNT KEYS            KEYS is "-" or a "+"-joined set of LEFT RIGHT UP DOWN Z X
//                         ESC F1
//   COUNT JOY X Y BUTTONS a joystick answering with these values
//   COUNT JOY X Y BUTTONS KEYS
//                         the same, with keys held beside it (the menu and
//                         help keys are read from the keyboard whatever
//                         answers the pad)
// held for COUNT frames; "#" starts a comment. After the script nothing is
// held and no joystick answers.
//
// A script is read as a stream, a line at a time, and is then read again
// as the game goes, from the file itself (or, for a pipe, from a private
// copy of what came through it), so that a day's recording takes seconds
// to check and little memory however large it is: only a bookmark every
// few kilobytes is held.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/platform.h"

namespace pomute {

// The key names a script may use, in the order a recording lists them.
struct ScriptKey {
  int VirtualKey;
  const char* Name;
};
inline constexpr ScriptKey kScriptKeys[] = {
    {VkLeft, "LEFT"}, {VkRight, "RIGHT"}, {VkUp, "UP"}, {VkDown, "DOWN"}, {VkZ, "Z"}, {VkX, "X"},
    {VkEscape, "ESC"}, {VkF1, "F1"},  // the menu and the help over the game
};

// The comments between a recording's frames that a replay heeds: the
// board set chosen on the title, and the stages reached and highest stages
// that came with it.
inline constexpr const char* kNotedComments[] = {"board set:", "stages reached:", "highest stages:"};

// The largest script read: far more than a day of play recorded frame by
// frame with a drifting stick (about 150 MB). The recorder writes no more.
constexpr size_t MaxInputScriptBytes = 256u << 20;

// The most frames one line may hold; the recorder splits longer runs.
constexpr int64_t MaxScriptLineFrames = 100000000;

// The longest line read, comment aside.
constexpr size_t MaxScriptLineBytes = 4096;

struct ScriptStep {
  int64_t Frames = 0;
  std::vector<int> Keys;     // virtual key codes held (beside a joystick too)
  bool Joystick = false;     // a joystick answers with the values below
  JoystickReading Joy;
};

class InputScript {
 public:
  // Parses script text; on a bad line returns false with an error naming it.
  bool Parse(const std::string& text, std::string& error);
  // Reads the file (or named pipe) at `path` as it comes. `stopped`, when
  // given, is asked while a pipe keeps the reader waiting: true gives up
  // the load (false, with error saying so).
  bool Load(const std::filesystem::path& path, std::string& error, const std::function<bool()>& stopped = {});

  // The step in force on frame `frame` (0 for the first frame), or nothing
  // after the end of the script. Quickest frame after frame.
  std::optional<ScriptStep> StepAt(int64_t frame) const;

  // The comment lines before the first step, each without its "#" and
  // the space after it: where a recording keeps what it was made with.
  const std::vector<std::string>& LeadingComments() const { return leading_; }

  // The comment lines between the steps that tell a replay of something
  // that changed there (those starting with one of kNotedComments), each
  // with the frame it stands before (0 for the first frame).
  struct Note {
    int64_t Frame = 0;
    std::string Text;
  };
  const std::vector<Note>& Notes() const { return notes_; }

  // Frames the whole script lasts.
  int64_t TotalFrames() const { return total_; }

  // What the keyboard and joystick answer on frame `frame`, like the
  // platform's KeyState and QueryJoystick. A step with a joystick holds
  // only the keys its line names; after the script nothing is held and no
  // joystick answers.
  int16_t KeyStateAt(int64_t frame, int virtualKey) const;
  JoystickReading JoystickAt(int64_t frame, int id) const;

  // What a joystick query answers when no joystick is there.
  static constexpr uint32_t NoJoystick = 167;

 private:
  friend class ScriptLineReader;
  struct Source;

  // What one line holds.
  struct Run {
    uint32_t Bits = 0;     // the button mask, or bit i for kScriptKeys[i] held
    uint16_t X = 0, Y = 0;
    uint16_t JoyKeys = 0;  // beside a joystick: bit i for kScriptKeys[i] held
    bool Joystick = false;
  };
  static_assert(std::size(kScriptKeys) <= 16, "JoyKeys holds a bit for each key");

  // Where the script is being read as the game goes: the line in force
  // and the frames it covers, and the bytes read ahead.
  struct Cursor {
    uint64_t Next = 0;       // where the next line starts
    int64_t Start = 0, End = 0;
    Run Line;
    std::string Buffer;      // bytes read ahead, from BufferAt on
    uint64_t BufferAt = 0;
    bool Broken = false;     // the file changed or failed under the game
  };

  void Clear();
  // One line's words, its comment taken off: `frames` 0 for an empty line.
  static bool ParseLine(std::string_view line, int64_t& frames, Run& run, std::string& why);
  const Run* RunAt(int64_t frame) const;
  bool NextLine(std::string& line) const;
  void Break(const std::string& why) const;
  static uint32_t KeysOf(const Run& run);

  std::shared_ptr<const Source> source_;
  std::vector<std::string> leading_;
  std::vector<Note> notes_;
  int64_t total_ = 0;
  mutable Cursor cursor_;
};

}  // namespace pomute

// The run's input kept in memory, as the very script text `--record`
// writes to its file: what the game read from the keys and the pad on
// every frame since the run began. A game that enters a score table takes
// the tape as it stands at its end as its recording, so that every entry
// can be replayed, with or without --record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/input_recorder.h"
#include "platform/input_script.h"
#include "platform/platform_filter.h"

namespace pomute {

class InputTape final : public PlatformFilter {
 public:
  // `maxBytes`: past it the tape stops growing (Full), so that what it
  // holds is never more than a script may hold.
  InputTape(Platform& inner, uint32_t seed, const std::vector<std::string>& head,
            size_t maxBytes = MaxInputScriptBytes);

  bool BeginFrame() override;
  int16_t KeyState(int virtualKey) override;
  JoystickReading QueryJoystick(int id) override;
  void Present(const Screen& screen) override;

  // The script of every frame so far, closed by the comment that counts
  // them: `--headless --seed Seed() --input` of it replays the run up to
  // the end of the last frame.
  std::string Text() const;
  int64_t Frames() const { return frames_; }
  uint32_t Seed() const { return seed_; }
  // Between two frames: a comment line after the frames so far, as a
  // recording notes a board set chosen there.
  void Note(const std::string& comment);
  // The limit was reached: the tape no longer holds the whole run.
  bool Full() const { return full_; }
  // Between two frames, when the run starts its game afresh (the day's
  // game): the tape holds nothing but a new head, for `seed`, from here.
  void Restart(uint32_t seed, const std::vector<std::string>& head);
  // How often the tape was started afresh.
  int Restarts() const { return restarts_; }

 private:
  void AddLine(int64_t count, const RecordedFrame& frame);

  uint32_t seed_;
  size_t maxBytes_;
  std::string lines_;  // the head and the lines of the runs of frames ended so far
  bool full_ = false;
  RecordedFrame run_;      // the run of equal frames going on...
  int64_t runFrames_ = 0;  // ...and its frames
  RecordedFrame current_;
  int64_t frames_ = 0;
  int restarts_ = 0;
};

}  // namespace pomute

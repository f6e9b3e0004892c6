/*
 * Gathers the keys of a game frame by frame and writes them out as a replayable input script. Add
 * packs equal neighbouring frames into runs, Text turns the runs into script lines below a
 * commented head, and Save puts that text in a file.
 */
#include "autoplay/recorder.h"

#include "platform/input_recorder.h"
#include "shell/atomic_file.h"
#include "shell/stages_reached.h"

namespace pomute::autoplay {

void Recorder::Add(Keys keys) {
  ++frames_;
  // Three frames of KeyRight and then one with no keys are kept as two runs, {3, KeyRight} and {1,
  // NoKeys}.
  if (!runs_.empty() && runs_.back().Held == keys) {
    ++runs_.back().Frames;
  } else {
    runs_.push_back({1, keys});
  }
}

std::string Recorder::Text(uint32_t seed, const std::vector<std::string>& about) const {
  std::string text;
  for (const auto& line : about) text += "# " + line + "\n";
  text += "# seed " + std::to_string(seed) + ", " + std::to_string(frames_) +
          " frames from the title; replay with\n#   pomute --headless --seed " +
          std::to_string(seed) + " --input FILE\n";
  // The bot's games start with no stage reached, wherever they are replayed.
  text += "# " + StagesReachedHeadLine(StagesReached{}) + "\n";
  for (const auto& run : runs_) {
    RecordedFrame frame;
    frame.HeldKeys = run.Held;
    text += ScriptLine(run.Frames, frame);
  }
  return text;
}

bool Recorder::Save(const std::filesystem::path& path, uint32_t seed,
                    const std::vector<std::string>& about, std::string& error) const {
  return ReplaceFileAtomically(path, Text(seed, about), error);
}

}  // namespace pomute::autoplay

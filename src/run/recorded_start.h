// What a recording's head tells of the run that made it, so that a replay
// starts where that run did: the stages its stage games continued from, the
// stages its title offered to start from, and the speed it was played at.
// Every replay of a recording (the command line's, the tables' entries, the
// score board's) reads the head here, so none can miss a line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "run/run.h"
#include "shell/stages_reached.h"

namespace pomute {

struct RecordedStart {
  std::optional<StagesReached> Reached;  // "stages reached:"
  std::optional<StagesReached> Highest;  // "highest stages:"
  std::optional<int16_t> Speed;          // "speed:"
};

RecordedStart RecordedStartInHead(const std::vector<std::string>& head);

// A replay's setup as its recording's head says; what the head leaves out
// is a first run's: no stage to continue, stage 1 only on the title, the
// rules' speed.
void StartAsRecorded(RunSetup& setup, const std::vector<std::string>& head);

}  // namespace pomute

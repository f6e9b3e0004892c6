/*
 * Reads a replay's starting stages and speed from its recording's head lines.
 */
#include "run/recorded_start.h"

#include "shell/game_speed.h"

namespace pomute {

RecordedStart RecordedStartInHead(const std::vector<std::string>& head) {
  return RecordedStart{StagesReachedInHead(head), HighestStagesInHead(head), SpeedInHead(head)};
}

void StartAsRecorded(RunSetup& setup, const std::vector<std::string>& head) {
  const RecordedStart start = RecordedStartInHead(head);
  // Missing lines overwrite too, so nothing already in these setup fields reaches the replay.
  setup.Reached = start.Reached.value_or(StagesReached{});
  setup.Highest = start.Highest.value_or(StagesReached{});
  setup.Speed = start.Speed.value_or(RulesSpeed);
}

}  // namespace pomute

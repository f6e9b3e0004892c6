// Following one game frame by frame to tell each game of it that ends, as
// its table entry keeps it: the mode, how it ended, the score (or the
// side-scroller's time to the goal, or its distance) and the stage.
#pragma once

#include <cstdint>
#include <optional>

#include "shell/game.h"
#include "tables/score_table.h"

namespace pomute {

struct FinishedGame {
  int16_t Mode = 0;
  Ending End = Ending::Over;
  int64_t Score = 0;
  int16_t Stage = 0;      // stage modes: the stage it ended at, from 1 (0 when cleared)
  int64_t EndFrame = 0;   // the game's frame count after the frame it ended in
  int Speed = 100;        // the game speed it was played at, in per cent
  // Which game of the run it was, from 1: every frame in which a game
  // ended counts, of a mode with a table or not, as the online board counts
  // the games of a run's recording.
  int64_t Number = 0;
  int64_t Told = 0;       // the score the game's end told, which the online board ranks

  bool operator==(const FinishedGame&) const = default;
};

class GameWatch {
 public:
  // After every frame of the game, in order: the game of a mode with a
  // table that ended in that frame, if any.
  std::optional<FinishedGame> AfterFrame(const Game& game);

 private:
  int16_t modeBefore_ = ModeTitle;
  int16_t stage_ = 0;
  int64_t scrollerStart_ = 0;
  std::optional<int64_t> goalFrames_;
  int64_t ended_ = 0;
};

}  // namespace pomute

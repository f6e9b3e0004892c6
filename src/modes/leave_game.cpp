#include "modes/leave_game.h"

#include "modes/block_count_mode.h"
#include "modes/event_report.h"
#include "modes/stage_mode.h"

namespace pomute {

void LeaveGame(Game& game) {
  GameState& s = game.State;
  switch (s.GameMode) {
    case ModeTitle:
      return;
    case ModeBlockCount: {
      // Whatever banner stands goes with the game, so that none of them
      // runs on into the next one.
      RunBlockCountModeState& m = s.RunBlockCountMode;
      m.IntroOn = m.IntroTicks = 0;
      m.OverOn = 0;
      EndBlockCountGame(game, GameEnd::Quit);
      return;
    }
    case ModeBaseball: {
      // As the result banner ends it: the runs of team 0 reported.
      RunBaseballModeState& m = s.RunBaseballMode;
      ReportGameEnd(game, GameEnd::Quit, s.Teams[0].Runs);
      m.Ready = 0;
      m.IntroOn = m.IntroTicks = 0;
      m.HalfOn = m.HalfTicks = 0;
      m.ResultOn = m.ResultTicks = 0;
      break;
    }
    case ModeScroller: {
      // As the goal or a hit ends it: the distance walked reported.
      ScrollerFrameState& f = s.RunScrollerMode;
      ReportGameEnd(game, GameEnd::Quit, s.ScrollX);
      f.Ready = 0;
      f.Goal = f.GoalTicks = 0;
      break;
    }
    default: {
      if (!IsStageMode(s.GameMode)) break;  // a mode without a driver: only the title
      RunStageModeState& m = s.RunStageMode;
      m.IntroOn = m.IntroTicks = 0;
      m.ClearOn = m.ClearTicks = 0;
      m.OverOn = m.OverTicks = 0;
      EndStageGame(game, GameEnd::Quit);
      return;
    }
  }
  s.GameMode = ModeTitle;
  s.TitleReady = 0;
}

}  // namespace pomute

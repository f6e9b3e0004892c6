#include "modes/leave_game.h"

#include "modes/event_report.h"
#include "shell/best_score.h"

namespace pomute {

namespace {

// What the title's next visit and the mode's next game start from; the
// banners go too, so that none of them runs on into the next game.
void ResetMode(GameState& s) {
  switch (s.GameMode) {
    case ModeBlockCount: {
      RunBlockCountModeState& m = s.RunBlockCountMode;
      m.Ready = 0;
      m.IntroOn = m.IntroTicks = 0;
      m.OverOn = m.OverTicks = 0;
      break;
    }
    case ModeBaseball: {
      RunBaseballModeState& m = s.RunBaseballMode;
      m.Ready = 0;
      m.IntroOn = m.IntroTicks = 0;
      m.HalfOn = m.HalfTicks = 0;
      m.ResultOn = m.ResultTicks = 0;
      break;
    }
    case ModeScroller: {
      ScrollerFrameState& f = s.RunScrollerMode;
      f.Ready = 0;
      f.Goal = f.GoalTicks = 0;
      break;
    }
    default: {
      RunStageModeState& m = s.RunStageMode;
      m.RoundReady = 0;
      m.IntroOn = m.IntroTicks = 0;
      m.ClearOn = m.ClearTicks = 0;
      m.OverOn = m.OverTicks = 0;
      s.Player.Lives = 2;
      s.StageNo = 0;
      break;
    }
  }
}

}  // namespace

void LeaveGame(Game& game) {
  GameState& s = game.State;
  if (s.GameMode == ModeTitle) return;
  // The score as the mode's own end reports it.
  int32_t score = s.Player.Score;
  if (s.GameMode == ModeBaseball) score = s.Teams[0].Runs;
  if (s.GameMode == ModeScroller) score = s.ScrollX;
  ReportGameEnd(game, GameEnd::Quit, score);
  SaveBestScore(game);
  ResetMode(s);
  s.GameMode = ModeTitle;
  s.TitleReady = 0;
}

}  // namespace pomute

#include "modes/leave_game.h"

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
  const int16_t mode = s.GameMode;
  const auto slot = BestScoreFor(mode);
  const int32_t best = slot ? s.*(slot->Best) : 0;
  SaveBestScore(game);
  ResetMode(s);
  s.GameMode = ModeTitle;
  s.TitleReady = 0;
  game.Events.Report(GameEvent::GameEnded, static_cast<int32_t>(GameEnd::Quit), s.Player.Score, mode, best);
}

}  // namespace pomute

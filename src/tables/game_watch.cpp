#include "tables/game_watch.h"

#include "modes/stage_mode.h"

namespace pomute {

std::optional<FinishedGame> GameWatch::AfterFrame(const Game& game) {
  const GameState& s = game.State;
  std::optional<FinishedGame> finished;
  if (game.Events.Has(GameEvent::GameEnded)) ++ended_;
  for (const FrameEvent& e : game.Events.List()) {
    if (e.Kind == GameEvent::GoalReached) goalFrames_ = game.FrameCount - scrollerStart_;
    if (e.Kind != GameEvent::GameEnded) continue;
    FinishedGame f;
    f.Mode = static_cast<int16_t>(e.Extra);
    f.Score = e.Value;
    f.Told = e.Value;
    f.Number = ended_;
    f.EndFrame = game.FrameCount;
    f.Speed = game.Speed;
    // The side-scroller's hit is told once the title is back.
    const GameEnd end = static_cast<GameEnd>(e.Detail);
    if (end == GameEnd::ScrollerGoal || end == GameEnd::ScrollerOut) f.Mode = ModeScroller;
    switch (end) {
      case GameEnd::AllCleared: f.End = Ending::Cleared; break;
      case GameEnd::Quit: f.End = Ending::Quit; break;
      case GameEnd::ScrollerGoal: f.End = Ending::Goal; break;
      case GameEnd::ScrollerOut: f.End = Ending::Out; break;
      default: f.End = Ending::Over; break;
    }
    if (IsStageMode(f.Mode) && f.End != Ending::Cleared) f.Stage = static_cast<int16_t>(stage_ + 1);
    // The side-scroller's walk to the goal counts by its time, even when
    // the player leaves from the finish rather than pressing on.
    if (f.Mode == ModeScroller && goalFrames_) {
      f.End = Ending::Goal;
      f.Score = *goalFrames_;
    }
    if (TableModeOf(f.Mode)) finished = f;
  }
  if (s.GameMode != modeBefore_) {
    if (s.GameMode == ModeScroller) scrollerStart_ = game.FrameCount;
    goalFrames_.reset();
  }
  if (IsStageMode(s.GameMode)) stage_ = s.StageNo;
  modeBefore_ = s.GameMode;
  return finished;
}

}  // namespace pomute

#include "shell/title.h"

#include <algorithm>

#include "gfx/draw.h"
#include "modes/stage_mode.h"
#include "shell/best_score.h"
#include "shell/game_speed.h"
#include "shell/input.h"

namespace pomute {

int16_t TitleRowMode(int16_t row) {
  switch (row) {
    case -2: return ModeScroller;
    case -1: return ModeExtra;
    case 0: return ModeStages;
    case 1: return ModeBlockCount;
    case 3: return ModeHidden;
    case 4: return ModeBaseball;
    case 5: return ModeHybrid;
    default: return -1;
  }
}

namespace {

// Moves the cursor one row while up or down is held: on the first frame of
// the hold and on every tenth frame after it.
void StepHeld(TitleState& t, int16_t delta) {
  ++t.HoldTicks;
  if (t.HoldTicks == 1 || (t.HoldTicks - 1) % 10 == 0) t.Cursor = static_cast<int16_t>(t.Cursor + delta);
}

void Choose(Game& game) {
  GameState& s = game.State;
  const int16_t mode = TitleRowMode(s.Title.Cursor);
  if (mode < 0) return;
  if (const auto slot = BestScoreFor(mode)) {
    if (game.IsDemo) {
      game.ChosenBest = BestScoreRead{};  // a demo plays as if nothing had been scored
    } else {
      // The best of the game's speed: the rules' own, or the assist's.
      game.ChosenBest = ReadBestScoreFile(game.SaveDir / BestScoreFileOf(mode, game.Speed).value_or(slot->RelativePath));
    }
    game.ChosenBest.Mode = mode;
    s.*(slot->Best) = BestForRules(game.ChosenBest);
  }
  // A stage game starts without the runs and runners of an earlier game.
  if (IsStageMode(mode)) s.Teams[0] = TeamScore{};
  s.GameMode = mode;
}

// Starts the row's stage mode at `stage` (from 2), with a new game's
// score, lives and runs.
void StartAtStage(Game& game, int16_t stage) {
  Choose(game);
  game.State.StageNo = static_cast<int16_t>(stage - 1);
}

// Button 2 on a stage mode's row continues its latest game from the stage
// where it ended, with a new game's score, lives and runs.
void Continue(Game& game) {
  const int16_t stage = ContinueStage(game.Reached, TitleRowMode(game.State.Title.Cursor));
  if (stage < 2) return;
  StartAtStage(game, stage);
}

// Button 1 starts the row's mode at the stage chosen on it (the first
// unless left and right chose another).
void Start(Game& game) {
  const int16_t stage = ContinueStage(game.ChosenStage, TitleRowMode(game.State.Title.Cursor));
  if (stage >= 2) {
    StartAtStage(game, stage);
  } else {
    Choose(game);
  }
}

// Left and right on a stage mode's row choose the stage a game starts
// from, 1 up to the highest the mode ever reached, stepping as the cursor
// does while held. Nothing of the state changes.
void ChooseStage(Game& game) {
  const GameState& s = game.State;
  const int16_t mode = TitleRowMode(s.Title.Cursor);
  const int16_t highest = ContinueStage(game.Highest, mode);
  const int16_t step = s.Pad.Direction == DirLeft ? -1 : s.Pad.Direction == DirRight ? 1 : 0;
  if (highest < 2 || step == 0) {
    game.StageHoldTicks = 0;
    return;
  }
  if (game.StageHoldTicks < INT16_MAX) ++game.StageHoldTicks;
  if (game.StageHoldTicks != 1 && (game.StageHoldTicks - 1) % 10 != 0) return;
  const int16_t chosen = std::max<int16_t>(1, ContinueStage(game.ChosenStage, mode));
  const auto next = static_cast<int16_t>(std::clamp<int>(chosen + step, 1, highest));
  SetStageOf(game.ChosenStage, mode, next >= 2 ? next : int16_t{0});
}

}  // namespace

void RunTitle(Game& game) {
  GameState& s = game.State;
  TitleState& t = s.Title;

  if (s.TitleReady == 0) {
    s.TitleReady = 1;
    t.HoldTicks = 0;
    t.Released = 0;
    game.Picture.PanelVisible = false;
    s.Player.Score = 0;
  }

  SamplePad(s, game.Machine);
  if (s.Pad.Button == 0) t.Released = 1;

  const int16_t cursorBefore = t.Cursor;
  if (s.Pad.Direction == DirUp && t.Cursor > TitleTopRow) {
    StepHeld(t, -1);
  } else if (s.Pad.Direction == DirDown && t.Cursor < TitleBottomRow) {
    StepHeld(t, +1);
  } else {
    t.HoldTicks = 0;
  }

  if (t.Cursor != cursorBefore) game.Events.Report(GameEvent::TitleCursor, t.Cursor);
  ChooseStage(game);
  if (s.Pad.Button == 1 && t.Released == 1) {
    Start(game);
    if (s.GameMode != ModeTitle) game.Events.Report(GameEvent::TitleChoice, s.GameMode);
  } else if (s.Pad.Button == 2 && t.Released == 1) {
    Continue(game);
    if (s.GameMode != ModeTitle) game.Events.Report(GameEvent::TitleContinue, s.GameMode);
  }

  if (!game.Picture.Shown) return;
  Surface& back = game.Picture.BackBuffer;
  const Surface& title = game.Sheets.Pictitlebmp;
  if (title.Width() >= Screen::Width && title.Height() >= Screen::Height) {
    game.Picture.Title.Draw(back, title, Screen::Width, Screen::Height);
  } else {
    Blit(back, 0, 0, Screen::Width, Screen::Height, title, 0, 0, RasterOp::Copy);
  }
  DrawMasked(back, 70, TitleCursorY(t.Cursor), 48, 48, game.Sheets.Piccharbmp[0],
             game.Sheets.Piccharbmp[1], 32, 32, 32, 32);
}

}  // namespace pomute

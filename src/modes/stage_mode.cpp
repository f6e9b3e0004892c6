#include "modes/stage_mode.h"

#include "engine/ball.h"
#include "engine/batter.h"
#include "engine/block_kinds.h"
#include "engine/stage_file.h"
#include "gfx/draw.h"
#include "gfx/panels.h"
#include "modes/block_play.h"
#include "modes/event_report.h"
#include "modes/play_frame.h"
#include "shell/arith.h"
#include "shell/best_score.h"
#include "shell/input.h"
#include "shell/stages_reached.h"

namespace pomute {

void EndStageGame(Game& game, GameEnd end) {
  GameState& s = game.State;
  ReportGameEnd(game, end, s.Player.Score);
  SaveBestScore(game);
  NoteStageReached(game, s.GameMode, s.StageNo, end == GameEnd::AllCleared);
  s.RunStageMode.RoundReady = 0;
  s.GameMode = ModeTitle;
  s.TitleReady = 0;
  s.Player.Lives = 2;
  s.StageNo = 0;
}

namespace {

void SetUpRound(Game& game) {
  GameState& s = game.State;
  RunStageModeState& m = s.RunStageMode;
  const StageSet set = StageSetFor(s, s.GameMode);
  // The game ends before StageNo can pass the mode's last board; a state
  // that says otherwise starts again from the first.
  if (s.StageNo < 0 || s.StageNo >= set.Played) s.StageNo = 0;
  CopyStage(s, set.Boards, s.StageNo);
  if (s.GameMode == ModeHybrid) {
    s.Teams[0].Runs = 0;
    s.Teams[0].Bases[1] = s.Teams[0].Bases[2] = s.Teams[0].Bases[3] = 0;
  }
  ResetRound(game);
  DrawStagePanel(game);
  ComputeBlockEdges(s);
  m.IntroTicks = 0;
  m.IntroOn = 1;
  m.RoundReady = 1;
  m.Crushed = 0;
  // A round restarted after a ball lost under the stage-clear banner must
  // not go on showing it, nor skip it the next time the stage is cleared.
  m.ClearOn = 0;
  m.ClearTicks = 0;
  // Nor the game-over banner of a last ball lost under a stage clear: the
  // next round starts with no banner running, and its loss shows it whole.
  m.OverOn = 0;
  m.OverTicks = 0;
}

bool GameEndsAt(const GameState& s) {
  return s.StageNo >= StageSetFor(s, s.GameMode).Played;
}

// Play of one frame, after the start banner. Returns once the game has
// ended, so that nothing more of the frame changes the finished game.
void Play(Game& game) {
  GameState& s = game.State;
  RunStageModeState& m = s.RunStageMode;
  BatterRecord& p = s.Player;

  const int16_t swingBefore = p.SwingKind;
  SteerBatter(s, s.Pad);
  RecordTrail(s);
  AdvanceSwing(p);
  p.InReach = BallInBatZone(s, p);
  if (p.InReach == 1 && (p.Bunting == 1 || p.SwingKind >= 1)) {
    StrikeAndReport(game, p);
    s.BallLive = 1;
  }
  ReportSwing(game, swingBefore);
  AdvanceHitCooldown(p);
  if (s.BallLive == 1) {
    MoveBall(s);
    m.Crushed = RaiseBatter(s, p);
  }
  m.BallLost = BounceAndReport(game);
  HitBlock(game, p);

  if (m.BallLost == 1 || m.Crushed == 1) {
    // Reported once: under the game-over banner, and on the frame that
    // ends the game after it, the lost ball is the same one.
    if (p.Lives >= 1 || (m.OverOn == 0 && m.OverTicks < 100))
      game.Events.Report(m.Crushed == 1 ? GameEvent::BatterCrushed : GameEvent::BallLost);
    if (p.Lives >= 1) {
      LoseLife(s);
      m.RoundReady = 0;
    } else if (m.OverTicks >= 100) {
      m.OverTicks = 0;
      EndStageGame(game, GameEnd::GameOver);
      return;
    } else {
      m.OverOn = 1;
    }
  }

  m.Cleared = StageCleared(s);
  if (m.Cleared == 1) {
    if (m.ClearTicks >= 50) {
      AdvanceStage(game);
      DrawStagePanel(game);
      m.RoundReady = 0;
      m.ClearTicks = 0;
      if (GameEndsAt(s)) EndStageGame(game, GameEnd::AllCleared);
    } else {
      m.ClearOn = 1;
    }
  }
}

void DrawBanners(Game& game) {
  RunStageModeState& m = game.State.RunStageMode;
  ShowBanner(game, m.IntroOn, m.IntroTicks, StartBanner, BannerWidth, 50);
  ShowBanner(game, m.ClearOn, m.ClearTicks, ClearBanner, BannerWidth, 50);
  ShowBanner(game, m.OverOn, m.OverTicks, OverBanner, BannerWidth, 100);
}

void Draw(Game& game) {
  GameState& s = game.State;
  RunStageModeState& m = s.RunStageMode;
  Surface& back = game.Picture.BackBuffer;
  const SpriteSheets& sheets = game.Sheets;
  const BatterRecord& p = s.Player;

  DrawGroundAndBoard(game, StageGrid::Rows);
  DrawBall(game, m.BallFrame);
  // The extra and hybrid stages leave after-images of the batter's walk.
  if (s.GameMode == ModeExtra || s.GameMode == ModeHybrid) {
    for (const int16_t x : p.TrailX)
      Blit(back, x - 32, p.Y - 8, 32, 32, sheets.Piccharbmp[0], 0, 0, RasterOp::Or);
  }
  if (s.Player.Stunned == 1) {
    // The stunned batter flinches from side to side for 30 frames.
    ++m.FlinchTicks;
    DrawMasked(back, p.X - 28 + 8 * (m.FlinchTicks % 2), p.Y - 8, 32, 32, sheets.Piccharbmp[0],
               sheets.Piccharbmp[1], 0, 0, 32, 32);
    if (m.FlinchTicks >= 30) {
      s.Player.Stunned = 0;
      m.FlinchTicks = 0;
    }
  } else {
    DrawBatterBody(game);
  }
  DrawBat(game);
  DrawBanners(game);
}

}  // namespace

bool IsStageMode(int16_t mode) {
  return mode == ModeStages || mode == ModeHidden || mode == ModeExtra || mode == ModeHybrid;
}

StageSet StageSetFor(const GameState& s, int16_t mode) {
  switch (mode) {
    case ModeExtra: return {s.ExtraStages.data(), 9};
    case ModeHybrid: return {s.HybridStages.data(), 11};
    default: return {s.Stages.data(), 21};
  }
}

void LoseLife(GameState& s) {
  s.Player.Lives = static_cast<int16_t>(s.Player.Lives - 1);
  PutBatterAndBallBack(s);
}

void AdvanceStage(Game& game) {
  GameState& s = game.State;
  BatterRecord& p = s.Player;
  const int bonus = p.Y / 16;
  const int16_t livesBefore = p.Lives;
  p.Score += bonus;
  AdvanceStageState& a = s.AdvanceStage;
  a.LifePoints = SaturateToInt16(a.LifePoints + bonus);
  if (a.LifePoints >= 50) {
    p.Lives = SaturateToInt16(p.Lives + 1);
    a.LifePoints = static_cast<int16_t>(a.LifePoints - 50);
  }
  if (p.Lives > livesBefore) game.Events.Report(GameEvent::ExtraLife, p.Lives);
  s.StageNo = static_cast<int16_t>(s.StageNo + 1);
  // The mode's own next board, so that the frame drawn before the next
  // round's set-up already shows it; after the last board there is none
  // and the cleared board stays until the title.
  const StageSet set = StageSetFor(s, s.GameMode);
  if (s.StageNo < set.Played) CopyStage(s, set.Boards, s.StageNo);
  s.BallLive = 0;
  PutBatterAndBallBack(s);
  ComputeBlockEdges(s);
}

void RunStageMode(Game& game) {
  GameState& s = game.State;
  RunStageModeState& m = s.RunStageMode;
  // A new round raises its start banner afresh, whatever the last one left.
  const int16_t introBefore = m.RoundReady == 0 ? 0 : m.IntroOn;
  const int16_t clearBefore = m.ClearOn;
  const int16_t overBefore = m.OverOn;
  if (m.RoundReady == 0) SetUpRound(game);

  if (s.Player.Stunned != 0) {
    s.Pad = PadState{0, DirNone};
  } else {
    SamplePad(s, game.Machine);
  }
  if (m.IntroOn == 0) Play(game);
  Draw(game);
  ReportRaised(game, introBefore, m.IntroOn, GameEvent::StartBanner, s.StageNo);
  ReportRaised(game, clearBefore, m.ClearOn, GameEvent::StageClearBanner, s.StageNo);
  ReportRaised(game, overBefore, m.OverOn, GameEvent::GameOverBanner);
}

}  // namespace pomute

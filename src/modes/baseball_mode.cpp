#include "modes/baseball_mode.h"

#include "engine/ball.h"
#include "engine/batter.h"
#include "gfx/panels.h"
#include "modes/base_running.h"
#include "modes/baseball_board.h"
#include "modes/block_play.h"
#include "modes/event_report.h"
#include "modes/play_frame.h"
#include "shell/arith.h"
#include "shell/input.h"

namespace pomute {

namespace {

// Frames from the press that starts a half-inning until play runs.
constexpr int16_t PlayDelay = 20;

void StartGame(Game& game) {
  GameState& s = game.State;
  RunBaseballModeState& m = s.RunBaseballMode;
  m.IntroTicks = 0;
  m.IntroOn = 1;
  m.Ready = 1;
  s.HalfDealt = 0;
  s.Inning = 0;
  m.Half = 0;
  s.Teams[0].Runs = 0;
  s.Teams[1].Runs = 0;
  m.Result = 0;
  m.InPlay = 0;
  m.Delay = 0;
  s.Grid.Kind.fill(0);
  // The panel still shows the game before this one until the first
  // half-inning: show what that half-inning starts with from the start.
  DrawBaseballStartPanel(game);
}

// A fresh board, batter and ball; once the start banner is over also the
// next half-inning: top of the first, then bottom, then top of the next.
void SetUpHalfInning(Game& game) {
  GameState& s = game.State;
  RunBaseballModeState& m = s.RunBaseballMode;
  ResetRound(game);
  DealHalfInningBoard(s);
  if (m.IntroTicks < 50) return;
  m.HalfOn = 1;
  m.HalfTicks = 0;
  if (s.Inning == 0) {
    m.Half = 0;
    s.Inning = 1;
  } else if (m.Half == 0) {
    m.Half = 1;
  } else {
    m.Half = 0;
    // Extra innings go on as long as the game is tied; the count stops at
    // the top of its 16-bit field rather than wrap.
    s.Inning = SaturateToInt16(s.Inning + 1);
  }
  DrawBaseballPanel(game, m.Half);
  s.HalfDealt = 1;
}

// Play of one frame; ends the half-inning when the ball is lost or the
// batter has risen too far, and decides the game after a bottom half.
void Play(Game& game) {
  GameState& s = game.State;
  RunBaseballModeState& m = s.RunBaseballMode;
  BatterRecord& p = s.Player;

  const int16_t swingBefore = p.SwingKind;
  if (BatterMeetsBall(s)) {
    StrikeAndReport(game, p);
    s.BallLive = 1;
  }
  ReportSwing(game, swingBefore);
  AdvanceHitCooldown(p);
  int16_t risen = 0;
  if (s.BallLive == 1) {
    MoveBall(s);
    risen = RaiseBatter(s, p);
  }
  const int16_t lost = BounceAndReport(game);
  HitBaseballBlock(game, m.Half);

  if (risen == 1 || lost == 1) {
    game.Events.Report(risen == 1 ? GameEvent::BatterCrushed : GameEvent::BallLost);
    s.HalfDealt = 0;
    m.InPlay = 0;
    m.Delay = 0;
    m.Result = DecideWinner(s, m.Half, s.Inning);
    if (m.Result == 1 || m.Result == 2) m.ResultOn = 1;
  }
}

void DrawBanners(Game& game) {
  GameState& s = game.State;
  RunBaseballModeState& m = s.RunBaseballMode;
  ShowBanner(game, m.IntroOn, m.IntroTicks, StartBanner, BannerWidth, 50);
  if (ShowBannerUntilPress(game, m.HalfOn, m.HalfTicks, HalfInningBanner + 160 * m.Half,
                           NarrowBannerWidth, HalfBannerFrames)) {
    m.InPlay = 1;
    m.Delay = 1;
  }
  if (ShowBannerUntilPress(game, m.ResultOn, m.ResultTicks, ResultBanner + 160 * m.Result,
                           NarrowBannerWidth, ResultBannerFrames)) {
    ReportGameEnd(game, m.Result == 1 ? GameEnd::BaseballWon : GameEnd::BaseballLost,
                  s.Teams[0].Runs);
    m.ResultTicks = 0;
    s.GameMode = ModeTitle;
    s.TitleReady = 0;
    m.Ready = 0;
  }
}

}  // namespace

void RunBaseballMode(Game& game) {
  GameState& s = game.State;
  RunBaseballModeState& m = s.RunBaseballMode;

  SamplePad(s, game.Machine);
  const int16_t introBefore = m.Ready == 0 ? 0 : m.IntroOn;
  const int16_t halfBefore = m.HalfOn;
  const int16_t resultBefore = m.ResultOn;
  if (m.Ready == 0) StartGame(game);
  if (s.HalfDealt == 0 && m.Result == 0) SetUpHalfInning(game);
  if (m.Delay > 0 && m.Delay < PlayDelay) ++m.Delay;
  if (m.InPlay == 1 && m.Delay == PlayDelay && m.ResultOn == 0) Play(game);
  // Team 1 wins as soon as it leads in a bottom half from the fifth on.
  if (s.Inning >= 5 && m.Half == 1 && s.Teams[0].Runs < s.Teams[1].Runs) {
    m.Result = 2;
    m.ResultOn = 1;
    m.HalfOn = 0;
  }

  DrawPlayfield(game, BaseballRows, m.BallFrame);
  DrawBanners(game);
  ReportRaised(game, introBefore, m.IntroOn, GameEvent::StartBanner);
  ReportRaised(game, halfBefore, m.HalfOn, GameEvent::HalfInningBanner, m.Half, s.Inning);
  ReportRaised(game, resultBefore, m.ResultOn, GameEvent::ResultBanner, m.Result);
}

}  // namespace pomute

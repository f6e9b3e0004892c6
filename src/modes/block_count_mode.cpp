#include "modes/block_count_mode.h"

#include "engine/ball.h"
#include "engine/batter.h"
#include "engine/block_kinds.h"
#include "gfx/panels.h"
#include "modes/block_play.h"
#include "modes/event_report.h"
#include "modes/play_frame.h"
#include "shell/arith.h"
#include "shell/best_score.h"
#include "shell/input.h"

namespace pomute {

namespace {

constexpr int16_t BombKind = 15;

// The cells of a cluster whose lower left cell is (row, col).
struct ClusterCells {
  int Index[4];
};

ClusterCells CellsAt(int row, int col) {
  return {{StageGrid::Index(row, col), StageGrid::Index(row, col + 1),
           StageGrid::Index(row - 1, col), StageGrid::Index(row - 1, col + 1)}};
}

bool AllEmpty(const GameState& s, const ClusterCells& cells) {
  for (const int i : cells.Index)
    if (s.Grid.Kind[i] != 0) return false;
  return true;
}

}  // namespace

void EndBlockCountGame(Game& game, GameEnd end) {
  GameState& s = game.State;
  ReportGameEnd(game, end, s.Player.Score);
  SaveBestScore(game);
  s.RunBlockCountMode.OverTicks = 0;
  s.RunBlockCountMode.Ready = 0;
  s.GameMode = ModeTitle;
  s.TitleReady = 0;
}

namespace {

// Play of one frame, after the start banner.
void Play(Game& game) {
  GameState& s = game.State;
  RunBlockCountModeState& m = s.RunBlockCountMode;
  BatterRecord& p = s.Player;

  const int16_t swingBefore = p.SwingKind;
  if (BatterMeetsBall(s)) {
    if (s.BallLive == 0) {
      StrikeAndReport(game, p);
      s.BallLive = 1;
    } else if (m.Restruck == 0 && p.HitCooldown == 0) {
      // The one strike a cluster allows, whatever the contact does.
      StrikeAndReport(game, p);
      m.Restruck = 1;
    }
  }
  ReportSwing(game, swingBefore);
  AdvanceHitCooldown(p);
  if (s.BallLive == 1) MoveBall(s);
  m.BallLost = BounceAndReport(game);
  HitBlock(game, p);  // a hit counts one and asks for the next cluster

  if (m.BallLost == 1) {
    if (m.OverOn == 0) game.Events.Report(GameEvent::BallLost);
    if (m.OverTicks >= 100) {
      EndBlockCountGame(game, GameEnd::GameOver);
    } else {
      m.OverOn = 1;
    }
  }
}

}  // namespace

void ClearCountBoard(Game& game) {
  GameState& s = game.State;
  s.BombPlaced = 0;
  s.Grid.Kind.fill(0);
  game.Picture.PanelVisible = true;
}

void PlaceCluster(GameState& s) {
  int row = 1;
  int col = 0;
  for (int attempt = 0; attempt < ClusterAttempts; ++attempt) {
    row = FloorToInt(9 * s.Random.Next() + 1);
    col = FloorToInt(7 * s.Random.Next());
    if (AllEmpty(s, CellsAt(row, col))) break;
  }
  for (const int i : CellsAt(row, col).Index) {
    s.Grid.Kind[i] = BombKind;
    // A bomb's blast also starts the countdown of empty cells around it;
    // a new block on such a cell must not be emptied by it.
    s.Grid.Breaking[i] = 0;
  }
  s.RunBlockCountMode.Restruck = 0;
  s.BombPlaced = 1;
}

void RunBlockCountMode(Game& game) {
  GameState& s = game.State;
  RunBlockCountModeState& m = s.RunBlockCountMode;

  SamplePad(s, game.Machine);
  const int16_t introBefore = m.Ready == 0 ? 0 : m.IntroOn;
  const int16_t overBefore = m.OverOn;
  if (m.Ready == 0) {
    ResetRound(game);
    ClearCountBoard(game);
    DrawCountPanel(game);
    m.IntroTicks = 0;
    m.IntroOn = 1;
    m.Ready = 1;
  }
  if (s.BombPlaced == 0) {
    PlaceCluster(s);
    game.Events.Report(GameEvent::ClusterPlaced);
  }
  if (m.IntroTicks >= 50) Play(game);

  DrawPlayfield(game, StageGrid::Rows, m.BallFrame);
  ShowBanner(game, m.IntroOn, m.IntroTicks, StartBanner, BannerWidth, 50);
  ShowBanner(game, m.OverOn, m.OverTicks, OverBanner, BannerWidth, 100);
  ReportRaised(game, introBefore, m.IntroOn, GameEvent::StartBanner);
  ReportRaised(game, overBefore, m.OverOn, GameEvent::GameOverBanner);
}

}  // namespace pomute

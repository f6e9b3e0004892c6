#include "modes/play_frame.h"

#include "engine/batter.h"
#include "engine/block_kinds.h"
#include "gfx/draw.h"
#include "modes/block_play.h"

namespace pomute {

namespace {

// One more frame of a banner. A banner waiting for a press may stand for
// ever: its count stops at the top of the 16-bit range.
void CountAndDraw(Game& game, int16_t& ticks, int32_t sheetX, int32_t width) {
  if (ticks < INT16_MAX) ++ticks;
  DrawBanner(game.State.Shake, game.Picture.BackBuffer, game.Sheets, ticks, sheetX, width,
             BannerX, BannerY);
}

}  // namespace

void ShowBanner(Game& game, int16_t& on, int16_t& ticks, int32_t sheetX, int32_t width,
                int16_t frames) {
  if (on != 1) return;
  CountAndDraw(game, ticks, sheetX, width);
  if (ticks >= frames) on = 0;
}

bool ShowBannerUntilPress(Game& game, int16_t& on, int16_t& ticks, int32_t sheetX, int32_t width,
                          int16_t frames) {
  if (on != 1) return false;
  CountAndDraw(game, ticks, sheetX, width);
  if (ticks < frames || game.State.Pad.Button != 1) return false;
  on = 0;
  return true;
}

bool BatterMeetsBall(GameState& s) {
  BatterRecord& p = s.Player;
  SteerBatter(s, s.Pad);
  if (s.BallLive == 1) AdvanceSwing(p);
  p.InReach = BallInBatZone(s, p);
  return p.InReach == 1 && (p.Bunting == 1 || p.SwingKind >= 1);
}

void DrawPlayfield(Game& game, int rows, int16_t& ballFrame) {
  DrawGroundAndBoard(game, rows);
  DrawBall(game, ballFrame);
  DrawBatterBody(game);
  DrawBat(game);
}

}  // namespace pomute

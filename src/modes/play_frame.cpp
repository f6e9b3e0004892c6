#include "modes/play_frame.h"

#include "engine/block_kinds.h"
#include "gfx/draw.h"
#include "modes/block_play.h"

namespace pomute {

void ShowBanner(Game& game, int16_t& on, int16_t& ticks, int32_t sheetX, int32_t width,
                int16_t frames) {
  if (on != 1) return;
  CountBannerFrame(ticks);
  DrawBanner(game.State.Shake, game.Picture.BackBuffer, game.Sheets, ticks, sheetX, width,
             BannerX, BannerY);
  if (ticks >= frames) on = 0;
}

void DrawPlayfield(Game& game, int rows, int16_t& ballFrame) {
  Blit(game.Picture.BackBuffer, 0, 0, 512, 512, game.Sheets.Picbackbmp, 0, 0, RasterOp::Copy);
  DrawBoard(game, rows);
  DrawBall(game, ballFrame);
  DrawBatterBody(game);
  DrawBat(game);
}

}  // namespace pomute

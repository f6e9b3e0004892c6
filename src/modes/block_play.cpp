/*
 * Puts batter and ball at their start places and draws them from the sprite sheets. ResetRound
 * builds on PutBatterAndBallBack and also clears what a round leaves behind. The drawing functions
 * only read the game state, apart from the animation counter the caller passes in.
 */
#include "modes/block_play.h"

#include "engine/ball.h"
#include "engine/batter_box.h"
#include "gfx/draw.h"
#include "shell/arith.h"

namespace pomute {

void PutBatterAndBallBack(GameState& s) {
  s.Player.X = 256;
  s.Player.Y = 456;
  UpdateBatterBox(s.Player);
  s.Ball.X = 264;
  s.Ball.Y = 456;
  ComputeBallCells(s.Ball);
  s.StepReady = 0;
}

void ResetRound(Game& game) {
  GameState& s = game.State;
  PutBatterAndBallBack(s);
  BatterRecord& p = s.Player;
  p.TrailX.fill(256);
  p.SwingKind = 0;
  p.Bunting = 0;
  s.BallLive = 0;
  // No cell has index -1, so no block counts as hit yet.
  s.LastHitCol = -1;
  s.LastHitRow = -1;
  s.Grid.Breaking.fill(0);
  game.Picture.PanelVisible = true;
}

void DrawBall(Game& game, int16_t& ballFrame) {
  // Each of the four pictures lasts five frames: counter 12 gives picture 2, at sheet x 32.
  ballFrame = static_cast<int16_t>(ballFrame + 1 >= 20 ? 0 : ballFrame + 1);
  if (ballFrame < 0) ballFrame = 0;
  const GameState& s = game.State;
  DrawMasked(game.Picture.BackBuffer, RoundToInt(s.Ball.X), RoundToInt(s.Ball.Y), 16, 16,
             game.Sheets.Picballbmp[0], game.Sheets.Picballbmp[1], 16 * (ballFrame / 5), 0, 16,
             16);
}

void DrawBatterBody(Game& game) {
  const BatterRecord& p = game.State.Player;
  int region = 0;
  if (p.Bunting == 1) {
    region = 96;
  } else if (p.SwingKind >= 1) {
    region = 32;
  }
  DrawMasked(game.Picture.BackBuffer, p.X - 32, p.Y - 8, 32, 32, game.Sheets.Piccharbmp[0],
             game.Sheets.Piccharbmp[1], region, 0, 32, 32);
}

void DrawBat(Game& game) {
  const BatterRecord& p = game.State.Player;
  Surface& back = game.Picture.BackBuffer;
  const auto& sheet = game.Sheets.Piccharbmp[0];
  const auto& mask = game.Sheets.Piccharbmp[1];
  if (p.Bunting == 1) {
    DrawMasked(back, p.X, p.Y - 8, 32, 32, sheet, mask, 96, 32, 32, 32);
  } else if (p.SwingKind >= 1) {
    // An angle of 130 gives phase 2: the bat is drawn 16 pixels above p.Y from sheet x 64.
    const int phase = p.SwingAngle / 61;
    DrawMasked(back, p.X, p.Y - 8 * phase, 32, 32, sheet, mask, 32 * phase, 32, 32, 32);
  }
}

}  // namespace pomute

#include "engine/block_kinds.h"

#include <array>

#include "engine/batter_box.h"
#include "engine/block_hit.h"
#include "gfx/draw.h"
#include "gfx/playfield.h"
#include "gfx/panels.h"
#include "modes/base_running.h"
#include "shell/arith.h"

namespace pomute {

namespace {

// Breaking a cell that is already breaking starts its countdown afresh.
void Break(GameState& s, int r, int c) { s.Grid.Breaking[StageGrid::Index(r, c)] = BreakFrames; }

// A bomb breaks every neighbouring cell on the board, whatever it holds,
// without setting off the neighbours' own effects.
void Explode(GameState& s, int r, int c) {
  const int around[8][2] = {{0, 1}, {0, -1}, {1, 0}, {1, 1}, {1, -1}, {-1, 0}, {-1, 1}, {-1, -1}};
  for (const auto& d : around) {
    const int nr = r + d[0];
    const int nc = c + d[1];
    // Steel and locked blocks go too, whatever the runs. A neighbouring bomb breaks without
    // exploding, so there is no chain.
    if (nr >= 0 && nr < StageGrid::Rows && nc >= 0 && nc < StageGrid::Cols) Break(s, nr, nc);
  }
}

void ApplyKind(Game& game, BatterRecord& b, int r, int c) {
  GameState& s = game.State;
  const int16_t kind = s.Grid.Kind[StageGrid::Index(r, c)];
  switch (kind) {
    case 1:
    case 2:
      Break(s, r, c);
      break;
    case 4:
      Break(s, r, c);
      // Set after ResolveBlockHit has turned the ball; the speed lasts until another such block or
      // a strike by the batter changes it.
      s.Ball.Speed = 7;
      break;
    case 5:
      Break(s, r, c);
      s.Ball.Speed = 2;
      break;
    case 6:
      Break(s, r, c);
      // 480 puts the bottom of his 32-pixel box at 512, the playfield's lower edge: from Y 470 he
      // sinks 10, not 20.
      b.Y = static_cast<int16_t>(b.Y + 20 > 480 ? 480 : b.Y + 20);
      UpdateBatterBox(b);
      break;
    case 7:
      Break(s, r, c);
      b.Y = SaturateToInt16(b.Y - 20);
      UpdateBatterBox(b);
      break;
    case 8: case 9: case 10: case 11: case 12: case 13: case 14: {
      Break(s, r, c);
      const int16_t runsBefore = s.Teams[0].Runs;
      AdvanceRunners(s, 0, static_cast<int16_t>(kind - 7));
      // One play can bring in several runs, so the difference is reported: from 2 to 4 reports 2.
      if (s.Teams[0].Runs > runsBefore)
        game.Events.Report(GameEvent::RunScored, s.Teams[0].Runs - runsBefore, 0);
      DrawHybridPanel(game);
      break;
    }
    case 15:
      Break(s, r, c);
      Explode(s, r, c);
      break;
    case 16:
      Break(s, r, c);
      b.Stunned = 1;
      break;
    case 17:
      Break(s, r, c);
      b.X = static_cast<int16_t>(FloorToInt(443 * s.Random.Next() + 15));
      break;
    case 18: case 19: case 20: case 21:
      // Kind 19 needs 2 runs. They are compared, not spent, and with too few the lock stays whole
      // although the ball has bounced off it.
      if (s.Teams[0].Runs >= kind - 17) {
        Break(s, r, c);
        game.Events.Report(GameEvent::LockOpened, kind);
      }
      break;
    default:
      // Kind 3 and any kind beyond the sheet never break.
      break;
  }
}

}  // namespace

void HitBlock(Game& game, BatterRecord& b) {
  GameState& s = game.State;
  const auto hit = ResolveBlockHit(s);
  if (!hit) return;
  game.Events.Report(GameEvent::BlockStruck, s.Grid.Kind[StageGrid::Index(hit->Row, hit->Col)]);
  ApplyKind(game, b, hit->Row, hit->Col);
  // In this mode a struck block counts whether or not it broke.
  if (s.GameMode == ModeBlockCount) {
    s.BombPlaced = 0;
    // Stops at the largest value, since one more would overflow.
    if (b.Score < INT32_MAX) ++b.Score;
    game.Events.Report(GameEvent::BlockCounted, 0, b.Score);
    DrawCountPanel(game);
  }
}

// A target that is still breaking keeps its Kind, so the stage is not cleared until DrawBoard has
// emptied the cell. A board with none of these kinds counts as cleared at once.
int16_t StageCleared(const GameState& s) {
  for (const int16_t kind : s.Grid.Kind) {
    if (kind == 2 || (kind >= FirstLockedKind && kind <= LastKind)) return 0;
  }
  return 1;
}

namespace {

// The sheet column of a kind's pictures: kinds beyond the sheet look like
// the unbreakable block they behave as; -1 for cells that show nothing.
int PictureColumn(int16_t kind) {
  if (kind < 1) return -1;
  // Kind 3 is the unbreakable block, and columns start at 0.
  if (kind > LastKind) return 3 - 1;
  return kind - 1;
}

}  // namespace

namespace {

// The breaking blocks of rows 0..rows-1, drawn and counted down; the
// standing ones are copied too when `standing`. A picture nobody sees
// is not drawn at all: only the countdowns run.
void DrawAndAdvanceBoard(Game& game, int rows, bool standing) {
  const bool shown = game.Picture.Shown;
  standing = standing && shown;
  GameState& s = game.State;
  if (!standing) {
    // Most frames nothing is breaking: one quick look at the whole board.
    int breaking = 0;
    for (size_t i = 0; i < StageGrid::Cells; ++i) breaking |= static_cast<int>(s.Grid.Breaking[i] >= 1);
    if (breaking == 0) return;
  }
  Surface& back = game.Picture.BackBuffer;
  const SpriteSheets& sheets = game.Sheets;
  const bool uniform = s.GameMode == ModeHidden;
  if (rows > StageGrid::Rows) rows = StageGrid::Rows;
  int blasts = 0;  // bombs whose countdown ran out in this frame
  for (int k = 0; k < rows; ++k) {
    for (int j = 0; j < StageGrid::Cols; ++j) {
      const int i = StageGrid::Index(k, j);
      const int column = PictureColumn(s.Grid.Kind[i]);
      if (s.Grid.Breaking[i] >= 1) {
        // The breaking picture shows the kind, also on the uniform tiles.
        if (column >= 0 && shown) {
          DrawMasked(back, 64 * j, 16 * k, 64, 16, sheets.Picblockbmp[0], sheets.Picblockbmp[1],
                     64 * column, 16, 64, 16);
        }
        s.Grid.Breaking[i] = static_cast<int16_t>(s.Grid.Breaking[i] - 1);
        if (s.Grid.Breaking[i] == 0) {
          if (s.Grid.Kind[i] == 15) ++blasts;
          s.Grid.Kind[i] = 0;
        }
      } else if (column >= 0 && standing) {
        if (uniform) {
          Blit(back, 64 * j, 16 * k, 64, 16, sheets.Piccharbmp[0], 256, 32, RasterOp::Copy);
        } else {
          Blit(back, 64 * j, 16 * k, 64, 16, sheets.Picblockbmp[0], 64 * column, 0, RasterOp::Copy);
        }
      }
    }
  }
  if (blasts > 0) game.Events.Report(GameEvent::BombBlast, blasts);
}

}  // namespace

void DrawBoard(Game& game, int rows) { DrawAndAdvanceBoard(game, rows, true); }

void DrawGroundAndBoard(Game& game, int rows) {
  const SpriteSheets& sheets = game.Sheets;
  if (!game.Picture.Shown) {
    DrawAndAdvanceBoard(game, rows, false);
    return;
  }
  if (!PlayfieldCache::Usable(sheets)) {
    Blit(game.Picture.BackBuffer, 0, 0, 512, 512, sheets.Picbackbmp, 0, 0, RasterOp::Copy);
    DrawBoard(game, rows);
    return;
  }
  // What each cell shows under the sprites: its standing block, or the
  // background where it is empty, breaking or beyond the rows drawn.
  const GameState& s = game.State;
  const bool uniform = s.GameMode == ModeHidden;
  const int drawn = rows > StageGrid::Rows ? StageGrid::Rows : rows;
  std::array<int16_t, StageGrid::Cells> cells;
  for (int k = 0; k < StageGrid::Rows; ++k) {
    for (int j = 0; j < StageGrid::Cols; ++j) {
      const int i = StageGrid::Index(k, j);
      const int column = PictureColumn(s.Grid.Kind[i]);
      int16_t shows = PlayfieldCache::NoBlock;
      if (k < drawn && s.Grid.Breaking[i] < 1 && column >= 0)
        shows = uniform ? PlayfieldCache::UniformTile : static_cast<int16_t>(column);
      cells[static_cast<size_t>(i)] = shows;
    }
  }
  game.Picture.Field.Draw(game.Picture.BackBuffer, sheets, cells);
  DrawAndAdvanceBoard(game, rows, false);
}

}  // namespace pomute

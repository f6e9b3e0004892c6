#include "engine/block_hit.h"

#include "engine/ball.h"
#include "shell/arith.h"

namespace pomute {

namespace {

bool In(double angle, double lo, double hi) { return angle >= lo && angle <= hi; }

// A cell beyond the board counts as empty.
bool Occupied(const GameState& s, int r, int c) {
  if (r < 0 || r >= StageGrid::Rows || c < 0 || c >= StageGrid::Cols) return false;
  // A breaking block still counts here, since its Kind stays until the countdown ends.
  return s.Grid.Kind[StageGrid::Index(r, c)] >= 1;
}

// Headings run 0 right, 90 up. MirrorV flips up and down (30 becomes 330), MirrorH flips left and
// right (30 becomes 150), TurnBack reverses both.
enum Turn { MirrorV, MirrorH, TurnBack };

// The angle may leave the range 0 to 360 here, as 180 - 270 = -90 does; the caller normalizes it
// after the jitter.
void Apply(BallRecord& b, Turn t) {
  switch (t) {
    case MirrorV: b.Angle = 360 - b.Angle; break;
    case MirrorH: b.Angle = 180 - b.Angle; break;
    case TurnBack: b.Angle = b.Angle + 180; break;
  }
}

// The turn for a contact seen from the ball at keypad position `code`.
Turn Reflection(const GameState& s, int code, int r, int c) {
  const double a = s.Ball.Angle;
  switch (code) {
    case 1:
      if (In(a, 0, 90)) return MirrorV;
      // Moving up and left into a corner: a block below the struck one makes the two a wall, so
      // the ball turns sideways; otherwise it met the underside. Cases 3, 7 and 9 decide their
      // corners alike.
      if (In(a, 90, 180)) return Occupied(s, r + 1, c) ? MirrorH : MirrorV;
      return MirrorV;
    case 2: return In(a, 0, 180) ? MirrorV : MirrorH;
    case 3:
      if (In(a, 0, 90)) return Occupied(s, r + 1, c) ? MirrorH : MirrorV;
      return MirrorV;
    case 4: return (In(a, 0, 90) || In(a, 270, 360)) ? MirrorV : MirrorH;
    case 6: return In(a, 90, 270) ? MirrorV : MirrorH;
    case 7:
      if (In(a, 270, 360)) return MirrorV;
      if (In(a, 180, 270)) return Occupied(s, r - 1, c) ? MirrorH : MirrorV;
      return MirrorH;
    case 8: return In(a, 180, 360) ? MirrorV : MirrorH;
    case 9:
      if (In(a, 270, 360)) return Occupied(s, r - 1, c) ? MirrorH : MirrorV;
      if (In(a, 180, 270)) return MirrorV;
      return MirrorH;
    default: return TurnBack;  // 5: opposite probes cancel out
  }
}

// A ball sitting deep in the block is first moved out of it. Returns false
// when the marks make no deep contact.
bool DeepContact(GameState& s, bool north, bool south, bool west, bool east) {
  BallRecord& b = s.Ball;
  const auto rows = b.Cells[0];  // outline cells from before the move
  const auto cols = b.Cells[1];
  Turn turn;
  // North and south probes are 16 pixels apart, a full row, yet can share a cell at the board's
  // edge: Y 500 puts south in row 32, clamped to 31, where north is too.
  if (north && south && west && east) {
    // The ball is put back on the side it came from. A heading of 45 came from the lower left, so
    // outline column 3, row 0 gives X 176, Y 16.
    if (In(b.Angle, 0, 90)) {
      b.X = 64 * cols[5] - 16;
      b.Y = 16 * rows[5] + 16;
    } else if (In(b.Angle, 90, 180)) {
      b.X = 64 * cols[7] + 112;
      b.Y = 16 * rows[7] + 16;
    } else if (In(b.Angle, 180, 270)) {
      b.X = 64 * cols[0] + 64;
      b.Y = 16 * rows[0] - 16;
    } else {
      b.X = 64 * cols[2] - 64;
      b.Y = 16 * rows[2] - 16;
    }
    turn = TurnBack;
  } else if (north && west && east) {
    // The lower outline row is the one beneath the block: Y 130 has its top in row 8 and its
    // bottom in row 9, so Y becomes 144.
    b.Y = 16 * rows[7];  // just under the block
    turn = MirrorV;
  } else if (south && west && east) {
    b.Y = 16 * rows[0];  // just over the block
    turn = MirrorV;
  } else if (north && south && west) {
    b.X = 64 * cols[7];
    b.Y = 16 * rows[7];
    turn = TurnBack;
  } else if (north && south && east) {
    b.X = 64 * cols[5] + 48;
    b.Y = 16 * rows[5];
    turn = TurnBack;
  } else {
    return false;
  }
  ComputeBallCells(b);
  Apply(b, turn);
  return true;
}

bool ProbeIn(double row, double col, int r, int c) { return row == r && col == c; }

// The board cell whose row and column a probe holds, if it holds one.
std::optional<Cell> ProbeCell(double row, double col) {
  if (!(row >= 0 && row < StageGrid::Rows && col >= 0 && col < StageGrid::Cols)) return std::nullopt;
  const int r = static_cast<int>(row);
  const int c = static_cast<int>(col);
  if (r != row || c != col) return std::nullopt;
  return Cell{r, c};
}

}  // namespace

std::optional<Cell> ResolveBlockHit(GameState& s) {
  if (s.StepReady == 0) return std::nullopt;
  BallRecord& b = s.Ball;

  // The first standing block of the board, row by row from the top and
  // left to right, that one of the four probes lies in: of the probes'
  // cells, the one that comes first in that order.
  std::optional<Cell> hit;
  for (const auto& probe : {ProbeCell(b.NorthRow, b.NorthCol), ProbeCell(b.SouthRow, b.SouthCol),
                            ProbeCell(b.WestRow, b.WestCol), ProbeCell(b.EastRow, b.EastCol)}) {
    if (!probe) continue;
    const int i = StageGrid::Index(probe->Row, probe->Col);
    if (s.Grid.Kind[i] < 1 || s.Grid.Breaking[i] != 0) continue;
    if (!hit || probe->Row < hit->Row || (probe->Row == hit->Row && probe->Col < hit->Col)) hit = probe;
  }
  if (!hit) return std::nullopt;
  const int r = hit->Row;
  const int c = hit->Col;

  b.AngleBeforeHit = b.Angle;
  b.Rebounded = 1;

  const bool north = ProbeIn(b.NorthRow, b.NorthCol, r, c);
  const bool south = ProbeIn(b.SouthRow, b.SouthCol, r, c);
  const bool west = ProbeIn(b.WestRow, b.WestCol, r, c);
  const bool east = ProbeIn(b.EastRow, b.EastCol, r, c);
  const int code = 5 - 3 * north + 3 * south - west + east;

  if (!DeepContact(s, north, south, west, east)) Apply(b, Reflection(s, code, r, c));

  // A jitter of -1, 0 or +1 degree.
  b.Angle += FloorToInt(3 * s.Random.Next() - 1);
  NormalizeAngle(s);

  s.StepReady = 0;
  s.LastHitCol = static_cast<int16_t>(c);
  s.LastHitRow = static_cast<int16_t>(r);
  return hit;
}

}  // namespace pomute

#include "engine/batter.h"

#include "engine/ball.h"
#include "shell/arith.h"
#include "shell/input.h"

namespace pomute {

void SteerBatter(GameState& s, const PadState& pad) {
  BatterRecord& p = s.Player;
  const int16_t d = pad.Direction;
  if (d == DirUpLeft || d == DirLeft || d == DirDownLeft) {
    if (p.X - 5 > 15) {
      p.X = static_cast<int16_t>(p.X - 5);
      UpdateBatterBox(p);
      if (s.BallLive == 0) {
        s.Ball.X -= 5;
        ComputeBallCells(s.Ball);
      }
    }
  } else if (d == DirUpRight || d == DirRight || d == DirDownRight) {
    if (p.Right + 5 < 497) {
      p.X = static_cast<int16_t>(p.X + 5);
      UpdateBatterBox(p);
      if (s.BallLive == 0) {
        s.Ball.X += 5;
        ComputeBallCells(s.Ball);
      }
    }
  } else if (d == DirUp && pad.Button == 1 && s.BallLive == 1) {
    // The box follows at the next horizontal step or rise tick.
    p.Y = SaturateToInt16(p.Y - 1);
  }

  if (pad.Button == 1) {
    p.Bunting = 1;
  } else if (pad.Button == 2 && d == DirDown) {
    p.SwingKind = 2;
  } else if (pad.Button == 2) {
    p.SwingKind = 1;
  } else {
    p.Bunting = 0;
  }
}

void AdvanceSwing(BatterRecord& b) {
  if (b.SwingKind == 1) {
    b.SwingAngle = static_cast<int16_t>(b.SwingAngle + 6);
  } else if (b.SwingKind == 2) {
    b.SwingAngle = static_cast<int16_t>(b.SwingAngle + 12);
  } else {
    return;
  }
  if (b.SwingAngle >= 180) {
    b.SwingAngle = 0;
    b.SwingKind = 0;
  }
}

void AdvanceHitCooldown(BatterRecord& b) {
  if (b.HitCooldown > 0) {
    b.HitCooldown = static_cast<int16_t>(b.HitCooldown + 1);
    if (b.HitCooldown >= 30) b.HitCooldown = 0;
  }
}

int16_t BallInBatZone(const GameState& s, const BatterRecord& b) {
  const BallRecord& ball = s.Ball;
  if (b.X > ball.Right) return 0;
  if (b.Right < ball.X) return 0;
  if (b.Y > ball.Bottom) return 0;
  if (b.Bottom < ball.Y) return 0;
  return 1;
}

void StrikeBall(GameState& s, BatterRecord& b) {
  BallRecord& ball = s.Ball;
  if (s.BallLive == 0) {
    // Launch: 30, 60, 90, 120 or 150 degrees.
    ball.Angle = FloorToInt(5 * s.Random.Next() + 1) * 30;
    NormalizeAngle(s);
    s.BallLive = 1;
    b.HitCooldown = 1;
  } else if (b.Bunting == 1 && ball.Rebounded == 1) {
    // Bunt: the vertical direction is mirrored; the ball must rebound off a
    // wall or a block before it can be bunted again.
    if (b.HitCooldown == 0) {
      ball.Angle = 360 - ball.Angle;
      NormalizeAngle(s);
      s.StepReady = 0;
      b.HitCooldown = 1;
      ball.Rebounded = 0;
    }
  } else if (b.SwingKind >= 1) {
    // Swing: an early point of the swing sends the ball up and right, a
    // late one up and left.
    if (b.HitCooldown == 0) {
      int angle = b.SwingAngle;
      if (angle < 24) angle = 24;
      if (angle > 156) angle = 156;
      ball.Angle = angle;
      NormalizeAngle(s);
      s.StepReady = 0;
      b.HitCooldown = 1;
    }
  }
  ball.Speed = 2 + 2 * b.SwingKind;
}

void RecordTrail(GameState& s) {
  RecordTrailState& t = s.RecordTrail;
  if (t.Divider >= 2) {
    // A slot outside the ring (only from a hand-edited state) restarts it.
    if (t.Slot < 0 || t.Slot > 9) t.Slot = 0;
    s.Player.TrailX[static_cast<size_t>(t.Slot)] = s.Player.X;
    t.Slot = static_cast<int16_t>(t.Slot >= 9 ? 0 : t.Slot + 1);
    t.Divider = 0;
  } else {
    t.Divider = static_cast<int16_t>(t.Divider + 1);
  }
}

int16_t RaiseBatter(GameState& s, BatterRecord& b) {
  RaiseBatterState& r = s.RaiseBatter;
  if (r.RiseDivider >= 20) {
    b.Y = SaturateToInt16(b.Y - 1);
    UpdateBatterBox(b);
    r.RiseDivider = 0;
  } else {
    r.RiseDivider = static_cast<int16_t>(r.RiseDivider + 1);
  }

  switch (s.GameMode) {
    case ModeStages:
    case ModeHidden:
    case ModeExtra:
    case ModeHybrid: {
      // Most frames no block reaches down to him: one quick look at the
      // whole board first.
      int reached = 0;
      for (size_t i = 0; i < StageGrid::Cells; ++i)
        reached |= static_cast<int>(s.Grid.Kind[i] != 0) & static_cast<int>(s.Grid.Bottom[i] >= b.Bottom);
      if (reached == 0) return 0;
      for (int row = 0; row < StageGrid::Rows; ++row) {
        for (int col = 0; col < StageGrid::Cols; ++col) {
          const int i = StageGrid::Index(row, col);
          const int16_t kind = s.Grid.Kind[i];
          if (kind == 0 || s.Grid.Bottom[i] < b.Bottom) continue;
          // Unbreakable blocks make way for the rising batter; any other
          // block crushes him.
          if (kind != 3) return 1;
          s.Grid.Kind[i] = 0;
        }
      }
      return 0;
    }
    case ModeBaseball:
      return b.Y < 396 ? 1 : 0;
    default:
      return 0;
  }
}

}  // namespace pomute

/*
 * Turns the pad into the hero's position, with ScrollX as his only horizontal state and the jump
 * time deciding his height. SteerHero starts a swing or jump, StepHeroCounters then advances and
 * ends it, and PlaceHero derives the hero's and the bat's boxes, so it must run again once ScrollX
 * or the jump time has changed.
 */
#include "modes/scroller_hero.h"

#include <algorithm>

#include "modes/scroller_world.h"
#include "shell/arith.h"
#include "shell/input.h"

namespace pomute {

int16_t JumpHeight(int16_t t) {
  // The rise is a whole-number product; the fall is taken in double
  // precision in this order, which decides the ties (438.5 at t = 10).
  const int rise = 215 * t;
  const double fall = ((0.5 * 9.8) * t) * t;
  const double top = RoundHalfEven(HeroGround - (rise - fall) / 40);
  // The curve dips below the ground from t = 44 (480.66), so he already stands there while the
  // jump counts on to 50.
  if (top >= HeroGround) return HeroGround;
  return static_cast<int16_t>(top);
}

void PlaceHero(GameState& s, int16_t t) {
  s.HeroLeft = static_cast<int16_t>(s.ScrollX + HeroScreenX);
  s.HeroRight = static_cast<int16_t>(s.HeroLeft + 32);
  s.HeroTop = JumpHeight(t);
  s.HeroBottom = static_cast<int16_t>(s.HeroTop + 32);
  s.BatLeft = static_cast<int16_t>(s.HeroLeft + 32);
  s.BatRight = static_cast<int16_t>(s.BatLeft + 16);
  s.BatTop = static_cast<int16_t>(s.HeroTop + 4);
  s.BatBottom = static_cast<int16_t>(s.HeroBottom - 4);
}

void SteerHero(GameState& s, const PadState& pad, int16_t t) {
  const int16_t d = pad.Direction;
  if (d == DirUpRight || d == DirRight || d == DirDownRight) {
    s.ScrollX = static_cast<int16_t>(std::min<int>(s.ScrollX + WalkStep, ScrollLimit));
    PlaceHero(s, t);
  } else if (d == DirUpLeft || d == DirLeft || d == DirDownLeft) {
    s.ScrollX = static_cast<int16_t>(std::max<int>(s.ScrollX - WalkStep, 0));
    PlaceHero(s, t);
  }
  ScrollerFrameState& f = s.RunScrollerMode;
  // Counting before the button test lets the frame that reaches 35 start a new swing. Set to 1 at
  // the press, the count gets there 34 frames later, when the 30-tick swing is over.
  if (f.SwingCooldown > 0) {
    ++f.SwingCooldown;
    if (f.SwingCooldown == SwingCooldownLimit) f.SwingCooldown = 0;
  }
  if (pad.Button == 1 && f.SwingCooldown == 0) {
    s.Swinging = 1;
    f.SwingCooldown = 1;
  }
  if (pad.Button == 2) s.Jumping = 1;
}

void StepHeroCounters(GameState& s) {
  ScrollerFrameState& f = s.RunScrollerMode;
  if (s.Swinging == 1) {
    ++f.SwingTicks;
    if (f.SwingTicks >= SwingLength) {
      s.Swinging = 0;
      f.SwingTicks = 0;
    }
  }
  if (s.Jumping == 1) {
    ++f.JumpTicks;
    if (f.JumpTicks >= JumpLength) {
      s.Jumping = 0;
      f.JumpTicks = 0;
    }
  }
}

}  // namespace pomute

#include "modes/scroller_actors.h"

#include <cmath>

#include "modes/scroller_hero.h"
#include "modes/scroller_world.h"
#include "shell/arith.h"

namespace pomute {

namespace {

constexpr double Pi = 3.1415926535;
double Radians(int16_t degrees) { return degrees * Pi / 180; }

// Advances a phase by step degrees, kept within 0..359.
int16_t Advance(int16_t phase, int step) { return static_cast<int16_t>((phase + step) % 360); }

constexpr double DropperRest = 476;  // a fallen dropper's bottom then sits just above the ground
constexpr double FallAcceleration = 0.5;

// The actor's shot leaves from just left of it and a little below its top.
void Fire(GameState& s, ActorRecord& a) {
  a.ShotActive = 1;
  a.ShotX = static_cast<int16_t>(RoundHalfEven(a.X - 4));
  a.ShotY = static_cast<int16_t>(RoundHalfEven(a.Y + 6));
  PlaceShots(s);
}

// A shooter fires when 10 R + 1, taken in single precision, rounds to 1:
// a chance of 1 in 20.
bool ShooterDraws(GameState& s) {
  const float r = static_cast<float>(s.Random.Next());
  const float v = 10.0f * r + 1.0f;
  return std::nearbyint(v) == 1.0f;
}

}  // namespace

std::optional<double> FixedCentre(int16_t kind, int i) {
  struct Centre {
    int16_t Kind;
    int Index;
    double X;
  };
  static constexpr Centre centres[] = {
      {ActorCircler, 26, 5200},    {ActorCircler, 38, 5500},    {ActorCircler, 39, 5700},
      {ActorPatroller, 58, 8800},  {ActorPatroller, 66, 10800}, {ActorPatroller, 67, 11200},
  };
  for (const Centre& c : centres) {
    if (c.Kind == kind && c.Index == i) return c.X;
  }
  return std::nullopt;
}

void AnimateActors(GameState& s) {
  ActorMotionState& m = s.AnimateActors;
  if (s.ActorsPrimed == 0) {
    m.Falling.fill(0);
    m.FallSpeed.fill(0);
    s.ActorsPrimed = 1;
  }
  for (int i = 0; i < GameState::ActorCount; ++i) {
    ActorRecord& a = s.Actors[static_cast<size_t>(i)];
    if (a.Kind == 0 || a.ScreenY == 0) continue;
    int16_t& phase = m.Phase[static_cast<size_t>(i)];
    switch (a.Kind) {
      case ActorWalker:
        a.X -= 2;
        PlaceActors(s);
        break;
      case ActorShooter:
        if (ShooterDraws(s) && a.ShotActive == 0) Fire(s, a);
        break;
      case ActorGoal:
        phase = Advance(phase, 5);
        a.Y = 446 + 30 * std::sin(Radians(phase));
        PlaceActors(s);
        if (a.ShotActive == 0) Fire(s, a);
        break;
      case ActorFlyer:
        a.X -= 3;
        phase = Advance(phase, 10);
        a.Y = 436 - 40 * std::sin(Radians(phase));
        PlaceActors(s);
        break;
      case ActorDropper: {
        int16_t& falling = m.Falling[static_cast<size_t>(i)];
        if (a.X <= s.HeroLeft + 120 || falling == 1) {
          if (a.Y >= DropperRest) {
            a.Y = DropperRest;  // landed: it stays there
          } else {
            double& speed = m.FallSpeed[static_cast<size_t>(i)];
            speed += FallAcceleration;
            a.Y += speed;
            falling = 1;
          }
          PlaceActors(s);
        }
        break;
      }
      case ActorCircler:
        phase = Advance(phase, 3);
        a.Y = 436 - 60 * std::sin(Radians(phase));
        if (const auto centre = FixedCentre(a.Kind, i)) a.X = *centre + 60 * std::cos(Radians(phase));
        PlaceActors(s);
        break;
      case ActorDasher:
        a.X -= 15;
        PlaceActors(s);
        break;
      case ActorPatroller:
        phase = Advance(phase, 3);
        if (const auto centre = FixedCentre(a.Kind, i)) a.X = *centre + 200 * std::sin(Radians(phase));
        PlaceActors(s);
        break;
      case ActorFleer:
        // Placed by the frame's own placement after this loop.
        if (s.HeroLeft + 200 >= a.X) a.X += 2;
        break;
      default:  // the prop and unknown kinds stand still
        break;
    }
  }
}

void MoveShots(GameState& s) {
  for (ActorRecord& a : s.Actors) {
    if (a.ShotActive != 1) continue;
    a.ShotX = static_cast<int16_t>(a.ShotX - 5);
    PlaceShots(s);
  }
}

}  // namespace pomute

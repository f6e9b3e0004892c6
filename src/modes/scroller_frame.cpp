/*
 * Each frame loads the stage if Ready is 0, samples the pad, plays a step unless the goal has been
 * struck, reports events by comparing the actors before and after, and draws. Goal switches
 * between play and finish: at 1 the world stands still while GoalTicks counts up to FinishWait.
 * Ready is cleared by a hit or by leaving the finish, which makes the next visit load the actors
 * again.
 */
#include "modes/scroller_frame.h"

#include <array>

#include "gfx/draw.h"
#include "modes/scroller_actors.h"
#include "modes/event_report.h"
#include "modes/scroller_draw.h"
#include "modes/scroller_hero.h"
#include "modes/scroller_world.h"
#include "shell/input.h"

namespace pomute {

namespace {

// The finish banner from the value sheet.
constexpr int32_t FinishBannerX = 2432;

// Bounds count, so boxes that share only an edge meet.
bool BatMeets(const GameState& s, const ActorRecord& a) {
  return s.BatLeft <= a.Right && s.BatRight >= a.X && s.BatTop <= a.Bottom && s.BatBottom >= a.Y;
}

// Only the actor's central 8 x 8 counts against the hero's whole box.
bool ActorHitsHero(const GameState& s, const ActorRecord& a) {
  return s.HeroLeft <= a.Right - 12 && s.HeroRight >= a.X + 12 && s.HeroTop <= a.Bottom - 12 &&
         s.HeroBottom >= a.Y + 12;
}

// Only the shot's central 4 x 4 counts.
bool ShotHitsHero(const GameState& s, const ActorRecord& a) {
  return s.HeroLeft <= a.ShotRight - 6 && s.HeroRight >= a.ShotX + 6 &&
         s.HeroTop <= a.ShotBottom - 6 && s.HeroBottom >= a.ShotY + 6;
}

}  // namespace

// The hero goes first because walking moves the view, and actors and shots are placed against it.
// His counters advance before PlaceHero, so his box and the bat's belong to the new jump time.
// Hits come last, when every box is up to date.
void PlayScrollerStep(GameState& s) {
  ScrollerFrameState& f = s.RunScrollerMode;
  SteerHero(s, s.Pad, f.JumpTicks);
  StepHeroCounters(s);
  PlaceHero(s, f.JumpTicks);
  AnimateActors(s);
  PlaceActors(s);
  MoveShots(s);
  PlaceShots(s);
  f.Goal = CheckScrollerHits(s, f.Ready);
}

// The bat is judged before the hero: an actor struck this frame has Kind 0 by the second loop and
// can no longer hit him.
int16_t CheckScrollerHits(GameState& s, int16_t& ready) {
  int16_t result = 0;
  if (s.Swinging == 1) {
    for (ActorRecord& a : s.Actors) {
      if (!BatMeets(s, a)) continue;
      if (a.Kind == ActorGoal) {
        a.Kind = 0;
        result = 1;
      } else if (a.Kind != ActorDropper && a.Kind != ActorProp && a.Kind != ActorPatroller) {
        a.Kind = 0;
      }
    }
  }
  bool hit = false;
  for (const ActorRecord& a : s.Actors) {
    if (a.Kind != 0 && a.Kind != ActorProp && ActorHitsHero(s, a)) hit = true;
  }
  // Kind is not asked here, so a shot still hits after its shooter has been struck away.
  for (const ActorRecord& a : s.Actors) {
    if (a.ShotActive == 1 && ShotHitsHero(s, a)) hit = true;
  }
  if (hit) {
    s.GameMode = ModeTitle;
    s.TitleReady = 0;
    ready = 0;
  }
  return result;
}

namespace {

// What the actors were before a step, to tell what the step did to them.
struct ActorsBefore {
  std::array<int16_t, GameState::ActorCount> Kind{};
  std::array<int16_t, GameState::ActorCount> Shot{};
};

ActorsBefore NoteActors(const GameState& s) {
  ActorsBefore before;
  for (size_t i = 0; i < s.Actors.size(); ++i) {
    before.Kind[i] = s.Actors[i].Kind;
    before.Shot[i] = s.Actors[i].ShotActive;
  }
  return before;
}

void ReportStep(Game& game, const ActorsBefore& before) {
  const GameState& s = game.State;
  const ScrollerFrameState& f = s.RunScrollerMode;
  GameEvents& events = game.Events;
  if (s.Jumping == 1 && f.JumpTicks == 1) events.Report(GameEvent::HeroJump);
  if (s.Swinging == 1 && f.SwingTicks == 1) events.Report(GameEvent::HeroSwing);
  for (size_t i = 0; i < s.Actors.size(); ++i) {
    const ActorRecord& a = s.Actors[i];
    // The goal is left out because it has an event of its own below.
    if (before.Kind[i] != 0 && a.Kind == 0 && before.Kind[i] != ActorGoal)
      events.Report(GameEvent::EnemyStruck, before.Kind[i]);
    if (before.Shot[i] == 0 && a.ShotActive == 1) events.Report(GameEvent::ShotFired);
  }
  // A hit outweighs the goal: if both fall in one step, only the hit is reported.
  if (s.GameMode != ModeTitle) {
    if (f.Goal == 1) events.Report(GameEvent::GoalReached);
  } else {
    events.Report(GameEvent::HeroHit);
    ReportGameEnd(game, GameEnd::ScrollerOut, s.ScrollX);
  }
}

}  // namespace

void RunScrollerMode(Game& game) {
  GameState& s = game.State;
  ScrollerFrameState& f = s.RunScrollerMode;
  if (f.Ready == 0) {
    // Ready stays 0 on failure, so another call would try the load again.
    if (!LoadActors(s, game.ProgramDir, game.FatalError)) return;
    f.Ready = 1;
  }
  SamplePad(s, game.Machine);
  if (f.Goal == 0) {
    const ActorsBefore before = NoteActors(s);
    PlayScrollerStep(s);
    ReportStep(game, before);
  }
  DrawScroller(s, game.Sheets, game.Picture.BackBuffer, f.SwingTicks, &game.Picture.Backdrop, game.Picture.Shown);
  if (f.Goal == 1) {
    // Held once it has waited long enough, so it never leaves 16 bits.
    if (f.GoalTicks < FinishWait) ++f.GoalTicks;
    DrawBanner(s.Shake, game.Picture.BackBuffer, game.Sheets, f.GoalTicks, FinishBannerX,
               FinishBannerWidth, FinishBannerLeft, FinishBannerTop);
    // The frame that strikes the goal already counts as tick 1, so from a count of 0 the button is
    // first heeded on the 100th banner frame. A button held since earlier counts too.
    if (f.GoalTicks >= FinishWait && s.Pad.Button == 1) {
      ReportGameEnd(game, GameEnd::ScrollerGoal, s.ScrollX);
      f.GoalTicks = 0;
      f.Goal = 0;
      s.GameMode = ModeTitle;
      s.TitleReady = 0;
      f.Ready = 0;
    }
  }
}

}  // namespace pomute

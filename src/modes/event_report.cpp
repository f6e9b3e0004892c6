/*
 * Wraps the bat and wall routines and turns the state before and after them into events. Within a
 * frame StrikeAndReport has to come before ReportSwing, which looks for the contact in the event
 * list. SwingMet carries a contact over to the later frames of the same swing.
 */
#include "modes/event_report.h"

#include "engine/ball.h"
#include "engine/batter.h"
#include "shell/best_score.h"

namespace pomute {

void StrikeAndReport(Game& game, BatterRecord& b) {
  GameState& s = game.State;
  const bool serve = s.BallLive == 0;
  const bool bunt = !serve && b.Bunting == 1 && s.Ball.Rebounded == 1;
  const int16_t cooldown = b.HitCooldown;
  StrikeBall(s, b);
  // A contact always starts the cooldown afresh; without one nothing turned.
  if (!serve && (cooldown != 0 || b.HitCooldown != 1)) return;
  if (bunt || (serve && b.SwingKind == 0)) {
    game.Events.Report(GameEvent::BuntContact, 0);
  } else {
    game.Events.Report(GameEvent::SwingContact, b.SwingKind);
    game.Events.SwingMet = true;
  }
}

int16_t BounceAndReport(Game& game) {
  const BallRecord& ball = game.State.Ball;
  // Tested before BounceWalls can change the ball's position. The bottom edge is left out, so a
  // ball lost there reports no rebound.
  if (ball.X < 0 || ball.Right > 512 || ball.Y < 0) game.Events.Report(GameEvent::WallBounce);
  return BounceWalls(game.State);
}

void ReportSwing(Game& game, int16_t swingBefore) {
  const int16_t now = game.State.Player.SwingKind;
  GameEvents& events = game.Events;
  if (swingBefore == 0 && now >= 1) {
    events.Report(GameEvent::SwingStarted, now);
    events.SwingMet = events.Has(GameEvent::SwingContact);
  } else if (swingBefore >= 1 && now == 0) {
    if (!events.SwingMet && !events.Has(GameEvent::SwingContact))
      events.Report(GameEvent::SwingMissed);
    events.SwingMet = false;
  }
}

void ReportGameEnd(Game& game, GameEnd end, int32_t score) {
  const GameState& s = game.State;
  int32_t best = 0;
  // EndBlockCountGame calls this before SaveBestScore, so the best reported is the one held before
  // the new score.
  if (const auto slot = BestScoreFor(s.GameMode)) best = s.*(slot->Best);
  game.Events.Report(GameEvent::GameEnded, static_cast<int32_t>(end), score, s.GameMode, best);
}

}  // namespace pomute

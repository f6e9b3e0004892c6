/*
 * Maps event kinds and game endings to fixed text through one switch each. Neither function keeps
 * state or allocates: the results are string literals, which stay valid for the whole run and must
 * not be freed.
 */
#include "events/game_events.h"

namespace pomute {

const char* EventName(GameEvent kind) {
  // There is no default label, so a compiler that warns about unhandled enumerators can point out
  // a GameEvent added without its name here.
  switch (kind) {
    case GameEvent::BuntContact: return "BuntContact";
    case GameEvent::SwingContact: return "SwingContact";
    case GameEvent::SwingStarted: return "SwingStarted";
    case GameEvent::SwingMissed: return "SwingMissed";
    case GameEvent::WallBounce: return "WallBounce";
    case GameEvent::BlockStruck: return "BlockStruck";
    case GameEvent::BombBlast: return "BombBlast";
    case GameEvent::LockOpened: return "LockOpened";
    case GameEvent::RunScored: return "RunScored";
    case GameEvent::ExtraLife: return "ExtraLife";
    case GameEvent::BallLost: return "BallLost";
    case GameEvent::BatterCrushed: return "BatterCrushed";
    case GameEvent::StartBanner: return "StartBanner";
    case GameEvent::StageClearBanner: return "StageClearBanner";
    case GameEvent::GameOverBanner: return "GameOverBanner";
    case GameEvent::HalfInningBanner: return "HalfInningBanner";
    case GameEvent::ResultBanner: return "ResultBanner";
    case GameEvent::TitleCursor: return "TitleCursor";
    case GameEvent::TitleChoice: return "TitleChoice";
    case GameEvent::TitleContinue: return "TitleContinue";
    case GameEvent::ClusterPlaced: return "ClusterPlaced";
    case GameEvent::BlockCounted: return "BlockCounted";
    case GameEvent::HeroJump: return "HeroJump";
    case GameEvent::HeroSwing: return "HeroSwing";
    case GameEvent::EnemyStruck: return "EnemyStruck";
    case GameEvent::ShotFired: return "ShotFired";
    case GameEvent::HeroHit: return "HeroHit";
    case GameEvent::GoalReached: return "GoalReached";
    case GameEvent::GameEnded: return "GameEnded";
  }
  // Reached only by a value outside the enumerators, such as one cast from a number; the caller
  // still gets printable text and not null.
  return "?";
}

// A GameEnded event carries its ending as a plain int32_t in Detail, which has to be cast to
// GameEnd first. Values follow declaration order from 0, so 5 gives "ScrollerGoal" and 8 falls
// through to "?".
const char* GameEndName(GameEnd end) {
  switch (end) {
    case GameEnd::GameOver: return "GameOver";
    case GameEnd::AllCleared: return "AllCleared";
    case GameEnd::BaseballWon: return "BaseballWon";
    case GameEnd::BaseballLost: return "BaseballLost";
    case GameEnd::BaseballDrawn: return "BaseballDrawn";
    case GameEnd::ScrollerGoal: return "ScrollerGoal";
    case GameEnd::ScrollerOut: return "ScrollerOut";
    case GameEnd::Quit: return "Quit";
  }
  return "?";
}

}  // namespace pomute

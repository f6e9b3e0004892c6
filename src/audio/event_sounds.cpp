/*
 * Turns what happened in a frame of the game into names of sounds: a short cue or a jingle for an
 * event, and a looping tune for the mode in play. The functions keep no state, so the same event
 * or mode gives the same name every time. Two name tables list what can be asked for, and a name
 * returned by the switches has to be spelled as it is in the tables.
 */
#include "audio/event_sounds.h"

#include <array>

#include "shell/game_state.h"

namespace pomute {
namespace {

// The size is written out, so it must grow with the list: a count too large would leave null
// pointers at the end, one too small does not compile. SoundOf chooses neither "pause" nor
// "resume".
constexpr std::array<const char*, 41> Cues = {
    "bunt", "swing", "miss", "wall", "block", "steel", "speed_up", "slow_down", "push", "pull",
    "single", "double", "triple", "home_run", "walk", "advance", "advance_up", "bomb", "stun",
    "warp", "locked", "lock_open", "run", "extra_life", "ball_lost", "crushed", "play_ball",
    "half_top", "half_bottom", "cursor", "choice", "pause", "resume", "cluster", "count", "jump",
    "hero_swing", "enemy", "shot", "hero_hit", "fast_swing"};

// The first four are the loops LoopOf returns, the other five the jingles SoundOf sets.
constexpr std::array<const char*, 9> Music = {"title",      "stages",      "ballpark", "scroller", "stage_clear",
                                              "game_over", "result_win", "result_loss", "goal"};

// The cue of a struck block by its kind.
const char* BlockCue(int32_t kind) {
  // Kinds 18 to 21 share one cue, and a kind outside the listed ones, 0 or a negative one
  // included, sounds like steel.
  switch (kind) {
    case 1: case 2: case 15: return "block";  // a bomb's blast comes when its countdown ends
    case 4: return "speed_up";
    case 5: return "slow_down";
    case 6: return "push";
    case 7: return "pull";
    case 8: return "single";
    case 9: return "double";
    case 10: return "triple";
    case 11: return "home_run";
    case 12: return "walk";
    case 13: return "advance";
    case 14: return "advance_up";
    case 16: return "stun";
    case 17: return "warp";
    case 18: case 19: case 20: case 21: return "locked";
    default: return "steel";  // kind 3 and whatever else never breaks
  }
}

}  // namespace

// Sets a cue or a jingle, never both. Detail is read differently by each kind of event:
// BlockStruck with 11 gives "home_run", while SwingContact with 2 gives "fast_swing".
EventSound SoundOf(const FrameEvent& e) {
  EventSound sound;
  switch (e.Kind) {
    case GameEvent::BuntContact: sound.Cue = "bunt"; break;
    case GameEvent::SwingContact: sound.Cue = e.Detail == 2 ? "fast_swing" : "swing"; break;
    case GameEvent::SwingMissed: sound.Cue = "miss"; break;
    case GameEvent::WallBounce: sound.Cue = "wall"; break;
    case GameEvent::BlockStruck: sound.Cue = BlockCue(e.Detail); break;
    case GameEvent::BombBlast: sound.Cue = "bomb"; break;
    case GameEvent::LockOpened: sound.Cue = "lock_open"; break;
    case GameEvent::RunScored: sound.Cue = "run"; break;
    case GameEvent::ExtraLife: sound.Cue = "extra_life"; break;
    case GameEvent::BallLost: sound.Cue = "ball_lost"; break;
    case GameEvent::BatterCrushed: sound.Cue = "crushed"; break;
    case GameEvent::StartBanner: sound.Cue = "play_ball"; break;
    case GameEvent::StageClearBanner: sound.Jingle = "stage_clear"; break;
    case GameEvent::GameOverBanner: sound.Jingle = "game_over"; break;
    // Detail 0 is the top half; any other value counts as the bottom.
    case GameEvent::HalfInningBanner: sound.Cue = e.Detail == 0 ? "half_top" : "half_bottom"; break;
    // The visitors (team 0, who bat first) winning is the player's win;
    // the home side's is the loss.
    case GameEvent::ResultBanner: sound.Jingle = e.Detail == 1 ? "result_win" : "result_loss"; break;
    case GameEvent::TitleCursor: sound.Cue = "cursor"; break;
    case GameEvent::TitleChoice:
    case GameEvent::TitleContinue: sound.Cue = "choice"; break;
    case GameEvent::ClusterPlaced: sound.Cue = "cluster"; break;
    case GameEvent::BlockCounted: sound.Cue = "count"; break;
    case GameEvent::HeroJump: sound.Cue = "jump"; break;
    case GameEvent::HeroSwing: sound.Cue = "hero_swing"; break;
    case GameEvent::EnemyStruck: sound.Cue = "enemy"; break;
    case GameEvent::ShotFired: sound.Cue = "shot"; break;
    case GameEvent::HeroHit: sound.Cue = "hero_hit"; break;
    case GameEvent::GoalReached: sound.Jingle = "goal"; break;
    // Listed without a sound, so the result stays as EventSound starts out. With no default label,
    // a compiler that checks switches over enums can point out a newly added event.
    case GameEvent::SwingStarted:
    case GameEvent::GameEnded:
      break;
  }
  return sound;
}

// Null means the mode has no loop, so callers must check before using the name.
const char* LoopOf(int16_t gameMode) {
  switch (gameMode) {
    case ModeTitle: return "title";
    case ModeStages:
    case ModeHidden:
    case ModeExtra:
    case ModeHybrid:
    case ModeBlockCount:
      return "stages";
    case ModeBaseball: return "ballpark";
    case ModeScroller: return "scroller";
    default: return nullptr;
  }
}

// Both spans view constant arrays that last as long as the program, so callers may keep them.
std::span<const char* const> CueNames() { return Cues; }
std::span<const char* const> MusicNames() { return Music; }

}  // namespace pomute

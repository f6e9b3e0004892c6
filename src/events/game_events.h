// What happened in a frame, as the drivers report it: a ball struck, a
// block hit, a run scored, a banner raised, a game ended. The list is no
// part of the game state: it is cleared when each frame's driver starts,
// never dumped, recorded or read back by the rules, so the sound and the
// overlay can follow the game without being able to change it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace pomute {

enum class GameEvent : uint8_t {
  // The bat and the walls. Detail of the contacts: 1 a normal swing, 2 a
  // fast swing (SwingKind), 0 for a bunt.
  BuntContact,
  SwingContact,
  SwingStarted,   // a swing begins; Detail: SwingKind
  SwingMissed,    // a swing ran to its end without meeting the ball
  WallBounce,     // the ball turned off a side wall or the top
  // Blocks. Detail: the kind struck (the stored kind, uniform tile or not).
  BlockStruck,
  BombBlast,      // a bomb's countdown ran out; Detail: the cells it emptied
  LockOpened,     // a run-locked block (kinds 18..21) was struck open
  // The diamond: Detail runs scored by one play, Value the team (0, 1).
  RunScored,
  ExtraLife,
  BallLost,
  BatterCrushed,
  // Banners, reported on the frame they are raised.
  StartBanner,
  StageClearBanner,
  GameOverBanner,
  HalfInningBanner,  // Detail: 0 the top, 1 the bottom half; Value: the inning
  ResultBanner,      // Detail: the winner as DecideWinner gives it
  // The title.
  TitleCursor,   // Detail: the new row
  TitleChoice,   // Detail: the mode chosen
  TitleContinue, // Detail: the mode continued (from its StageNo), for the "つづき" note
  // The block-count mode.
  ClusterPlaced,
  BlockCounted,  // Value: the count after it
  // The side-scroller.
  HeroJump,
  HeroSwing,
  EnemyStruck,  // Detail: the actor's kind
  ShotFired,
  HeroHit,
  GoalReached,
  // A game is over and the title comes next: Detail a GameEnd, Value the
  // score (the count in the block-count mode); Mode of the finished game
  // in Extra; Best the best the title read when the game was chosen.
  GameEnded,
};

// How a game ended, for GameEnded's Detail.
enum class GameEnd : uint8_t {
  GameOver,       // the last life was lost (stage and block-count modes)
  AllCleared,     // the last stage was cleared
  BaseballWon,
  BaseballLost,
  BaseballDrawn,  // spare: the rules play extra innings on a tie
  ScrollerGoal,
  ScrollerOut,    // the hero was hit
  Quit,           // the player left the game for the title
};

struct FrameEvent {
  GameEvent Kind{};
  int32_t Detail = 0;
  int32_t Value = 0;
  int32_t Extra = 0;
  int32_t Best = 0;
};

// A fixed list, so that reporting never allocates; a frame that somehow
// reports more than it holds keeps the first ones.
class GameEvents {
 public:
  static constexpr size_t Capacity = 64;

  void Report(GameEvent kind, int32_t detail = 0, int32_t value = 0, int32_t extra = 0,
              int32_t best = 0) {
    if (count_ < Capacity) items_[count_++] = FrameEvent{kind, detail, value, extra, best};
  }
  // Empties the list for a new frame; what is remembered across frames
  // (SwingMet) stays.
  void Clear() { count_ = 0; }
  std::span<const FrameEvent> List() const { return {items_.data(), count_}; }
  bool Has(GameEvent kind) const {
    for (size_t i = 0; i < count_; ++i)
      if (items_[i].Kind == kind) return true;
    return false;
  }

  // Whether the swing now under way has met the ball, so that its end can
  // be told a miss or not.
  bool SwingMet = false;

 private:
  std::array<FrameEvent, Capacity> items_{};
  size_t count_ = 0;
};

// The event's name as written in event logs and test messages ("BlockStruck").
const char* EventName(GameEvent kind);
const char* GameEndName(GameEnd end);

}  // namespace pomute

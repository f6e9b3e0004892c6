// The whole state of the game: every game-wide variable under its own name,
// the records they are made of, and the persistent counters that procedures
// keep between frames, grouped under the procedure that owns them.
//
// A value-initialised GameState is exactly the state at program start:
// every number is zero. Records are plain values, so assigning one copies it.
#pragma once

#include <array>
#include <cstdint>

#include "shell/game_random.h"

namespace pomute {

// Mode numbers held in GameState::GameMode.
enum : int16_t {
  ModeTitle = 0,
  ModeStages = 1,
  ModeBlockCount = 2,
  ModeHidden = 4,
  ModeBaseball = 5,
  ModeExtra = 6,
  ModeHybrid = 7,
  ModeScroller = 8,
};

// Enemy kinds of the side-scroller (ActorRecord::Kind).
enum : int16_t {
  ActorWalker = 1,
  ActorShooter = 2,
  ActorGoal = 3,
  ActorFlyer = 4,
  ActorDropper = 5,
  ActorCircler = 6,
  ActorDasher = 7,
  ActorProp = 8,
  ActorPatroller = 9,
  ActorFleer = 10,
};

// The input of one frame: buttons held and a keypad direction code 1..9.
struct PadState {
  int16_t Button = 0;
  int16_t Direction = 0;
};

// The batter of the block-breaking modes.
struct BatterRecord {
  int16_t X = 0;
  int16_t Y = 0;
  int16_t Right = 0;
  int16_t Bottom = 0;
  int16_t SwingAngle = 0;
  int16_t Bunting = 0;
  int16_t SwingKind = 0;
  int16_t InReach = 0;
  int16_t HitCooldown = 0;
  std::array<int16_t, 10> TrailX{};
  int16_t Lives = 0;
  int32_t Score = 0;
  int16_t Stunned = 0;
};

// The ball, a 16 x 16 square.
struct BallRecord {
  double X = 0;
  double Y = 0;
  double Right = 0;
  double Bottom = 0;
  // Cells[0][k] is the row and Cells[1][k] the column of outline point k.
  std::array<std::array<int16_t, 8>, 2> Cells{};
  double NorthCol = 0;
  double NorthRow = 0;
  double WestCol = 0;
  double WestRow = 0;
  double SouthCol = 0;
  double SouthRow = 0;
  double EastCol = 0;
  double EastRow = 0;
  int16_t Rebounded = 0;
  double AngleBeforeHit = 0;
  double Angle = 0;
  double Speed = 0;
};

// One board: 8 columns x 32 rows; cell (r, c) is element r + 32 * c.
struct StageGrid {
  static constexpr int Rows = 32;
  static constexpr int Cols = 8;
  static constexpr int Cells = Rows * Cols;
  static constexpr int Index(int row, int col) { return row + Rows * col; }

  std::array<int16_t, Cells> Top{};
  std::array<int16_t, Cells> Bottom{};
  std::array<int16_t, Cells> Kind{};
  std::array<int16_t, Cells> Breaking{};
};

// Bases and runs of one team.
struct TeamScore {
  std::array<int16_t, 4> Bases{};
  int16_t Runs = 0;
};

// One enemy of the side-scroller and its shot.
struct ActorRecord {
  int16_t Kind = 0;
  double X = 0;
  double Y = 0;
  double Right = 0;
  double Bottom = 0;
  int16_t ScreenX = 0;
  int16_t ScreenY = 0;
  int16_t ShotActive = 0;
  int16_t ShotX = 0;
  int16_t ShotY = 0;
  int16_t ShotRight = 0;
  int16_t ShotBottom = 0;
  int16_t ShotScreenX = 0;
  int16_t ShotScreenY = 0;
};

// Persistent counters of the frame limiter (FrameDue).
struct FrameLimiterState {
  int32_t Now = 0;
  int32_t NextDue = 0;
  int16_t Started = 0;
};

// Persistent counters of the title menu (RunTitle).
struct TitleState {
  int16_t Cursor = 0;
  int16_t HoldTicks = 0;
  int16_t Released = 0;
};

// Persistent counters of the side-scroller's frame (RunScrollerMode), with
// the hero's swing and jump counters.
struct ScrollerFrameState {
  int16_t Ready = 0;
  int16_t Goal = 0;
  int16_t GoalTicks = 0;
  int16_t AnimFrame = 0;
  int16_t AnimDivider = 0;
  int16_t SwingTicks = 0;
  int16_t JumpTicks = 0;
  int16_t SwingCooldown = 0;
};

// Per-actor motion state of the side-scroller's enemies (AnimateActors),
// indexed like GameState::Actors.
struct ActorMotionState {
  std::array<int16_t, 100> Phase{};
  std::array<double, 100> FallSpeed{};
  std::array<int16_t, 100> Falling{};
};

// The one shake state shared by every shaking banner (DrawShaken).
struct ShakeState {
  int32_t ShiftA = 0;
  int32_t ShiftB = 0;
  int32_t Active = 0;
};

// Persistent counters of the ball's move (MoveBall): the unit step of the
// current heading and the run of send-backs after block hits.
struct MoveBallState {
  double StepX = 0;
  double StepY = 0;
  int16_t RepeatHits = 0;
};

// Persistent counters of the batter's after-image ring (RecordTrail).
struct RecordTrailState {
  int16_t Slot = 0;
  int16_t Divider = 0;
};

// Persistent counter of the batter's slow rise (RaiseBatter).
struct RaiseBatterState {
  int16_t RiseDivider = 0;
};

// Persistent counters of the stage modes' driver (RunStageMode).
struct RunStageModeState {
  int16_t RoundReady = 0;
  int16_t IntroOn = 0;
  int16_t IntroTicks = 0;
  int16_t ClearOn = 0;
  int16_t ClearTicks = 0;
  int16_t OverOn = 0;
  int16_t OverTicks = 0;
  int16_t Cleared = 0;
  int16_t BallLost = 0;
  int16_t Crushed = 0;
  int16_t FlinchTicks = 0;
  int16_t BallFrame = 0;
};

// Persistent counters of the block-count mode's driver (RunBlockCountMode).
struct RunBlockCountModeState {
  int16_t Ready = 0;
  int16_t IntroOn = 0;
  int16_t IntroTicks = 0;
  int16_t OverOn = 0;
  int16_t OverTicks = 0;
  int16_t Restruck = 0;  // the one strike at the ball in flight is used up
  int16_t BallLost = 0;
  int16_t BallFrame = 0;
};

// Persistent counters of the baseball game's driver (RunBaseballMode).
struct RunBaseballModeState {
  int16_t Ready = 0;
  int16_t IntroOn = 0;
  int16_t IntroTicks = 0;
  int16_t Half = 0;  // 0 top (team 0 bats), 1 bottom (team 1 bats)
  int16_t HalfOn = 0;
  int16_t HalfTicks = 0;
  int16_t InPlay = 0;
  int16_t Delay = 0;   // frames since the press that starts play, 1..20
  int16_t Result = 0;  // 0 none yet, 1 team 0 won, 2 team 1 won
  int16_t ResultOn = 0;
  int16_t ResultTicks = 0;
  int16_t BallFrame = 0;
};

// Persistent counter of the stage advance (AdvanceStage): bonus points not
// yet turned into an extra life.
struct AdvanceStageState {
  int16_t LifePoints = 0;
};

struct GameState {
  static constexpr int StageCount = 22;
  static constexpr int ExtraStageCount = 9;
  static constexpr int HybridStageCount = 22;
  static constexpr int ActorCount = 100;
  static_assert(std::tuple_size_v<decltype(ActorMotionState::Phase)> == ActorCount);

  PadState Pad;
  BatterRecord Player;
  BallRecord Ball;
  int16_t GameMode = ModeTitle;
  int16_t BallLive = 0;
  std::array<StageGrid, StageCount> Stages{};
  std::array<StageGrid, HybridStageCount> HybridStages{};
  std::array<StageGrid, ExtraStageCount> ExtraStages{};
  StageGrid Grid;
  int16_t StepReady = 0;
  int16_t StageNo = 0;
  int16_t LastHitCol = 0;
  int16_t LastHitRow = 0;
  int16_t BombPlaced = 0;
  int16_t HalfDealt = 0;
  int16_t BestStages = 0;
  int16_t BestCount = 0;
  int16_t BestHidden = 0;
  int16_t BestExtra = 0;
  int16_t BestHybrid = 0;
  std::array<TeamScore, 2> Teams{};
  int16_t Inning = 0;
  int16_t TitleReady = 0;
  int16_t BatLeft = 0;
  int16_t BatTop = 0;
  int16_t BatRight = 0;
  int16_t BatBottom = 0;
  int16_t HeroLeft = 0;
  int16_t HeroTop = 0;
  int16_t HeroRight = 0;
  int16_t HeroBottom = 0;
  int16_t Swinging = 0;
  int16_t Jumping = 0;
  std::array<ActorRecord, ActorCount> Actors{};
  int16_t ScrollX = 0;
  int16_t ActorsPrimed = 0;

  // Persistent counters, each owned by one procedure.
  FrameLimiterState FrameLimiter;
  TitleState Title;
  ShakeState Shake;
  ScrollerFrameState RunScrollerMode;
  ActorMotionState AnimateActors;
  MoveBallState MoveBall;
  RecordTrailState RecordTrail;
  RaiseBatterState RaiseBatter;
  RunStageModeState RunStageMode;
  AdvanceStageState AdvanceStage;
  RunBlockCountModeState RunBlockCountMode;
  RunBaseballModeState RunBaseballMode;

  // The gameplay random generator, uniform in [0, 1).
  GameRandom Random;
};

}  // namespace pomute

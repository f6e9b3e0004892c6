// The whole state of the game: every game-wide variable under its own name,
// the records they are made of, and the persistent counters that procedures
// keep between frames, grouped under the procedure that owns them.
//
// A value-initialised GameState is exactly the state at program start:
// every number is zero. Records are plain values, so assigning one copies it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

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

// Every field of the state, once each, under its name in the state dump.
// VisitFields(record, visit) calls visit(name, field) for each field of a
// record, in the order the record declares them; a field that is a record
// or an array is passed whole, for the visitor to go on into (the random
// generator too: the dump shows it as its seed and its draws). The record
// may be const or not, so the one list serves whatever reads the state
// (the dump, and through it the demos' digests) and whatever changes it.
// A field added to a record is added to its list here too; the test of
// the lists fails until it is.
template <typename R, typename Record>
concept MaybeConst = std::is_same_v<std::remove_const_t<R>, Record>;

// Whether a field is an array, for a visitor that goes on into its items.
template <typename T>
struct IsStateArray : std::false_type {};
template <typename T, size_t N>
struct IsStateArray<std::array<T, N>> : std::true_type {};

template <MaybeConst<PadState> R, typename Visit>
void VisitFields(R& r, Visit&& visit) {
  visit("Button", r.Button);
  visit("Direction", r.Direction);
}

template <MaybeConst<BatterRecord> R, typename Visit>
void VisitFields(R& r, Visit&& visit) {
  visit("X", r.X);
  visit("Y", r.Y);
  visit("Right", r.Right);
  visit("Bottom", r.Bottom);
  visit("SwingAngle", r.SwingAngle);
  visit("Bunting", r.Bunting);
  visit("SwingKind", r.SwingKind);
  visit("InReach", r.InReach);
  visit("HitCooldown", r.HitCooldown);
  visit("TrailX", r.TrailX);
  visit("Lives", r.Lives);
  visit("Score", r.Score);
  visit("Stunned", r.Stunned);
}

template <MaybeConst<BallRecord> R, typename Visit>
void VisitFields(R& r, Visit&& visit) {
  visit("X", r.X);
  visit("Y", r.Y);
  visit("Right", r.Right);
  visit("Bottom", r.Bottom);
  visit("Cells", r.Cells);
  visit("NorthCol", r.NorthCol);
  visit("NorthRow", r.NorthRow);
  visit("WestCol", r.WestCol);
  visit("WestRow", r.WestRow);
  visit("SouthCol", r.SouthCol);
  visit("SouthRow", r.SouthRow);
  visit("EastCol", r.EastCol);
  visit("EastRow", r.EastRow);
  visit("Rebounded", r.Rebounded);
  visit("AngleBeforeHit", r.AngleBeforeHit);
  visit("Angle", r.Angle);
  visit("Speed", r.Speed);
}

template <MaybeConst<StageGrid> R, typename Visit>
void VisitFields(R& r, Visit&& visit) {
  visit("Top", r.Top);
  visit("Bottom", r.Bottom);
  visit("Kind", r.Kind);
  visit("Breaking", r.Breaking);
}

template <MaybeConst<TeamScore> R, typename Visit>
void VisitFields(R& r, Visit&& visit) {
  visit("Bases", r.Bases);
  visit("Runs", r.Runs);
}

template <MaybeConst<ActorRecord> R, typename Visit>
void VisitFields(R& r, Visit&& visit) {
  visit("Kind", r.Kind);
  visit("X", r.X);
  visit("Y", r.Y);
  visit("Right", r.Right);
  visit("Bottom", r.Bottom);
  visit("ScreenX", r.ScreenX);
  visit("ScreenY", r.ScreenY);
  visit("ShotActive", r.ShotActive);
  visit("ShotX", r.ShotX);
  visit("ShotY", r.ShotY);
  visit("ShotRight", r.ShotRight);
  visit("ShotBottom", r.ShotBottom);
  visit("ShotScreenX", r.ShotScreenX);
  visit("ShotScreenY", r.ShotScreenY);
}

template <MaybeConst<FrameLimiterState> R, typename Visit>
void VisitFields(R& r, Visit&& visit) {
  visit("Now", r.Now);
  visit("NextDue", r.NextDue);
  visit("Started", r.Started);
}

template <MaybeConst<TitleState> R, typename Visit>
void VisitFields(R& r, Visit&& visit) {
  visit("Cursor", r.Cursor);
  visit("HoldTicks", r.HoldTicks);
  visit("Released", r.Released);
}

template <MaybeConst<ScrollerFrameState> R, typename Visit>
void VisitFields(R& r, Visit&& visit) {
  visit("Ready", r.Ready);
  visit("Goal", r.Goal);
  visit("GoalTicks", r.GoalTicks);
  visit("AnimFrame", r.AnimFrame);
  visit("AnimDivider", r.AnimDivider);
  visit("SwingTicks", r.SwingTicks);
  visit("JumpTicks", r.JumpTicks);
  visit("SwingCooldown", r.SwingCooldown);
}

template <MaybeConst<ActorMotionState> R, typename Visit>
void VisitFields(R& r, Visit&& visit) {
  visit("Phase", r.Phase);
  visit("FallSpeed", r.FallSpeed);
  visit("Falling", r.Falling);
}

template <MaybeConst<ShakeState> R, typename Visit>
void VisitFields(R& r, Visit&& visit) {
  visit("ShiftA", r.ShiftA);
  visit("ShiftB", r.ShiftB);
  visit("Active", r.Active);
}

template <MaybeConst<MoveBallState> R, typename Visit>
void VisitFields(R& r, Visit&& visit) {
  visit("StepX", r.StepX);
  visit("StepY", r.StepY);
  visit("RepeatHits", r.RepeatHits);
}

template <MaybeConst<RecordTrailState> R, typename Visit>
void VisitFields(R& r, Visit&& visit) {
  visit("Slot", r.Slot);
  visit("Divider", r.Divider);
}

template <MaybeConst<RaiseBatterState> R, typename Visit>
void VisitFields(R& r, Visit&& visit) {
  visit("RiseDivider", r.RiseDivider);
}

template <MaybeConst<RunStageModeState> R, typename Visit>
void VisitFields(R& r, Visit&& visit) {
  visit("RoundReady", r.RoundReady);
  visit("IntroOn", r.IntroOn);
  visit("IntroTicks", r.IntroTicks);
  visit("ClearOn", r.ClearOn);
  visit("ClearTicks", r.ClearTicks);
  visit("OverOn", r.OverOn);
  visit("OverTicks", r.OverTicks);
  visit("Cleared", r.Cleared);
  visit("BallLost", r.BallLost);
  visit("Crushed", r.Crushed);
  visit("FlinchTicks", r.FlinchTicks);
  visit("BallFrame", r.BallFrame);
}

template <MaybeConst<RunBlockCountModeState> R, typename Visit>
void VisitFields(R& r, Visit&& visit) {
  visit("Ready", r.Ready);
  visit("IntroOn", r.IntroOn);
  visit("IntroTicks", r.IntroTicks);
  visit("OverOn", r.OverOn);
  visit("OverTicks", r.OverTicks);
  visit("Restruck", r.Restruck);
  visit("BallLost", r.BallLost);
  visit("BallFrame", r.BallFrame);
}

template <MaybeConst<RunBaseballModeState> R, typename Visit>
void VisitFields(R& r, Visit&& visit) {
  visit("Ready", r.Ready);
  visit("IntroOn", r.IntroOn);
  visit("IntroTicks", r.IntroTicks);
  visit("Half", r.Half);
  visit("HalfOn", r.HalfOn);
  visit("HalfTicks", r.HalfTicks);
  visit("InPlay", r.InPlay);
  visit("Delay", r.Delay);
  visit("Result", r.Result);
  visit("ResultOn", r.ResultOn);
  visit("ResultTicks", r.ResultTicks);
  visit("BallFrame", r.BallFrame);
}

template <MaybeConst<AdvanceStageState> R, typename Visit>
void VisitFields(R& r, Visit&& visit) {
  visit("LifePoints", r.LifePoints);
}

// The game-wide variables, then each procedure's counters and the random
// generator. The stored stage sets are not in this list: see
// VisitStoredBoards.
template <MaybeConst<GameState> R, typename Visit>
void VisitFields(R& r, Visit&& visit) {
  visit("Pad", r.Pad);
  visit("Player", r.Player);
  visit("Ball", r.Ball);
  visit("GameMode", r.GameMode);
  visit("BallLive", r.BallLive);
  visit("Grid", r.Grid);
  visit("StepReady", r.StepReady);
  visit("StageNo", r.StageNo);
  visit("LastHitCol", r.LastHitCol);
  visit("LastHitRow", r.LastHitRow);
  visit("BombPlaced", r.BombPlaced);
  visit("HalfDealt", r.HalfDealt);
  visit("BestStages", r.BestStages);
  visit("BestCount", r.BestCount);
  visit("BestHidden", r.BestHidden);
  visit("BestExtra", r.BestExtra);
  visit("BestHybrid", r.BestHybrid);
  visit("Teams", r.Teams);
  visit("Inning", r.Inning);
  visit("TitleReady", r.TitleReady);
  visit("BatLeft", r.BatLeft);
  visit("BatTop", r.BatTop);
  visit("BatRight", r.BatRight);
  visit("BatBottom", r.BatBottom);
  visit("HeroLeft", r.HeroLeft);
  visit("HeroTop", r.HeroTop);
  visit("HeroRight", r.HeroRight);
  visit("HeroBottom", r.HeroBottom);
  visit("Swinging", r.Swinging);
  visit("Jumping", r.Jumping);
  visit("Actors", r.Actors);
  visit("ScrollX", r.ScrollX);
  visit("ActorsPrimed", r.ActorsPrimed);

  visit("FrameLimiter", r.FrameLimiter);
  visit("Title", r.Title);
  visit("Shake", r.Shake);
  visit("RunScrollerMode", r.RunScrollerMode);
  visit("AnimateActors", r.AnimateActors);
  visit("MoveBall", r.MoveBall);
  visit("RecordTrail", r.RecordTrail);
  visit("RaiseBatter", r.RaiseBatter);
  visit("RunStageMode", r.RunStageMode);
  visit("AdvanceStage", r.AdvanceStage);
  visit("RunBlockCountMode", r.RunBlockCountMode);
  visit("RunBaseballMode", r.RunBaseballMode);
  visit("Random", r.Random);
}

// The stored stage sets, the boards each stage mode copies into Grid as it
// reaches them. They are read from the data files at start-up and never
// changed by play, so the dump and the digests leave them out.
template <MaybeConst<GameState> R, typename Visit>
void VisitStoredBoards(R& r, Visit&& visit) {
  visit("Stages", r.Stages);
  visit("HybridStages", r.HybridStages);
  visit("ExtraStages", r.ExtraStages);
}

}  // namespace pomute

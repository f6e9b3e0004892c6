/*
 * Builds one JSON object from the game's state and writes it to a file on request. The macros
 * generate conversions for the record types, and DumpState relies on them when it assigns a whole
 * record to a key. A field appears in the dump when its type's macro names it or DumpState assigns
 * it, so a new state field has to be added here by hand. The library's default object sorts its
 * keys, so the order of the assignments does not show in the text.
 */
#include "shell/state_dump.h"

#include "shell/best_score.h"

namespace pomute {

// Each macro defines to_json and from_json for its type, using the member names as keys, so
// renaming a member also renames its key in the dump. They stand in the namespace of the types
// because the library finds them by argument-dependent lookup.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(PadState, Button, Direction)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(BatterRecord, X, Y, Right, Bottom, SwingAngle, Bunting,
                                   SwingKind, InReach, HitCooldown, TrailX, Lives, Score, Stunned)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(BallRecord, X, Y, Right, Bottom, Cells, NorthCol, NorthRow,
                                   WestCol, WestRow, SouthCol, SouthRow, EastCol, EastRow,
                                   Rebounded, AngleBeforeHit, Angle, Speed)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(StageGrid, Top, Bottom, Kind, Breaking)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(TeamScore, Bases, Runs)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(ActorRecord, Kind, X, Y, Right, Bottom, ScreenX, ScreenY,
                                   ShotActive, ShotX, ShotY, ShotRight, ShotBottom, ShotScreenX,
                                   ShotScreenY)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(FrameLimiterState, Now, NextDue, Started)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(TitleState, Cursor, HoldTicks, Released)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(ShakeState, ShiftA, ShiftB, Active)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(ScrollerFrameState, Ready, Goal, GoalTicks, AnimFrame,
                                   AnimDivider, SwingTicks, JumpTicks, SwingCooldown)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(ActorMotionState, Phase, FallSpeed, Falling)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(MoveBallState, StepX, StepY, RepeatHits)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(RecordTrailState, Slot, Divider)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(RaiseBatterState, RiseDivider)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(RunStageModeState, RoundReady, IntroOn, IntroTicks, ClearOn,
                                   ClearTicks, OverOn, OverTicks, Cleared, BallLost, Crushed,
                                   FlinchTicks, BallFrame)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(AdvanceStageState, LifePoints)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(RunBlockCountModeState, Ready, IntroOn, IntroTicks, OverOn,
                                   OverTicks, Restruck, BallLost, BallFrame)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(RunBaseballModeState, Ready, IntroOn, IntroTicks, Half, HalfOn,
                                   HalfTicks, InPlay, Delay, Result, ResultOn, ResultTicks,
                                   BallFrame)

nlohmann::json DumpState(const Game& game) {
  const GameState& s = game.State;
  nlohmann::json j;
  j["Pad"] = s.Pad;
  j["Player"] = s.Player;
  j["Ball"] = s.Ball;
  j["GameMode"] = s.GameMode;
  j["BallLive"] = s.BallLive;
  j["Grid"] = s.Grid;
  j["StepReady"] = s.StepReady;
  // Counted from 0, unlike the stages kept for a continue: a game continued at stage 5 starts with
  // 4 here.
  j["StageNo"] = s.StageNo;
  j["LastHitCol"] = s.LastHitCol;
  j["LastHitRow"] = s.LastHitRow;
  j["BombPlaced"] = s.BombPlaced;
  j["HalfDealt"] = s.HalfDealt;
  j["BestStages"] = s.BestStages;
  j["BestCount"] = s.BestCount;
  j["BestHidden"] = s.BestHidden;
  j["BestExtra"] = s.BestExtra;
  j["BestHybrid"] = s.BestHybrid;
  // The elements are TeamScore records, so each becomes an object with Bases and Runs.
  j["Teams"] = s.Teams;
  j["Inning"] = s.Inning;
  j["TitleReady"] = s.TitleReady;
  j["BatLeft"] = s.BatLeft;
  j["BatTop"] = s.BatTop;
  j["BatRight"] = s.BatRight;
  j["BatBottom"] = s.BatBottom;
  j["HeroLeft"] = s.HeroLeft;
  j["HeroTop"] = s.HeroTop;
  j["HeroRight"] = s.HeroRight;
  j["HeroBottom"] = s.HeroBottom;
  j["Swinging"] = s.Swinging;
  j["Jumping"] = s.Jumping;
  j["Actors"] = s.Actors;
  j["ScrollX"] = s.ScrollX;
  j["ActorsPrimed"] = s.ActorsPrimed;

  j["FrameLimiter"] = s.FrameLimiter;
  j["Title"] = s.Title;
  j["Shake"] = s.Shake;
  j["RunScrollerMode"] = s.RunScrollerMode;
  j["AnimateActors"] = s.AnimateActors;
  j["MoveBall"] = s.MoveBall;
  j["RecordTrail"] = s.RecordTrail;
  j["RaiseBatter"] = s.RaiseBatter;
  j["RunStageMode"] = s.RunStageMode;
  j["AdvanceStage"] = s.AdvanceStage;
  j["RunBlockCountMode"] = s.RunBlockCountMode;
  j["RunBaseballMode"] = s.RunBaseballMode;
  // The generator is read through its accessors instead of a macro. The library turns a braced
  // list of pairs that start with a string into an object, so this gives the keys Seed and Draws.
  j["Random"] = {{"Seed", s.Random.SeedValue()}, {"Draws", s.Random.Draws()}};

  // These last two values live in Game itself, outside GameState, and so are read from game and
  // not from s.
  j["PanelVisible"] = game.Picture.PanelVisible;
  j["FrameCount"] = game.FrameCount;
  return j;
}

bool WriteStateDump(const Game& game, const std::filesystem::path& path, std::string& error) {
  // dump(1) puts values on separate lines, indented by one space a level, which lets two dumps be
  // compared line by line. The atomic replacement reports failure through the return value and
  // error.
  return ReplaceFileAtomically(path, DumpState(game).dump(1) + "\n", error);
}

}  // namespace pomute

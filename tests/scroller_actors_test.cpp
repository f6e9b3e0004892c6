// The side-scroller's enemies: each kind's motion, the fixed centres, the
// dropper and the fleer, firing, shots, and the placement order near the
// view's edges. Stages come from a small enemy file.
#include <gtest/gtest.h>

#include <cmath>

#include "modes/scroller_actors.h"
#include "modes/scroller_hero.h"
#include "modes/scroller_world.h"
#include "scroller_support.h"

namespace pomute {
namespace {

struct ScrollerActors : ::testing::Test {
  testing::ScratchDir dir;
  GameState s;

  // Loads a stage of these records and puts the view at scrollX.
  void Stage(const std::map<int, EnemyRecord>& records, int16_t scrollX) {
    testing::WriteEnemyFile(dir.Path(), records);
    std::string error;
    ASSERT_TRUE(LoadActors(s, dir.Path(), error)) << error;
    s.ScrollX = scrollX;
    PlaceHero(s, 0);
    PlaceActors(s);
  }
  // The enemies' part of n frames of play, with the hero standing still.
  void Frames(int n) {
    for (int k = 0; k < n; ++k) {
      AnimateActors(s);
      PlaceActors(s);
      MoveShots(s);
      PlaceShots(s);
    }
  }
  const ActorRecord& A(int i) const { return s.Actors[static_cast<size_t>(i)]; }
};

TEST_F(ScrollerActors, EachKindMovesByItsRuleWhileOnScreen) {
  const struct {
    const char* what;
    int index;
    EnemyRecord record;
    int frames;
    double x, y;
  } cases[] = {
      {"walker", 3, {ActorWalker, 5400, 480}, 30, 5340, 480},
      {"shooter", 3, {ActorShooter, 5400, 480}, 30, 5400, 480},
      {"goal, a quarter bob", 3, {ActorGoal, 5400, 446}, 18, 5400, 476},
      {"flyer, a quarter wave", 3, {ActorFlyer, 5400, 436}, 9, 5373, 396},
      {"circler at a fixed index", 26, {ActorCircler, 5200, 436}, 30, 5200, 376},
      {"circler elsewhere only bobs", 27, {ActorCircler, 5300, 436}, 30, 5300, 376},
      {"circler at a patroller's index", 58, {ActorCircler, 5300, 436}, 30, 5300, 376},
      {"dasher", 3, {ActorDasher, 5600, 480}, 10, 5450, 480},
      {"prop", 3, {ActorProp, 5400, 480}, 30, 5400, 480},
      {"patroller elsewhere stands", 59, {ActorPatroller, 5400, 480}, 30, 5400, 480},
      {"kind 11", 3, {11, 5400, 480}, 30, 5400, 480},
      {"kind -1", 3, {-1, 5400, 480}, 30, 5400, 480},
  };
  for (const auto& c : cases) {
    s = GameState{};
    // The enemy file refuses kinds past the last; the rules still leave
    // such an actor standing.
    const bool known = c.record.Kind >= 0 && c.record.Kind <= ActorFleer;
    EnemyRecord record = c.record;
    if (!known) record.Kind = ActorProp;
    Stage({{c.index, record}}, 5000);
    s.Actors[static_cast<size_t>(c.index)].Kind = c.record.Kind;
    Frames(c.frames);
    EXPECT_NEAR(A(c.index).X, c.x, 1e-6) << c.what;
    EXPECT_NEAR(A(c.index).Y, c.y, 1e-6) << c.what;
  }
}

TEST_F(ScrollerActors, FixedCentresPullTheirActorsOntoTheCircleOrSwayAtOnce) {
  const struct {
    int index;
    EnemyRecord record;
    int16_t scrollX;
    double centre, radius;
  } cases[] = {
      {26, {ActorCircler, 5150, 436}, 5000, 5200, 60},
      {38, {ActorCircler, 5500, 436}, 5000, 5500, 60},
      {39, {ActorCircler, 5700, 436}, 5000, 5700, 60},
      {58, {ActorPatroller, 8700, 480}, 8400, 8800, 200},
      {66, {ActorPatroller, 10800, 480}, 10400, 10800, 200},
      {67, {ActorPatroller, 11200, 480}, 10800, 11200, 200},
  };
  const double rad = 3.1415926535 / 180;
  for (const auto& c : cases) {
    s = GameState{};
    Stage({{c.index, c.record}}, c.scrollX);
    Frames(1);
    const bool circler = c.record.Kind == ActorCircler;
    // Phase 3 degrees: the circle starts at its right, the sway at its middle.
    const double expected = c.centre + c.radius * (circler ? std::cos(3 * rad) : std::sin(3 * rad));
    EXPECT_DOUBLE_EQ(A(c.index).X, expected) << "index " << c.index;
    Frames(29);
    EXPECT_NEAR(A(c.index).X, c.centre + (circler ? 0 : c.radius), 1e-6) << "index " << c.index;
    EXPECT_EQ(s.AnimateActors.Phase[static_cast<size_t>(c.index)], 90);
  }
}

TEST_F(ScrollerActors, OffScreenActorsWaitFrozenAndPhasesSurviveAReload) {
  Stage({{4, {ActorFlyer, 900, 436}}, {5, {ActorWalker, 300, 480}}, {6, {ActorShooter, 820, 480}}},
        0);
  Frames(10);
  EXPECT_EQ(A(4).X, 900);
  EXPECT_EQ(A(4).Y, 436);
  EXPECT_EQ(s.AnimateActors.Phase[4], 0);
  EXPECT_EQ(s.Random.Draws(), 0u) << "an off-screen shooter does not draw";
  EXPECT_EQ(A(5).X, 280);

  s.ScrollX = 300;
  PlaceActors(s);
  Frames(3);
  EXPECT_EQ(A(4).X, 891);
  EXPECT_EQ(s.AnimateActors.Phase[4], 30);
  std::string error;
  ASSERT_TRUE(LoadActors(s, dir.Path(), error)) << error;
  EXPECT_EQ(s.AnimateActors.Phase[4], 30) << "the wave goes on where it stood";
}

TEST_F(ScrollerActors, ADropperFallsOnceTheHeroIsNearAndRestsAboveTheGround) {
  // The hero's left edge is at 240 + 1000.
  Stage({{1, {ActorDropper, 1000 + 240 + 121, 100}}, {2, {ActorDropper, 1000 + 240 + 120, 100}},
         {3, {ActorDropper, 1000 + 100, 470}}},
        1000);
  Frames(4);
  EXPECT_EQ(A(1).Y, 100) << "more than 120 pixels right of the hero";
  EXPECT_EQ(A(2).Y, 100 + 0.5 + 1 + 1.5 + 2) << "falls faster every frame";
  EXPECT_EQ(A(3).Y, 475) << "left of the hero counts as near";

  // It goes on falling when the hero walks away again.
  s.ScrollX = 980;
  PlaceHero(s, 0);
  Frames(1);
  EXPECT_EQ(A(2).Y, 105 + 2.5);
  EXPECT_EQ(A(1).Y, 100);

  // Below 476 it is set there and stays.
  EXPECT_EQ(A(3).Y, 477.5);
  Frames(1);
  EXPECT_EQ(A(3).Y, 476);
  Frames(5);
  EXPECT_EQ(A(3).Y, 476);

  // A fresh visit starts the fall afresh.
  std::string error;
  ASSERT_TRUE(LoadActors(s, dir.Path(), error)) << error;
  s.ScrollX = 1000;
  PlaceHero(s, 0);
  PlaceActors(s);
  Frames(1);
  EXPECT_EQ(s.AnimateActors.Falling[1], 0);
  EXPECT_EQ(s.AnimateActors.FallSpeed[2], 0.5);
  EXPECT_EQ(A(2).Y, 100.5);
}

TEST_F(ScrollerActors, AFleerRunsRightWhileTheHeroIsWithinTwoHundredPixelsOrPast) {
  Stage({{1, {ActorFleer, 240 + 201, 480}}, {2, {ActorFleer, 240 + 200, 480}},
         {3, {ActorFleer, 100, 480}}},
        0);
  Frames(1);
  EXPECT_EQ(A(1).X, 441);
  EXPECT_EQ(A(2).X, 442);
  EXPECT_EQ(A(3).X, 102) << "follows a hero who has passed it";
  Frames(1);
  EXPECT_EQ(A(2).X, 442) << "now out of reach";
}

TEST_F(ScrollerActors, ShootersDrawEveryFrameAndFireAtOneInTwentyWhenTheirShotHasGone) {
  Stage({{2, {ActorShooter, 700, 480}}}, 0);
  int fired = 0;
  for (int frame = 0; frame < 2000; ++frame) {
    GameRandom peek = s.Random;
    const double r = peek.Next();
    const bool wasFlying = A(2).ShotActive == 1;
    Frames(1);
    ASSERT_EQ(s.Random.Draws(), static_cast<uint64_t>(frame + 1)) << "one draw per frame";
    const bool fires = !wasFlying && r < 0.05;
    if (fires) {
      ++fired;
      EXPECT_EQ(A(2).ShotX, 700 - 4 - 5) << "fired and moved in the same frame";
      EXPECT_EQ(A(2).ShotY, 486);
    }
    const bool flying = fires || (wasFlying && A(2).ShotRight >= 0);
    EXPECT_EQ(A(2).ShotActive, flying ? 1 : 0) << "frame " << frame;
  }
  EXPECT_GT(fired, 5);
}

TEST_F(ScrollerActors, TheGoalFiresWheneverItsShotHasLeftTheView) {
  Stage({{88, {ActorGoal, 500, 446}}}, 0);
  Frames(1);
  ASSERT_EQ(A(88).ShotActive, 1);
  EXPECT_EQ(A(88).ShotX, 496 - 5);
  const int16_t y = A(88).ShotY;
  EXPECT_EQ(y, 455) << "6 below the goal's top at 448.6";
  // 491 pixels to fly: the shot is still there after 98 more frames, gone
  // after 99 (its right edge left of the view), and the goal fires again
  // on the frame after.
  Frames(98);
  EXPECT_EQ(A(88).ShotActive, 1);
  EXPECT_EQ(A(88).ShotX, 1);
  EXPECT_EQ(A(88).ShotY, y) << "shots never change height";
  Frames(3);
  EXPECT_EQ(A(88).ShotActive, 1);
  EXPECT_EQ(A(88).ShotX, -14);
  Frames(1);
  EXPECT_EQ(A(88).ShotActive, 0);
  Frames(1);
  EXPECT_EQ(A(88).ShotActive, 1);
  EXPECT_EQ(A(88).ShotX, 491);
}

TEST_F(ScrollerActors, AGoalAtTheViewsLeftEdgeFiresEveryFrameWithoutAVisibleShot) {
  Stage({{88, {ActorGoal, 1000 - 20, 446}}}, 1000);
  for (int k = 0; k < 5; ++k) {
    AnimateActors(s);
    EXPECT_EQ(A(88).ShotActive, 0) << "retired by the placement right after firing";
    EXPECT_EQ(A(88).ShotX, 1000 - 24);
    s.Actors[88].ShotX = 0;  // shows each frame's firing
  }
}

// The actors after a mover are judged on or off screen by the placement the
// mover triggered; before any mover, by the previous frame's placement.
TEST_F(ScrollerActors, ActorsAtTheEdgeAreJudgedByTheLatestPlacement) {
  const struct {
    const char* what;
    int moverIndex;
    int16_t moverKind;
    double expected;
  } cases[] = {
      {"a walker before it re-places", 0, ActorWalker, 769 - 2},
      {"a prop before it does not", 0, ActorProp, 769},
      {"a fleer before it does not", 0, ActorFleer, 769},
      {"a walker after it comes too late", 9, ActorWalker, 769},
  };
  for (const auto& c : cases) {
    s = GameState{};
    Stage({{c.moverIndex, {c.moverKind, 300, 480}}, {5, {ActorWalker, 769, 480}}}, 0);
    // The hero has walked this frame: the view moved on without a placement.
    s.ScrollX = 3;
    PlaceHero(s, 0);
    AnimateActors(s);
    EXPECT_EQ(A(5).X, c.expected) << c.what;
  }
}

}  // namespace
}  // namespace pomute

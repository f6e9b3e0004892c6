// The side-scroller's frame: what the bat strikes, when the hero is hit,
// the finish, the return to the title, and state carried between visits.
#include <gtest/gtest.h>

#include "modes/scroller_frame.h"
#include "modes/scroller_hero.h"
#include "modes/scroller_world.h"
#include "scroller_support.h"
#include "shell/frame_loop.h"

namespace pomute {
namespace {

// A hero standing at world x 1240 (ScrollX 1000): box 1240..1272 x
// 480..512, bat box 1272..1288 x 484..508.
GameState StandingHero(int16_t swinging) {
  GameState s;
  s.ScrollX = 1000;
  // Must follow the ScrollX assignment: the hero's box is worked out from the view, 1000 + 240 =
  // 1240 for its left edge.
  PlaceHero(s, 0);
  s.Swinging = swinging;
  s.GameMode = ModeScroller;
  s.TitleReady = 1;
  return s;
}

// Places the actors again after each change, against the ScrollX already in s, so the view has to
// be set first. Repeated calls add actors to the same state.
void PutActor(GameState& s, int i, int16_t kind, double x, double y) {
  ActorRecord& a = s.Actors[static_cast<size_t>(i)];
  a.Kind = kind;
  a.X = x;
  a.Y = y;
  PlaceActors(s);
}

TEST(ScrollerHits, TheBatStrikesWhatItsBoxMeetsBoundsIncluded) {
  // Actors are 32 x 32 and touching edges count. An actor at x 1240 ends at 1272, exactly the
  // bat's left edge, and is struck; one at 1289 starts a pixel past the bat's right edge of 1288
  // and is not.
  const struct {
    const char* what;
    int16_t kind;
    double x, y;
    int16_t swinging;
    bool struck;
  } cases[] = {
      {"bat's right edge on the actor's left", ActorWalker, 1288, 470, 1, true},
      {"one pixel short", ActorWalker, 1289, 470, 1, false},
      {"actor's right edge on the bat's left", ActorWalker, 1272 - 32, 470, 1, true},
      {"actor's bottom on the bat's top", ActorFlyer, 1280, 484 - 32, 1, true},
      {"actor's top on the bat's bottom", ActorFlyer, 1280, 508, 1, true},
      {"just below the bat", ActorFlyer, 1280, 508.5, 1, false},
      {"not swinging", ActorWalker, 1280, 470, 0, false},
      {"shooter", ActorShooter, 1280, 470, 1, true},
      {"dasher", ActorDasher, 1280, 470, 1, true},
      {"fleer", ActorFleer, 1280, 470, 1, true},
      {"circler", ActorCircler, 1280, 470, 1, true},
      {"an unknown kind", 12, 1280, 470, 1, true},
      {"dropper survives", ActorDropper, 1280, 470, 1, false},
      {"prop survives", ActorProp, 1280, 470, 1, false},
      {"patroller survives", ActorPatroller, 1280, 470, 1, false},
  };
  for (const auto& c : cases) {
    GameState s = StandingHero(c.swinging);
    PutActor(s, 40, c.kind, c.x, c.y);
    int16_t ready = 1;
    // The result stays 0 even when something was struck: it reports the goal, and no case here
    // holds one.
    EXPECT_EQ(CheckScrollerHits(s, ready), 0) << c.what;
    EXPECT_EQ(s.Actors[40].Kind, c.struck ? 0 : c.kind) << c.what;
  }
}

TEST(ScrollerHits, OnlyTheCoresOfActorsAndShotsHitTheHero) {
  // An actor hurts only with a core that lies 12 pixels in from the left, right and bottom edges
  // checked here. At x 1260 the core starts at 1272 and touches the hero's right edge, a hit; at x
  // 1261 it starts at 1273 and misses.
  const struct {
    const char* what;
    int16_t kind;
    double x, y;
    bool hit;
  } actors[] = {
      {"hero's right edge at the actor's x + 11", ActorWalker, 1272 - 11, 480, false},
      {"at x + 12", ActorWalker, 1272 - 12, 480, true},
      {"hero's left edge at the actor's right - 12", ActorWalker, 1240 - 20, 480, true},
      {"at right - 11", ActorWalker, 1240 - 21, 480, false},
      {"hero's top at the actor's bottom - 12", ActorFlyer, 1250, 480 - 20, true},
      {"hero's top at bottom - 11", ActorFlyer, 1250, 480 - 21, false},
      {"a prop never hurts", ActorProp, 1250, 480, false},
      {"a dropper does", ActorDropper, 1250, 480, true},
      {"a patroller does", ActorPatroller, 1250, 480, true},
      {"a gone actor does not", 0, 1250, 480, false},
  };
  for (const auto& c : actors) {
    GameState s = StandingHero(0);
    PutActor(s, 12, c.kind, c.x, c.y);
    int16_t ready = 1;
    CheckScrollerHits(s, ready);
    EXPECT_EQ(s.GameMode, c.hit ? ModeTitle : ModeScroller) << c.what;
    EXPECT_EQ(s.TitleReady, c.hit ? 0 : 1) << c.what;
    EXPECT_EQ(ready, c.hit ? 0 : 1) << c.what;
  }
  // Shots are 16 x 16 and their core lies 6 pixels in. At ShotX 1230 it ends at 1230 + 16 - 6 =
  // 1240, the hero's left edge, and hits; at 1229 it ends one pixel short.
  const struct {
    const char* what;
    int16_t shotX, shotY, active;
    bool hit;
  } shots[] = {
      {"shot's x + 6 on the hero's right edge", 1272 - 6, 490, 1, true},
      {"x + 7", 1272 - 5, 490, 1, false},
      {"shot's right - 6 on the hero's left edge", 1240 - 10, 490, 1, true},
      {"right - 7", 1240 - 11, 490, 1, false},
      {"shot's bottom - 6 on the hero's top", 1250, 480 - 10, 1, true},
      {"bottom - 7", 1250, 480 - 11, 1, false},
      {"a retired shot", 1250, 490, 0, false},
  };
  for (const auto& c : shots) {
    GameState s = StandingHero(0);
    ActorRecord& a = s.Actors[30];
    a.ShotActive = c.active;
    a.ShotX = c.shotX;
    a.ShotY = c.shotY;
    PlaceShots(s);
    int16_t ready = 1;
    CheckScrollerHits(s, ready);
    EXPECT_EQ(s.GameMode, c.hit ? ModeTitle : ModeScroller) << c.what;
  }
}

TEST(ScrollerHits, OneSwingTakesTheGoalAndTwoOthersAndStruckActorsCannotHurt) {
  GameState s = StandingHero(1);
  s.RunScrollerMode.GoalTicks = 7;
  PutActor(s, 88, ActorGoal, 1280, 460);
  // Its core runs from x 1272 to 1280 and would touch the hero's right edge, so the bat's strikes
  // have to be settled before the hero is checked.
  PutActor(s, 5, ActorWalker, 1260, 480);  // on the hero as well as the bat
  PutActor(s, 70, ActorFlyer, 1285, 470);
  PutActor(s, 71, ActorProp, 1270, 480);
  int16_t ready = 1;
  EXPECT_EQ(CheckScrollerHits(s, ready), 1);
  EXPECT_EQ(s.Actors[88].Kind, 0);
  EXPECT_EQ(s.Actors[5].Kind, 0);
  EXPECT_EQ(s.Actors[70].Kind, 0);
  EXPECT_EQ(s.Actors[71].Kind, ActorProp);
  EXPECT_EQ(s.GameMode, ModeScroller) << "the walker was struck away first";
  EXPECT_EQ(ready, 1);

  // Struck and hit in one frame: back to the title, the goal left standing.
  s = StandingHero(1);
  s.RunScrollerMode.Goal = 0;
  s.RunScrollerMode.GoalTicks = 0;
  PutActor(s, 88, ActorGoal, 1280, 460);
  // The bat meets the dropper too but cannot remove it, and the dropper's core, x 1262 to 1270,
  // lies within the hero. One call therefore both reports the goal and sends the game back to the
  // title.
  PutActor(s, 6, ActorDropper, 1250, 480);
  EXPECT_EQ(CheckScrollerHits(s, ready), 1);
  EXPECT_EQ(s.GameMode, ModeTitle);
  EXPECT_EQ(ready, 0);
  EXPECT_EQ(s.RunScrollerMode.GoalTicks, 0) << "a hit leaves the finish alone";
}

struct ScrollerFrame : ::testing::Test {
  testing::FakePlatform machine;
  testing::ScratchDir dir;
  std::unique_ptr<Game> game;
  GameState* s = nullptr;

  void SetUp() override {
    testing::MakeDataFolder(dir.Path());
    game = std::make_unique<Game>(machine, dir.Path());
    std::string error;
    ASSERT_TRUE(StartUp(*game, 5, error)) << error;
    s = &game->State;
    s->GameMode = ModeScroller;
    s->TitleReady = 1;
  }
  void Frame(std::initializer_list<int> keys) {
    machine.Hold(keys);
    RunScrollerMode(*game);
  }
  ScrollerFrameState& F() { return s->RunScrollerMode; }
};

TEST_F(ScrollerFrame, TheFirstFrameLoadsTheStageAndPlaysOn) {
  testing::WriteEnemyFile(dir.Path(), {{0, {ActorWalker, 700, 480}}});
  // A leftover view position. Loading the stage sets it back to 0 before the hero walks 3 pixels,
  // which gives 3 rather than 503.
  s->ScrollX = 500;
  Frame({VkRight});
  EXPECT_EQ(F().Ready, 1);
  EXPECT_EQ(s->ScrollX, 3);
  EXPECT_EQ(s->Actors[0].X, 698);
  EXPECT_EQ(s->ActorsPrimed, 1);
  Frame({VkRight});
  EXPECT_EQ(s->ScrollX, 6) << "loaded once per visit";
}

TEST_F(ScrollerFrame, WithButtonOneHeldTheFinishReturnsToTheTitleOnItsHundredthFrame) {
  // The goal stands at the bat and bobs down into it on the first frame.
  testing::WriteEnemyFile(dir.Path(), {{88, {ActorGoal, 280, 446}}});
  // Loading the stage keeps the phases, and the goal bobs 30 pixels in steps of 5 degrees. From 85
  // the first frame reaches 90, so the goal's top goes to 446 + 30 = 476 and its bottom to 508,
  // well into the bat's rows 484 to 508. From phase 0 its bottom would be near 481 and the bat
  // would miss.
  s->AnimateActors.Phase[88] = 85;
  Frame({VkZ, VkRight});
  ASSERT_EQ(F().Goal, 1);
  EXPECT_EQ(F().GoalTicks, 1);
  EXPECT_EQ(s->Actors[88].Kind, 0);
  const int16_t scroll = s->ScrollX;
  // The striking frame already counted once on the animation clock, so the flips fall on frames
  // 11, 22 and so on up to 99, nine of them within the loop.
  int flips = 0;
  int16_t frame = F().AnimFrame;
  for (int k = 2; k < FinishWait; ++k) {
    Frame({VkZ, VkRight});
    ASSERT_EQ(s->GameMode, ModeScroller) << "finish frame " << k;
    if (F().AnimFrame != frame) ++flips, frame = F().AnimFrame;
  }
  EXPECT_EQ(F().GoalTicks, 99);
  EXPECT_EQ(s->ScrollX, scroll) << "nothing moves";
  EXPECT_EQ(s->Swinging, 1) << "the hero keeps his pose";
  EXPECT_EQ(F().SwingTicks, 1);
  EXPECT_EQ(F().SwingCooldown, 1);
  EXPECT_EQ(flips, 9) << "the enemies still flip every 11th frame";
  Frame({VkZ});
  EXPECT_EQ(s->GameMode, ModeTitle);
  EXPECT_EQ(s->TitleReady, 0);
  EXPECT_EQ(F().Ready, 0);
  EXPECT_EQ(F().Goal, 0);
  EXPECT_EQ(F().GoalTicks, 0);
}

TEST_F(ScrollerFrame, TheFinishWaitsForButtonOneWithoutLeavingItsRange) {
  testing::WriteEnemyFile(dir.Path(), {{88, {ActorGoal, 280, 446}}});
  s->AnimateActors.Phase[88] = 85;
  Frame({VkZ});
  ASSERT_EQ(F().Goal, 1);
  // 40000 passes 32767, the most a signed 16-bit counter holds, so a tick count of that size that
  // kept climbing would wrap below zero and fail the check against FinishWait.
  for (int k = 0; k < 40000; ++k) Frame({VkX});
  EXPECT_EQ(s->GameMode, ModeScroller);
  EXPECT_GE(F().GoalTicks, FinishWait);
  Frame({VkZ});
  EXPECT_EQ(s->GameMode, ModeTitle);
}

TEST_F(ScrollerFrame, AGoalStruckAsTheHeroIsHitFinishesOnTheNextVisit) {
  testing::WriteEnemyFile(dir.Path(), {{88, {ActorGoal, 280, 446}}, {7, {ActorDropper, 250, 480}}});
  s->AnimateActors.Phase[88] = 85;
  Frame({VkZ});
  ASSERT_EQ(s->GameMode, ModeTitle) << "hit by the dropper";
  EXPECT_EQ(F().Goal, 1);
  EXPECT_EQ(F().GoalTicks, 1);
  EXPECT_EQ(F().Ready, 0);
  EXPECT_EQ(s->Swinging, 1) << "the swing is left as it stood";

  s->GameMode = ModeScroller;
  // The hit cleared Ready but kept Goal and GoalTicks. This visit therefore loads the stage and
  // goes straight on with the finish count at 2, without moving the hero or checking hits.
  Frame({VkRight});
  EXPECT_EQ(F().Ready, 1);
  EXPECT_EQ(s->Actors[88].Kind, ActorGoal) << "the enemies are loaded again";
  EXPECT_EQ(s->ScrollX, 0) << "and stand frozen";
  EXPECT_EQ(F().GoalTicks, 2);
  EXPECT_EQ(s->GameMode, ModeScroller) << "the dropper does not hit again";
  for (int k = 3; k < FinishWait; ++k) Frame({VkZ});
  EXPECT_EQ(s->GameMode, ModeScroller);
  Frame({VkZ});
  EXPECT_EQ(s->GameMode, ModeTitle);
}

TEST_F(ScrollerFrame, AMissingEnemyFileStopsTheGameWithOneLine) {
  const int presents = machine.Presents;
  // This test writes no enemy file, so the load on the mode's first frame fails. RunFrame is
  // called in place of Frame because it turns that failure into a false result and holds back the
  // picture.
  EXPECT_FALSE(RunFrame(*game));
  EXPECT_NE(game->FatalError.find("敵データ.txt: file not found"), std::string::npos)
      << game->FatalError;
  EXPECT_EQ(machine.Presents, presents) << "the frame is not shown";
  EXPECT_EQ(F().Ready, 0);
}

}  // namespace
}  // namespace pomute

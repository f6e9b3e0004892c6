// The side-scroller's world: reading the enemy file, starting the stage, and
// placing actors and shots relative to the view.
#include <gtest/gtest.h>

#include "modes/scroller_world.h"
#include "scroller_support.h"

namespace pomute {
namespace {

// Checks how PlaceActors and PlaceShots turn world positions into screen positions, then how
// LoadActors fills a GameState from a file in a scratch folder. The placing tests set ScrollX and
// one actor by hand. The loading tests put odd values into the state first, to tell what a load
// resets from what it leaves. A successful load also places the hero and the actors, so their
// screen fields are ready without a further call.
TEST(ScrollerWorld, ActorsTouchingTheViewAreOnScreenWithRoundedPositions) {
  const struct {
    double offset, y;  // X - ScrollX, Y
    int16_t screenX, screenY;
  } cases[] = {
      {-32, 480, -32, 480},    // right edge on the view's left edge
      {-32.5, 480, 0, 0},      // half a pixel further: off screen
      {768, 480, 768, 480},    // left edge on the view's right edge, outside the picture
      {768.5, 480, 0, 0},
      {10.5, 100.5, 10, 100},  // halves to even
      {11.5, 101.5, 12, 102},
      {300, 0.4, 300, 0},      // a y that rounds to 0 marks it off screen
  };
  for (const auto& c : cases) {
    GameState s;
    s.ScrollX = 999;
    s.Actors[7].X = 999 + c.offset;
    s.Actors[7].Y = c.y;
    PlaceActors(s);
    EXPECT_EQ(s.Actors[7].ScreenX, c.screenX) << "offset " << c.offset;
    EXPECT_EQ(s.Actors[7].ScreenY, c.screenY) << "offset " << c.offset;
    // Right and Bottom are worked out for an actor off screen too; they are world positions and do
    // not depend on the view.
    EXPECT_EQ(s.Actors[7].Right, s.Actors[7].X + 32);
    EXPECT_EQ(s.Actors[7].Bottom, c.y + 32);
  }
}

// A shot is 16 pixels wide and the view 768. At 999 - 16 its right edge just touches the view and
// it stays active; one pixel further left, or one past 999 + 768, clears ShotActive.
TEST(ScrollerWorld, AShotOutOfViewIsRetiredWhereAnActorOnlyWaits) {
  const struct {
    int16_t shotX;
    int16_t active;
  } cases[] = {{999 - 16, 1}, {999 - 17, 0}, {999 + 768, 1}, {999 + 769, 0}};
  for (const auto& c : cases) {
    GameState s;
    s.ScrollX = 999;
    ActorRecord& a = s.Actors[3];
    a.ShotActive = 1;
    a.ShotX = c.shotX;
    a.ShotY = 300;
    a.X = c.shotX;  // an actor in the same place
    PlaceShots(s);
    PlaceActors(s);
    EXPECT_EQ(a.ShotActive, c.active) << "shot x " << c.shotX;
    EXPECT_EQ(a.ShotRight, c.shotX + 16);
    EXPECT_EQ(a.ShotBottom, 316);
    if (c.active == 1) {
      EXPECT_EQ(a.ShotScreenX, c.shotX - 999);
      EXPECT_EQ(a.ShotScreenY, 300);
    }
  }
  // An actor whose right edge is one pixel left of the view is merely off
  // screen, and on screen again once the view comes back to it.
  GameState s;
  s.ScrollX = 999;
  s.Actors[3].X = 999 - 33;
  s.Actors[3].Y = 480;
  PlaceActors(s);
  EXPECT_EQ(s.Actors[3].ScreenY, 0);
  s.ScrollX = 996;
  // With the view at 996 the right edge, 966 + 32 = 998, is inside again, and the screen x is 966
  // - 996 = -30.
  PlaceActors(s);
  EXPECT_EQ(s.Actors[3].ScreenY, 480);
  EXPECT_EQ(s.Actors[3].ScreenX, -33 + 3);
}

struct ScrollerEnemyFile : ::testing::Test {
  testing::ScratchDir dir;
  GameState s;
  std::string error;
};

TEST_F(ScrollerEnemyFile, LoadingStartsTheStageWithEveryActorFromTheFile) {
  // Places the first and the last of the 89 records; those between are kind 0.
  testing::WriteEnemyFile(dir.Path(), {{0, {ActorWalker, 700, 480}}, {88, {ActorGoal, 15270, 446}}});
  s.ScrollX = 1234;
  s.HeroTop = 421;
  s.ActorsPrimed = 1;
  s.Actors[0].ShotActive = 1;
  s.Actors[0].ShotX = 55;
  s.Actors[89].Kind = 0;
  s.Actors[99].X = 40;
  s.Swinging = 1;
  s.RunScrollerMode.SwingTicks = 7;
  ASSERT_TRUE(LoadActors(s, dir.Path(), error)) << error;
  EXPECT_EQ(s.ScrollX, 0);
  EXPECT_EQ(s.HeroLeft, 240);
  EXPECT_EQ(s.HeroTop, 480);
  EXPECT_EQ(s.ActorsPrimed, 0);
  EXPECT_EQ(s.Actors[0].Kind, ActorWalker);
  EXPECT_EQ(s.Actors[0].ScreenX, 700);
  EXPECT_EQ(s.Actors[0].ShotActive, 0);
  EXPECT_EQ(s.Actors[0].ShotX, 55) << "an old shot keeps its place, inactive";
  EXPECT_EQ(s.Actors[88].Kind, ActorGoal);
  EXPECT_EQ(s.Actors[88].X, 15270);
  // The goal at 15270 is far right of a view that starts at 0, so its screen y is 0, the
  // off-screen mark.
  EXPECT_EQ(s.Actors[88].ScreenY, 0);
  EXPECT_EQ(s.Actors[1].Kind, 0);
  EXPECT_EQ(s.Actors[99].X, 40) << "records past the file are not touched";
  EXPECT_EQ(s.RunScrollerMode.SwingTicks, 7) << "the hero's counters carry over";

  // Enemies struck away in one visit are all back in the next.
  s.Actors[0].Kind = 0;
  // Moved as well as struck, so the reload has to restore the position and not just the kind.
  s.Actors[0].X = 100;
  ASSERT_TRUE(LoadActors(s, dir.Path(), error)) << error;
  EXPECT_EQ(s.Actors[0].Kind, ActorWalker);
  EXPECT_EQ(s.Actors[0].X, 700);
}

TEST_F(ScrollerEnemyFile, AnyMixOfSeparatorsAndNumbersPastTheLastRecordAreFine) {
  std::string text;
  // Even records read as 4, 300, 436 through a plus sign and an exponent; odd ones as 1, 2.5, 480
  // with blanks and a tab between the values.
  for (int i = 0; i < EnemyRecords; ++i) text += i % 2 ? "1 , 2.5\t480\n" : "4,+3e2,436 ";
  // Words would be refused as a value, so success shows that reading stops after 89 × 3 = 267
  // values.
  text += "what follows is never read";
  testing::WriteFile(dir.Path() / EnemyFilePath, text);
  ASSERT_TRUE(LoadActors(s, dir.Path(), error)) << error;
  EXPECT_EQ(s.Actors[0].Kind, ActorFlyer);
  EXPECT_EQ(s.Actors[0].X, 300);
  EXPECT_EQ(s.Actors[88].Y, 436);
  EXPECT_EQ(s.Actors[1].X, 2.5);
}

// Most broken lines stand in front of a complete file, so the bad value is what gets reported and
// not a shortage. Values and records count from 1: with three values to a record, value 4 is the
// kind of record 2. Cutting the full text at its last comma drops one y and leaves 266 values.
TEST_F(ScrollerEnemyFile, AMissingOrBrokenFileNamesItselfAndWhatIsWrong) {
  const std::string full = testing::EnemyFileText({});
  const struct {
    std::string text;  // empty: no file at all
    std::string message;
  } cases[] = {
      {"", "敵データ.txt: file not found"},
      {"1,2,3\n4,5", "敵データ.txt: the file ends after 5 values (line 2), but 89 enemies need 267"},
      {full.substr(0, full.rfind(',')), "the file ends after 266 values"},
      {"1,2,3\nwalker,5,6\n" + full, "敵データ.txt: value 4 (line 2): kind 'walker' is not a decimal integer"},
      {"1,2,3\n40000,5,6\n" + full, "value 4 (line 2): kind '40000' lies outside -32768..32767"},
      {"1.5,2,3\n" + full, "value 1 (line 1): kind '1.5' is not a decimal integer"},
      {"1,2,3\n1,x5,6\n" + full, "value 5 (line 2): x 'x5' is not a decimal number"},
      {"1,2,nan\n" + full, "value 3 (line 1): y 'nan' is not a decimal number"},
      {"1,2,3\n1,5,32001\n" + full, "value 6 (line 2): y '32001' lies outside -32000..32000"},
      {"1,2,-32000.5\n" + full, "y '-32000.5' lies outside -32000..32000"},
      {"1,2," + std::string(1000000, '0') + "32001\n" + full,
       "y '00000000000000000000000000000000...' (1000005 bytes) lies outside -32000..32000"},
      {"1,2,3\n11,5,6\n" + full, "value 4 (line 2): record 2 has kind '11', not one of 0 to 10"},
      {"-1,2,3\n" + full, "value 1 (line 1): record 1 has kind '-1', not one of 0 to 10"},
  };
  for (const auto& c : cases) {
    // Clears away the previous case's file, so that the case with empty text really finds none.
    std::filesystem::remove(dir.Path() / EnemyFilePath);
    if (!c.text.empty()) testing::WriteFile(dir.Path() / EnemyFilePath, c.text);
    s = GameState{};
    // Marks that a partial load would overwrite. Several cases begin with a valid record, which
    // must not reach the state before the rest has been checked.
    s.ScrollX = 30;
    s.Actors[0].Kind = ActorProp;
    error.clear();
    EXPECT_FALSE(LoadActors(s, dir.Path(), error));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    EXPECT_LT(error.size(), 200u) << "a long value is cut short";
    EXPECT_EQ(s.ScrollX, 30) << "nothing changes: " << c.message;
    EXPECT_EQ(s.Actors[0].Kind, ActorProp) << c.message;
  }
}

}  // namespace
}  // namespace pomute

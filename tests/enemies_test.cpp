// The shipped enemy file: its records, the six actors whose places the
// enemy motions rely on, and a goal the hero can actually strike.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "shell/number_reader.h"

namespace pomute {
namespace {

const std::filesystem::path EnemyFile = std::filesystem::path(POMUTE_DATA_DIR) / "データ/敵データ.txt";

enum Kind { Walker = 1, Shooter, Goal, Flyer, Dropper, Circler, Dasher, Prop, Patroller, Fleer };

struct Actor {
  int Kind;
  double X, Y;
};

class Enemies : public ::testing::Test {
 protected:
  void SetUp() override {
    NumberReader reader;
    std::string error;
    ASSERT_TRUE(reader.Open(EnemyFile, error)) << error;
    std::vector<std::string> tokens;
    while (auto t = reader.Next()) tokens.push_back(t->Text);
    ASSERT_EQ(tokens.size(), 267u) << "89 records of kind, x and y";
    for (size_t i = 0; i < tokens.size(); i += 3) {
      int16_t kind = 0;
      double x = 0, y = 0;
      ASSERT_TRUE(ParseInt16(tokens[i], kind, error)) << "record " << i / 3 << ": " << error;
      ASSERT_TRUE(ParseReal(tokens[i + 1], x, error)) << "record " << i / 3 << ": " << error;
      ASSERT_TRUE(ParseReal(tokens[i + 2], y, error)) << "record " << i / 3 << ": " << error;
      actors.push_back({kind, x, y});
    }
  }
  std::vector<Actor> actors;
};

// The view's left edge stops at 15000 and the hero stands 240 into it; his
// bat box spans 32 to 48 pixels right of his left edge.
constexpr double LastHeroLeft = 15000 + 240;
constexpr double FurthestBatReach = LastHeroLeft + 48;

TEST_F(Enemies, EveryRecordIsAKnownKindInWorldOrder) {
  for (size_t i = 0; i < actors.size(); ++i) {
    EXPECT_GE(actors[i].Kind, Walker) << "record " << i;
    EXPECT_LE(actors[i].Kind, Fleer) << "record " << i;
    EXPECT_GE(actors[i].X, 0) << "record " << i;
    EXPECT_LE(actors[i].X, FurthestBatReach) << "record " << i;
    if (i > 0) {
      EXPECT_GE(actors[i].X, actors[i - 1].X) << "record " << i;
    }
  }
}

// Circlers 26, 38, 39 and patrollers 58, 66, 67 move about fixed centres;
// their records must hold those kinds and stand near those centres, or the
// first frame on screen throws them across the world.
TEST_F(Enemies, TheActorsWithFixedCentresStandNearThem) {
  const struct {
    int index, kind;
    double centre;
  } fixed[] = {{26, Circler, 5200},    {38, Circler, 5500},     {39, Circler, 5700},
               {58, Patroller, 8800},  {66, Patroller, 10800}, {67, Patroller, 11200}};
  for (const auto& f : fixed) {
    EXPECT_EQ(actors[f.index].Kind, f.kind) << "record " << f.index;
    EXPECT_NEAR(actors[f.index].X, f.centre, 100) << "record " << f.index;
  }
}

// A y that rounds to 0 marks an actor as off screen, and kinds that walk,
// dash, stand or sway keep the y they are given: they must start on the
// ground (feet at the window's bottom, y 512).
TEST_F(Enemies, GroundActorsStandOnTheGroundAndNoneStartsOffScreen) {
  for (size_t i = 0; i < actors.size(); ++i) {
    const Actor& a = actors[i];
    EXPECT_GE(a.Y, 1) << "record " << i;
    EXPECT_LE(a.Y, 480) << "record " << i;
    const bool grounded = a.Kind == Walker || a.Kind == Shooter || a.Kind == Dasher ||
                          a.Kind == Prop || a.Kind == Patroller || a.Kind == Fleer;
    if (grounded) {
      EXPECT_EQ(a.Y, 480) << "record " << i << " kind " << a.Kind;
    }
  }
}

TEST_F(Enemies, ThereIsOneGoalAndTheBatCanReachIt) {
  int goals = 0;
  for (const Actor& a : actors) {
    if (a.Kind != Goal) continue;
    ++goals;
    EXPECT_LE(a.X, FurthestBatReach) << "beyond the last place the bat reaches";
  }
  EXPECT_EQ(goals, 1);
}

// The mode would end on its first frame if an enemy started on the hero
// (world x 240 to 272, standing on the ground).
TEST_F(Enemies, NoneStartsOnTheHero) {
  for (size_t i = 0; i < actors.size(); ++i) {
    const Actor& a = actors[i];
    if (a.Kind == Prop) continue;
    const bool across = 240 <= a.X + 32 - 12 && 272 >= a.X + 12;
    const bool down = 480 <= a.Y + 32 - 12 && 512 >= a.Y + 12;
    EXPECT_FALSE(across && down) << "record " << i;
  }
}

// Gentle to hard: the kinds that shoot, fall, dash or cannot be struck away
// crowd the last third of the world more than the first.
TEST_F(Enemies, TheWorldGetsHarderTowardsTheGoal) {
  int first = 0, last = 0;
  for (const Actor& a : actors) {
    const bool hard = a.Kind == Shooter || a.Kind == Dropper || a.Kind == Dasher ||
                      a.Kind == Patroller;
    if (!hard) continue;
    if (a.X < 5000) ++first;
    if (a.X >= 10000) ++last;
  }
  EXPECT_GT(last, first);
}

}  // namespace
}  // namespace pomute

// The person-like bot: it never reacts to a change of the ball's course
// sooner than its reaction time, and a more skilled one loses fewer balls.
#include <gtest/gtest.h>

#include <cmath>

#include "autoplay/person_bot.h"
#include "autoplay/virtual_pad.h"
#include "shell/frame_loop.h"
#include "test_support.h"

namespace pomute::autoplay {
namespace {

// The first normal board of the shipped data, from its first round; its
// best scores and stages reached live in a scratch folder, never in the
// shipped data's.
struct Board {
  testing::ScratchDir saves;
  VirtualPad pad;
  Game game{pad, POMUTE_DATA_DIR};
  explicit Board(uint32_t seed) {
    game.SaveDir = saves.Path();
    std::string error;
    EXPECT_TRUE(StartUp(game, seed, error)) << error;
    game.IsDemo = true;
    game.State.GameMode = ModeStages;
    game.State.TitleReady = 1;
  }
  void Frame(Keys keys) {
    pad.Hold(keys);
    ASSERT_TRUE(RunFrame(game));
  }
};

TEST(PersonBot, NeverReactsToAChangeOfTheBallsCourseSoonerThanItsReactionTime) {
  for (const int level : {1, 5, 10}) {
    // One game played to a moment with the ball in flight...
    Board board(3);
    PersonBot bot(level, 7);
    std::vector<Keys> played;
    while (board.game.State.BallLive == 0 || board.game.State.Ball.Y > 300 ||
           board.game.State.Ball.Angle > 180) {
      played.push_back(bot.Next(board.game.State));
      board.Frame(played.back());
      ASSERT_LT(played.size(), 3000u);
    }
    // ...then once as it goes on and once with the ball turned round, each
    // with a fresh bot of the same seed that has seen the same frames.
    GameState turned = board.game.State;
    turned.Ball.Angle = 360 - turned.Ball.Angle;
    turned.StepReady = 0;
    std::vector<Keys> keys[2];
    for (int branch = 0; branch < 2; ++branch) {
      Board b(3);
      PersonBot same(level, 7);
      for (const Keys k : played) {
        EXPECT_EQ(same.Next(b.game.State), k);
        b.Frame(k);
      }
      if (branch == 1) b.game.State = turned;
      for (int i = 0; i < 60; ++i) {
        keys[branch].push_back(same.Next(b.game.State));
        b.Frame(keys[branch].back());
      }
    }
    size_t first = 0;
    while (first < keys[0].size() && keys[0][first] == keys[1][first]) ++first;
    const int shortest = ShortestDelay(SkillOf(level));
    EXPECT_GE(first, static_cast<size_t>(shortest)) << "skill " << level << " reacted after " << first << " frames";
    EXPECT_LT(first, keys[0].size()) << "skill " << level << " never reacted to the turned ball";
  }
  EXPECT_EQ(SkillOf(1).DelayFrames, 15);   // 250 ms
  EXPECT_EQ(SkillOf(10).DelayFrames, 7);   // 120 ms
}

TEST(PersonBot, MisjudgesWhereTheBallComesDownByLessTheMoreSkilledItIs) {
  // A ball dropping straight down the middle of an empty board: the bat
  // zone's left edge should go to 248 to meet it.
  auto spread = [](int level) {
    double sum = 0, squares = 0;
    constexpr int kBots = 40;
    for (uint32_t seed = 1; seed <= kBots; ++seed) {
      Board board(1);
      GameState& s = board.game.State;
      for (int i = 0; i < 60; ++i) board.Frame(NoKeys);  // the round set-up and its banner
      s.Grid = StageGrid{};
      s.BallLive = 1;
      s.Ball.X = 256;
      s.Ball.Y = 40;
      s.Ball.Angle = 270;
      s.Ball.Speed = 2;
      s.StepReady = 0;
      PersonBot bot(level, seed);
      for (int i = 0; i < 40; ++i) board.Frame(bot.Next(s) & ~(KeyLeft | KeyRight));
      const double error = bot.TargetX() - 248.0;
      sum += error;
      squares += error * error;
    }
    const double mean = sum / kBots;
    return std::sqrt(squares / kBots - mean * mean);
  };
  const double beginner = spread(1);
  const double practised = spread(10);
  EXPECT_GT(beginner, 4 * practised) << "skill 1 misjudged by " << beginner << " px, skill 10 by " << practised;
  EXPECT_LT(practised, 15) << "skill 10 misjudged by " << practised << " px";
  EXPECT_GT(practised, 0.5) << "skill 10 judged exactly";
}

TEST(PersonBot, AMoreSkilledPlayerLosesFewerBalls) {
  auto lost = [](int level) {
    int balls = 0;
    for (uint32_t seed = 1; seed <= 3; ++seed) {
      Board board(seed);
      PersonBot bot(level, seed);
      int lives = board.game.State.Player.Lives;
      for (int frame = 0; frame < 3000 && board.game.State.GameMode == ModeStages; ++frame) {
        board.Frame(bot.Next(board.game.State));
        if (board.game.State.Player.Lives < lives) ++balls;
        lives = board.game.State.Player.Lives;
        if (board.game.State.RunStageMode.OverOn == 1) {
          ++balls;
          break;
        }
      }
    }
    return balls;
  };
  const int beginner = lost(1);
  const int practised = lost(10);
  EXPECT_GT(beginner, practised + 2) << "skill 1 lost " << beginner << " balls, skill 10 " << practised;
}

}  // namespace
}  // namespace pomute::autoplay

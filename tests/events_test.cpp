// The frame's event list as the drivers fill it: what each scene of play
// reports, on which frame, and only once; and that the list is emptied as
// every frame's driver starts.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "modes/scroller_frame.h"
#include "played_game.h"

namespace pomute {
namespace {

// Plays real scenes through the game's drivers and checks which events they report, on which
// frames and how often. After each frame the fixture copies the game's event list into a log with
// the frame number, because the next driver empties that list. Tests steer the game with keys or
// by writing its state, run some frames, then query the log by event kind. The log grows until it
// is cleared, so counts cover everything since the last clear.
struct Logged {
  int64_t Frame;
  FrameEvent Event;
};

struct EventsFixture : ::testing::Test, testing::PlayedGame {
  std::vector<Logged> log;

  void AfterFrame() override {
    // The counter still names the frame just played, starting at 0, so a test that reads it before
    // calling Frame gets the number its events will carry.
    for (const FrameEvent& e : game->Events.List()) log.push_back({frame, e});
  }
  // A stage mode past its start banner.
  void Play(int16_t row) {
    // Fifty frames let the banner run out; the clear then drops whatever entering the mode
    // reported.
    Choose(row);
    Frames(50);
    log.clear();
  }

  // The frames on which `kind` was reported (with `detail`, when given).
  std::vector<int64_t> FramesOf(GameEvent kind, std::optional<int32_t> detail = {}) const {
    // A frame is listed once per matching report, so the size counts reports, and equality with a
    // one-entry list also rules out repeats.
    std::vector<int64_t> frames;
    for (const Logged& l : log)
      if (l.Event.Kind == kind && (!detail || l.Event.Detail == *detail)) frames.push_back(l.Frame);
    return frames;
  }
  std::optional<FrameEvent> First(GameEvent kind) const {
    for (const Logged& l : log)
      if (l.Event.Kind == kind) return l.Event;
    return std::nullopt;
  }
};

using At = std::vector<int64_t>;

TEST_F(EventsFixture, TheTitleReportsTheCursorAndTheChoice) {
  s->Title.Cursor = 0;
  Frame({VkDown});
  Frames(3, {VkDown});  // held: the next step comes ten frames on
  Frame();
  Frame({VkZ});
  // Frames 0 to 3 hold Down, 4 releases it and 5 presses Z: one cursor step and one choice are all
  // that may be logged.
  EXPECT_EQ(FramesOf(GameEvent::TitleCursor, 1), At({0}));
  EXPECT_EQ(FramesOf(GameEvent::TitleChoice, ModeBlockCount), At({5}));
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(EventsFixture, TheBatReportsContactsSwingsAndMisses) {
  Play(0);
  Frame({VkX});  // the resting ball served with a swing
  EXPECT_EQ(FramesOf(GameEvent::SwingStarted, 1).size(), 1u);
  EXPECT_EQ(FramesOf(GameEvent::SwingContact, 1).size(), 1u);
  Frames(40);
  EXPECT_TRUE(FramesOf(GameEvent::SwingMissed).empty()) << "the serving swing met the ball";

  log.clear();
  Fly(256, 100, 90);
  const int64_t start = frame;
  Frame({VkX});  // a swing with the ball far away
  Frames(40);
  EXPECT_EQ(FramesOf(GameEvent::SwingStarted), At({start}));
  // A normal swing gains 6 a frame and ends at 180: 30 frames.
  EXPECT_EQ(FramesOf(GameEvent::SwingMissed), At({start + 29}));
  EXPECT_TRUE(FramesOf(GameEvent::SwingContact).empty());
}

TEST_F(EventsFixture, ABuntServeAndABuntBackAreSoftContacts) {
  Play(0);
  Frame({VkZ});
  EXPECT_EQ(FramesOf(GameEvent::BuntContact).size(), 1u);
  EXPECT_TRUE(FramesOf(GameEvent::SwingContact).empty());
  // A rebounded ball coming down onto the held bunt.
  log.clear();
  // The ball falls, marked as rebounded and with the cooldown cleared so that it can be met again.
  // Three held frames must still give one report.
  Fly(264, 440, 270);
  s->Ball.Rebounded = 1;
  s->Player.HitCooldown = 0;
  Frames(3, {VkZ});
  EXPECT_EQ(FramesOf(GameEvent::BuntContact).size(), 1u);
}

TEST_F(EventsFixture, TheWallsReportEachRebound) {
  Play(0);
  // Angles are in degrees: 0 is right, 90 up, 180 left and 270 down, while y grows downwards.
  Fly(4, 300, 180);  // into the left wall
  Frames(3);
  Fly(500, 300, 0);  // into the right wall
  Frames(3);
  EXPECT_EQ(FramesOf(GameEvent::WallBounce).size(), 2u);
}

// A block kind and the runs on the board when it is struck. BlockStruck is expected in every case;
// an event named in neither list is not checked.
struct KindCase {
  int16_t Kind;
  int16_t RunsBefore;
  std::vector<GameEvent> AlsoReported;
  std::vector<GameEvent> NotReported;
};

struct BlockKinds : EventsFixture, ::testing::WithParamInterface<KindCase> {};

TEST_P(BlockKinds, AStruckBlockReportsItsKindAndWhatItDid) {
  const KindCase& c = GetParam();
  Play(5);  // the hybrid stages, where the plays score
  s->Teams[0].Runs = c.RunsBefore;
  Kind(10, 4) = c.Kind;
  // The cell at row 10, column 4 starts at x 64 * 4 = 256 and y 16 * 10 = 160, so the ball starts
  // 24 pixels inside its left edge and 24 below its bottom, and rises into it.
  Fly(280, 200, 90);
  Frames(20);
  ASSERT_EQ(FramesOf(GameEvent::BlockStruck, c.Kind).size(), 1u) << "kind " << c.Kind;
  const int64_t hit = FramesOf(GameEvent::BlockStruck, c.Kind)[0];
  for (const GameEvent e : c.AlsoReported) {
    const auto at = FramesOf(e);
    ASSERT_FALSE(at.empty()) << EventName(e) << " for kind " << c.Kind;
    // A bomb's blast comes when its ten-frame countdown runs out.
    EXPECT_EQ(at[0], e == GameEvent::BombBlast ? hit + 9 : hit) << EventName(e);
  }
  for (const GameEvent e : c.NotReported)
    EXPECT_TRUE(FramesOf(e).empty()) << EventName(e) << " for kind " << c.Kind;
}

// Kind 18 comes twice because its result depends on the runs: silent at 0, opening the lock at 1.
// Kind 21 is tried with 4 runs.
INSTANTIATE_TEST_SUITE_P(
    Families, BlockKinds,
    ::testing::Values(KindCase{1, 0, {}, {GameEvent::BombBlast, GameEvent::RunScored}},
                      KindCase{3, 0, {}, {GameEvent::LockOpened}},
                      KindCase{4, 0, {}, {}}, KindCase{5, 0, {}, {}}, KindCase{6, 0, {}, {}},
                      KindCase{7, 0, {}, {}}, KindCase{16, 0, {}, {}}, KindCase{17, 0, {}, {}},
                      KindCase{8, 0, {}, {GameEvent::RunScored}},
                      KindCase{11, 0, {GameEvent::RunScored}, {}},
                      KindCase{15, 0, {GameEvent::BombBlast}, {}},
                      KindCase{18, 0, {}, {GameEvent::LockOpened}},
                      KindCase{18, 1, {GameEvent::LockOpened}, {}},
                      KindCase{21, 4, {GameEvent::LockOpened}, {}}));

TEST_F(EventsFixture, ALostBallIsReportedOnceAndTheLastOneEndsTheGame) {
  // The stored best. The end event must carry this 10 as its Best, not the 25 scored below.
  testing::WriteFile(dir.Path() / "user_data/打点王.txt", "10\r\n");
  Play(0);
  // y 600 is below the 512-pixel window, so the falling ball is lost on the next frame.
  Fly(256, 600, 270);
  Frame();
  EXPECT_EQ(FramesOf(GameEvent::BallLost).size(), 1u);
  Frames(50);  // the next round and its start banner
  EXPECT_EQ(FramesOf(GameEvent::StartBanner, 0).size(), 1u);

  log.clear();
  // With no lives left the next loss ends the game. The 110 frames reach the return to the title,
  // and the loss must not be reported again on the way.
  s->Player.Lives = 0;
  s->Player.Score = 25;
  const int64_t lost = frame;
  Fly(256, 600, 270);
  Frames(110);
  EXPECT_EQ(FramesOf(GameEvent::BallLost), At({lost}));
  EXPECT_EQ(FramesOf(GameEvent::GameOverBanner), At({lost}));
  ASSERT_EQ(FramesOf(GameEvent::GameEnded).size(), 1u);
  const FrameEvent end = *First(GameEvent::GameEnded);
  EXPECT_EQ(end.Detail, static_cast<int32_t>(GameEnd::GameOver));
  EXPECT_EQ(end.Value, 25);
  EXPECT_EQ(end.Extra, ModeStages);
  EXPECT_EQ(end.Best, 10);
  EXPECT_EQ(s->GameMode, ModeTitle);
}

TEST_F(EventsFixture, ACrushedBatterIsReported) {
  Play(0);
  Kind(31, 0) = 1;  // below the batter's feet: the first rise meets it
  Fly(256, 100, 90);
  Frame();
  EXPECT_EQ(FramesOf(GameEvent::BatterCrushed).size(), 1u);
  EXPECT_TRUE(FramesOf(GameEvent::BallLost).empty());
}

TEST_F(EventsFixture, AClearedStageRaisesItsBannerAndMayGiveALife) {
  Play(0);
  s->AdvanceStage.LifePoints = 45;
  // Emptying the eight cells of row 0 is enough for the next frame to find the stage cleared. The
  // banners' detail counts stages from 0: 0 for the one cleared, 1 for the one that starts.
  for (int c = 0; c < 8; ++c) Kind(0, c) = 0;
  const int64_t cleared = frame;
  Frames(60);
  EXPECT_EQ(FramesOf(GameEvent::StageClearBanner, 0), At({cleared}));
  EXPECT_EQ(FramesOf(GameEvent::ExtraLife).size(), 1u);
  EXPECT_EQ(FramesOf(GameEvent::StartBanner, 1).size(), 1u);
}

TEST_F(EventsFixture, TheLastStageClearedEndsTheGameAsAllCleared) {
  Play(-1);  // the extra stages: nine boards
  s->StageNo = 8;
  for (int c = 0; c < 8; ++c) Kind(0, c) = 0;
  Frames(60);
  const auto end = First(GameEvent::GameEnded);
  ASSERT_TRUE(end);
  EXPECT_EQ(end->Detail, static_cast<int32_t>(GameEnd::AllCleared));
  EXPECT_EQ(end->Extra, ModeExtra);
}

TEST_F(EventsFixture, TheBlockCountModeReportsClustersAndCounts) {
  // Choose rather than Play, whose closing clear would throw away the first frame's reports.
  Choose(1);
  Frame();  // the mode's first frame sets up and places the first cluster
  EXPECT_EQ(FramesOf(GameEvent::ClusterPlaced).size(), 1u);
  EXPECT_EQ(FramesOf(GameEvent::StartBanner).size(), 1u);
  Frames(50);
  log.clear();
  // Under the cluster's lower left cell, flying straight up.
  int row = -1, col = -1;
  // Scans from the bottom row up, each row from the left, and stops at the first cell of kind 15.
  // With none, row stays -1 and the assertion below fails.
  for (int r = 31; r >= 0 && row < 0; --r)
    for (int c = 0; c < 8 && row < 0; ++c)
      if (Kind(r, c) == 15) row = r, col = c;
  ASSERT_GE(row, 0);
  Fly(64 * col + 24, 16 * row + 40, 90);
  Frames(20);
  ASSERT_EQ(FramesOf(GameEvent::BlockCounted).size(), 1u);
  EXPECT_EQ(First(GameEvent::BlockCounted)->Value, 1);
  EXPECT_EQ(FramesOf(GameEvent::BlockStruck, 15), FramesOf(GameEvent::BlockCounted));
  EXPECT_EQ(FramesOf(GameEvent::ClusterPlaced).size(), 1u);  // the next one
  ASSERT_EQ(FramesOf(GameEvent::BombBlast).size(), 1u);
  EXPECT_EQ(First(GameEvent::BombBlast)->Detail, 4);
}

TEST_F(EventsFixture, TheBaseballGameRaisesItsHalfInningBanner) {
  Choose(4);
  Frames(60);
  EXPECT_EQ(FramesOf(GameEvent::StartBanner).size(), 1u);
  ASSERT_EQ(FramesOf(GameEvent::HalfInningBanner, 0).size(), 1u);
  EXPECT_EQ(First(GameEvent::HalfInningBanner)->Value, 1);
}

struct ScrollerEvents : EventsFixture {
  void Enter(const std::map<int, EnemyRecord>& placed) {
    EnterScroller(placed);
    ASSERT_EQ(s->GameMode, ModeScroller);
    log.clear();
  }
};

TEST_F(ScrollerEvents, AJumpIsReportedOnceAsItStarts) {
  Enter({});
  const int64_t first = frame;
  Frames(5, {VkX});
  EXPECT_EQ(FramesOf(GameEvent::HeroJump), At({first}));
}

TEST_F(ScrollerEvents, TheGoalStruckIsReportedAndItsPressEndsTheGame) {
  Enter({{0, EnemyRecord{ActorGoal, 280, 470}}});
  const int64_t first = frame;
  Frames(4, {VkZ});  // the goal walks into the swing
  EXPECT_EQ(FramesOf(GameEvent::HeroSwing), At({first}));
  EXPECT_EQ(FramesOf(GameEvent::ShotFired), At({first}));
  EXPECT_EQ(FramesOf(GameEvent::GoalReached).size(), 1u);
  EXPECT_TRUE(FramesOf(GameEvent::EnemyStruck).empty()) << "the goal is no enemy";
  // No key is held during these frames, so the Z that follows is a fresh press made after the
  // wait.
  Frames(FinishWait);
  Frame({VkZ});
  const auto end = First(GameEvent::GameEnded);
  ASSERT_TRUE(end);
  EXPECT_EQ(end->Detail, static_cast<int32_t>(GameEnd::ScrollerGoal));
  EXPECT_EQ(s->GameMode, ModeTitle);
}

TEST_F(ScrollerEvents, AnEnemyStruck) {
  // Starts 40 pixels right of the hero's left edge at 240, near enough to meet the swing within
  // four frames.
  Enter({{0, EnemyRecord{ActorWalker, 280, 480}}});
  Frames(4, {VkZ});
  EXPECT_EQ(FramesOf(GameEvent::EnemyStruck, ActorWalker).size(), 1u);
  EXPECT_TRUE(FramesOf(GameEvent::HeroHit).empty());
}

TEST_F(ScrollerEvents, TheHeroHitEndsTheGame) {
  // Four pixels from the hero's left edge, so they overlap at once and a single frame gives both
  // the hit and the end.
  Enter({{0, EnemyRecord{ActorWalker, 244, 480}}});
  Frame();
  EXPECT_EQ(FramesOf(GameEvent::HeroHit).size(), 1u);
  const auto end = First(GameEvent::GameEnded);
  ASSERT_TRUE(end);
  EXPECT_EQ(end->Detail, static_cast<int32_t>(GameEnd::ScrollerOut));
}

TEST_F(EventsFixture, EachDriverStartsFromAnEmptyList) {
  // Added between frames. The title reports nothing of its own with no key held, so an empty list
  // afterwards shows that this entry was dropped.
  game->Events.Report(GameEvent::BallLost);
  s->Title.Cursor = 0;
  Frame();
  EXPECT_TRUE(game->Events.List().empty());
}

}  // namespace
}  // namespace pomute

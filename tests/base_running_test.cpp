/*
 * Checks the baseball scoring rules on bare GameState values, with no frames run. A table of plays
 * gives the bases before, an event code and the bases, runs and batter's rise expected after it;
 * one test feeds each play to AdvanceRunners for both teams. Further tests cover team numbers out
 * of range, the ceiling on runs, and when DecideWinner names a winner.
 */
#include <gtest/gtest.h>

#include <array>

#include "modes/base_running.h"

namespace pomute {
namespace {

using Bases = std::array<int16_t, 3>;  // first, second, third

struct Play {
  const char* name;
  Bases before;
  // Codes 1 to 4 are hits worth that many bases, 5 is a walk, 6 moves the runners on without the
  // batter, and 7 does the same and may raise him; other codes change nothing.
  int16_t event;
  Bases after;
  int runs;
  bool raised;
};

// A walk pushes only forced runners: second alone stays put, giving {1, 1, 0}. An advance moves
// each runner one base and leaves first empty, so loaded bases become {0, 1, 1} with one run. Code
// 7 raises the batter only if someone was on base.
const Play plays[] = {
    {"single, bases empty", {0, 0, 0}, 1, {1, 0, 0}, 0, false},
    {"single, bases loaded", {1, 1, 1}, 1, {1, 1, 1}, 1, false},
    {"single, runner on second", {0, 1, 0}, 1, {1, 0, 1}, 0, false},
    {"double, first and third", {1, 0, 1}, 2, {0, 1, 1}, 1, false},
    {"double, bases loaded", {1, 1, 1}, 2, {0, 1, 1}, 2, false},
    {"triple, bases loaded", {1, 1, 1}, 3, {0, 0, 1}, 3, false},
    {"triple, bases empty", {0, 0, 0}, 3, {0, 0, 1}, 0, false},
    {"home run, bases loaded", {1, 1, 1}, 4, {0, 0, 0}, 4, false},
    {"home run, bases empty", {0, 0, 0}, 4, {0, 0, 0}, 1, false},
    {"walk, only second", {0, 1, 0}, 5, {1, 1, 0}, 0, false},
    {"walk, first and third", {1, 0, 1}, 5, {1, 1, 1}, 0, false},
    {"walk, first and second", {1, 1, 0}, 5, {1, 1, 1}, 0, false},
    {"walk, bases loaded", {1, 1, 1}, 5, {1, 1, 1}, 1, false},
    {"advance, bases empty", {0, 0, 0}, 6, {0, 0, 0}, 0, false},
    {"advance, third alone", {0, 0, 1}, 6, {0, 0, 0}, 1, false},
    {"advance, bases loaded", {1, 1, 1}, 6, {0, 1, 1}, 1, false},
    {"advance raised, bases empty", {0, 0, 0}, 7, {0, 0, 0}, 0, false},
    {"advance raised, first alone", {1, 0, 0}, 7, {0, 1, 0}, 0, true},
    {"advance raised, third alone", {0, 0, 1}, 7, {0, 0, 0}, 1, true},
    {"no such event 0", {1, 0, 1}, 0, {1, 0, 1}, 0, false},
    {"no such event 8", {1, 1, 1}, 8, {1, 1, 1}, 0, false},
    {"no such event -1", {1, 1, 1}, -1, {1, 1, 1}, 0, false},
};

TEST(AdvanceRunners, EveryPlayMovesTheRunnersAndScoresTheirRuns) {
  for (int16_t team : {0, 1}) {
    for (const Play& p : plays) {
      GameState s;
      s.Player.X = 200;
      s.Player.Y = 400;
      // Starting from 5 shows that runs are added to the total, not stored over it.
      s.Teams[static_cast<size_t>(team)].Runs = 5;
      // Entry 0 of Bases is no base and must stay 0, so first base is entry 1.
      for (int i = 0; i < 3; ++i) s.Teams[static_cast<size_t>(team)].Bases[static_cast<size_t>(i + 1)] = p.before[static_cast<size_t>(i)];
      // A copy, taken before the call, so the other side is compared with its earlier values.
      const TeamScore other = s.Teams[static_cast<size_t>(1 - team)];

      AdvanceRunners(s, team, p.event);

      const TeamScore& t = s.Teams[static_cast<size_t>(team)];
      SCOPED_TRACE(::testing::Message() << p.name << ", team " << team);
      EXPECT_EQ((Bases{t.Bases[1], t.Bases[2], t.Bases[3]}), p.after);
      EXPECT_EQ(t.Bases[0], 0);
      EXPECT_EQ(t.Runs, 5 + p.runs);
      // A raise takes 10 off Y. The box edges lie 32 beyond the position: 390 + 32 = 422 and 200 +
      // 32 = 232.
      EXPECT_EQ(s.Player.Y, p.raised ? 390 : 400);
      // The batter's box follows him only when he is raised.
      EXPECT_EQ(s.Player.Bottom, p.raised ? 422 : 0);
      EXPECT_EQ(s.Player.Right, p.raised ? 232 : 0);
      EXPECT_EQ(s.Teams[static_cast<size_t>(1 - team)].Runs, other.Runs);
      EXPECT_EQ(s.Teams[static_cast<size_t>(1 - team)].Bases, other.Bases);
    }
  }
}

TEST(AdvanceRunners, AnUnknownTeamChangesNothing) {
  for (int16_t team : {-1, 2, 32767}) {
    GameState s;
    s.Teams[0].Bases = {0, 1, 1, 1};
    s.Teams[1].Bases = {0, 1, 1, 1};
    s.Player.Y = 400;
    // Event 7 with loaded bases would alter bases, runs and Y for a valid team.
    AdvanceRunners(s, team, 7);
    for (const TeamScore& t : s.Teams) {
      EXPECT_EQ(t.Bases, (std::array<int16_t, 4>{0, 1, 1, 1}));
      EXPECT_EQ(t.Runs, 0);
    }
    EXPECT_EQ(s.Player.Y, 400);
  }
}

TEST(AdvanceRunners, RunsStopAtTheTopOfTheirField) {
  GameState s;
  s.Teams[1].Runs = 32765;
  s.Teams[1].Bases = {0, 1, 1, 1};
  // Four runs would make 32769, past the int16_t limit, so the total is held at 32767. The bases
  // are then empty, and the second home run's single run must not wrap it either.
  AdvanceRunners(s, 1, 4);
  EXPECT_EQ(s.Teams[1].Runs, 32767);
  AdvanceRunners(s, 1, 4);
  EXPECT_EQ(s.Teams[1].Runs, 32767);
}

TEST(DecideWinner, OnlyTheBottomOfTheFifthOrLaterWithUnequalRunsDecides) {
  struct Case {
    // Half 1 is the bottom half; result 0 means undecided, 1 a win for team 0 and 2 for team 1.
    int16_t runs0, runs1, half, inning, result;
  };
  const Case cases[] = {
      {9, 0, 1, 1, 0}, {0, 9, 1, 4, 0},  // innings 1 to 4: never
      {3, 1, 0, 5, 0}, {1, 3, 0, 7, 0},  // after a top half: never
      {2, 2, 1, 5, 0}, {4, 4, 1, 9, 0},  // a tie goes on
      {3, 1, 1, 5, 1}, {1, 3, 1, 5, 2},
      {6, 5, 1, 12, 1}, {5, 6, 1, 12, 2},
  };
  for (const Case& c : cases) {
    GameState s;
    s.Teams[0].Runs = c.runs0;
    s.Teams[1].Runs = c.runs1;
    EXPECT_EQ(DecideWinner(s, c.half, c.inning), c.result)
        << c.runs0 << "-" << c.runs1 << " half " << c.half << " inning " << c.inning;
  }
}

}  // namespace
}  // namespace pomute

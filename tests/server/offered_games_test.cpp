// The games a window's run offers the online board, replayed by the board
// as it replays a submission: every game of the run with a score, under
// its number in the run, ranked with its own score; none played on the
// player's own boards, nor any after one, and the board refuses those too.
#include <gtest/gtest.h>

#include "boardsets/set_boards.h"
#include "online/entry_submission.h"
#include "online/online_offer.h"
#include "run/run.h"
#include "server/replay.h"
#include "set_key_host.h"
#include "tables/table_files.h"
#include "tables/table_keeper.h"
#include "test_support.h"

namespace pomute {
namespace {

// Block-count games in the fixture folder: from the title's first row
// down to the block count, then the bunt button held through each game
// and let go for a frame between them (a game ends well before).
constexpr int64_t kGameFrames = 3000;
std::string CountGames(int games) {
  std::string script = "1 -\n1 DOWN\n";
  for (int i = 0; i < games; ++i) script += "1 -\n" + std::to_string(kGameFrames) + " Z\n";
  return script;
}
// A frame on the title between the first game and the second.
constexpr int64_t kBetweenGames = 2 + kGameFrames;

struct Offers final : FrameFollower {
  explicit Offers(pomute::Run& run) : run_(run) {}
  void AfterFrame(const Game& game) override {
    if (&game != &run_.Player()) return;
    if (auto e = games_.AfterFrame(game, run_.Tape())) Ended.push_back(std::move(*e));
  }
  std::vector<EndedGame> Ended;

 private:
  pomute::Run& run_;
  RunGames games_;
};

class OfferedGames : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new testing::ScratchDir;
    testing::MakeDataFolder(folder_->Path());
    replayer_ = new server::Replayer(folder_->Path());
    std::string error;
    ASSERT_TRUE(replayer_->Ready(error)) << error;
  }
  static void TearDownTestSuite() {
    delete replayer_;
    delete folder_;
  }

  // Plays two games as the window's run does, starting on the set
  // `startSet` (0 the shipped one, 1 the player's) with the set key pressed
  // between them when `switchBetween`.
  struct Played {
    std::vector<EndedGame> Ended;
    std::string Tape;  // the whole run's
  };
  // The games enter the score tables in `saves_` too, under `name`.
  Played Play(size_t startSet, bool switchBetween, const std::string& name = "TESTER") {
    InputScript script;
    std::string error;
    EXPECT_TRUE(script.Parse(CountGames(2), error)) << error;
    const int64_t frames = script.TotalFrames();
    testing::SetKeyHost host(std::move(script), switchBetween ? std::vector<int64_t>{kBetweenGames} : std::vector<int64_t>{});
    RunSetup setup;
    setup.ProgramDir = folder_->Path();
    setup.SaveDir = saves_.Path();
    setup.Seed = 15;  // its two games break blocks, not as many
    setup.WritesStagesReached = false;
    SetBoards boards;
    EXPECT_TRUE(ReadBoards({testing::PlainStageFile(22), testing::PlainStageFile(9), testing::PlainStageFile(22)},
                           {"a", "b", "c"}, boards, error))
        << error;
    setup.Sets = {PlayedSet{}, PlayedSet{"mine", DigestOfBoards(boards), boards, saves_.Path() / "mine"}};
    setup.SetInPlay = startSet;
    pomute::Run run(host);
    EXPECT_EQ(run.Start(std::move(setup), error), 0) << error;
    Offers offers(run);
    run.Follow(&offers);
    TableKeeper keeper(run.Player(), saves_.Path(), run.Tape(), name);
    run.Follow(&keeper);
    while (!run.Ended() && run.Player().FrameCount < frames) run.Step();
    return {offers.Ended, run.Tape()->Text()};
  }

  testing::ScratchDir saves_;
  static testing::ScratchDir* folder_;
  static server::Replayer* replayer_;
};
testing::ScratchDir* OfferedGames::folder_ = nullptr;
server::Replayer* OfferedGames::replayer_ = nullptr;

TEST_F(OfferedGames, EveryGameOfARunIsOfferedUnderItsNumberAndTheBoardRanksItsOwnScore) {
  const std::vector<EndedGame> ended = Play(0, false).Ended;
  ASSERT_EQ(ended.size(), 2u);
  EXPECT_NE(ended[0].Game.Claimed, ended[1].Game.Claimed) << "two games the board can tell apart";
  for (size_t i = 0; i < ended.size(); ++i) {
    const Submission& s = ended[i].Game;
    EXPECT_FALSE(ended[i].OwnBoards);
    EXPECT_EQ(s.Game, static_cast<int64_t>(i + 1));
    EXPECT_EQ(s.Mode, "count");
    ASSERT_GT(s.Claimed, 0);
    const server::ReplayResult r = replayer_->Play(s.Recording, server::ReplayLimits{}, s.Game);
    ASSERT_EQ(r.End, server::ReplayEnd::Ended) << r.Why;
    EXPECT_EQ(r.ModeName, s.Mode);
    EXPECT_EQ(r.Score, s.Claimed) << "game " << s.Game;
  }
}

TEST_F(OfferedGames, NoneOnThePlayersOwnBoardsNorAfterOneAndTheBoardRefusesThemToo) {
  const struct {
    const char* What;
    size_t StartSet;
    bool SwitchBetween;
    bool OwnBoards[2];
  } cases[] = {
      {"both on the player's set", 1, false, {true, true}},
      {"the player's set, then the shipped one", 1, true, {true, true}},
      {"the shipped set, then the player's", 0, true, {false, true}},
  };
  for (const auto& c : cases) {
    const Played played = Play(c.StartSet, c.SwitchBetween);
    ASSERT_EQ(played.Ended.size(), 2u) << c.What;
    for (size_t i = 0; i < 2; ++i) {
      const int64_t game = static_cast<int64_t>(i + 1);
      EXPECT_EQ(played.Ended[i].OwnBoards, c.OwnBoards[i]) << c.What << ", game " << game;
      // The board reads the same from the run's tape, which notes the set
      // chosen between the games.
      const server::ReplayResult r = replayer_->Play(played.Tape, server::ReplayLimits{}, game);
      EXPECT_EQ(r.End, c.OwnBoards[i] ? server::ReplayEnd::OtherData : server::ReplayEnd::Ended)
          << c.What << ", game " << game << ": " << r.Why;
      if (c.OwnBoards[i]) {
        EXPECT_EQ(r.BoardSet, "mine") << c.What;
      }
    }
  }
}

TEST_F(OfferedGames, TheDaysGameStartsTheRunsCountAfresh) {
  InputScript script;
  std::string error;
  ASSERT_TRUE(script.Parse(CountGames(2), error)) << error;
  const int64_t frames = script.TotalFrames();
  testing::SetKeyHost host(std::move(script), {});
  RunSetup setup;
  setup.ProgramDir = folder_->Path();
  setup.SaveDir = saves_.Path();
  setup.Seed = 15;
  setup.WritesStagesReached = false;
  pomute::Run run(host);
  ASSERT_EQ(run.Start(std::move(setup), error), 0) << error;
  Offers offers(run);
  run.Follow(&offers);
  // The first game, then the day's game started on the title in place of
  // the second; the tape holds the day's game alone.
  for (int64_t frame = 0; frame < frames && !run.Ended(); ++frame) {
    if (frame == kBetweenGames) {
      ASSERT_TRUE(run.StartDailyGame(15, "2027-01-01", error)) << error;
    }
    run.Step();
  }
  ASSERT_EQ(offers.Ended.size(), 2u);
  const Submission& day = offers.Ended[1].Game;
  EXPECT_EQ(day.Game, 1) << "the first game of the day's run";
  const server::ReplayResult r = replayer_->Play(day.Recording, server::ReplayLimits{}, day.Game);
  ASSERT_EQ(r.End, server::ReplayEnd::Ended) << r.Why;
  EXPECT_EQ(r.Score, day.Claimed);
}

TEST_F(OfferedGames, ATablesEntryGoesAsItsGameOfTheRun) {
  Play(0, false);
  const ScoreTable table = ReadTable(saves_.Path(), ModeBlockCount).Table;
  ASSERT_EQ(table.Entries.size(), 2u);
  std::vector<int64_t> numbers;
  for (const TableEntry& entry : table.Entries) {
    std::string why;
    const auto recording = ReadRecording(saves_.Path(), entry, why);
    const auto s = EntrySubmission(folder_->Path(), saves_.Path(), ModeBlockCount, entry, recording, why);
    ASSERT_TRUE(s) << why;
    EXPECT_EQ(s->Name, "TESTER");
    numbers.push_back(s->Game);
    const server::ReplayResult r = replayer_->Play(s->Recording, server::ReplayLimits{}, s->Game);
    ASSERT_EQ(r.End, server::ReplayEnd::Ended) << r.Why;
    EXPECT_EQ(r.Score, s->Claimed);
    EXPECT_EQ(r.Score, entry.Score);
  }
  std::sort(numbers.begin(), numbers.end());
  EXPECT_EQ(numbers, (std::vector<int64_t>{1, 2}));

  const TableEntry& best = table.Entries[0];
  std::string why;
  const auto recording = ReadRecording(saves_.Path(), best, why);
  const struct {
    const char* What;
    TableEntry Entry;
    std::optional<std::string> Recording;
    const char* Why;
  } refused[] = {
      {"an older table's name with signs", [&] { TableEntry e = best; e.Name = "A.B!"; return e; }(), recording,
       "'A.B!' cannot go online"},
      {"no recording", best, std::nullopt, "no recording"},
      {"another score than its recording's", [&] { TableEntry e = best; e.Score += 1; return e; }(), recording,
       "no longer plays"},
      {"a run on the player's own boards", best,
       std::optional<std::string>("# " + BoardSetHeadLine("mine", "0123456789abcdef") + "\n" + *recording),
       "board set 'mine'"},
  };
  for (const auto& c : refused) {
    why.clear();
    EXPECT_FALSE(EntrySubmission(folder_->Path(), saves_.Path(), ModeBlockCount, c.Entry, c.Recording, why)) << c.What;
    EXPECT_NE(why.find(c.Why), std::string::npos) << c.What << ": " << why;
  }
}

}  // namespace
}  // namespace pomute

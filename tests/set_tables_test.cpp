// The score tables of a player's board set: a game played on the set,
// chosen on the title with its key, enters the set's own table in the
// set's folder, the shipped set's table stays as it was byte for byte,
// and the entry's recording replays to its score on that set.
#include <gtest/gtest.h>

#include "boardsets/board_set.h"
#include "end_to_end.h"
#include "run/run.h"
#include "set_key_host.h"
#include "tables/entry_replay.h"
#include "tables/table_files.h"
#include "tables/table_keeper.h"

namespace pomute {
namespace {

struct SetTables : EndToEnd {
  std::filesystem::path boards = dir.Path() / "xdg" / "pomute" / "boards";
  std::filesystem::path mine = boards / "mine";

  SetTables() {
    // Every normal board without a target clears on its first frame, so a
    // game of the normal stages runs through them all to a score.
    const std::string cleared = testing::StageFileText(22, [](int, int r, int) { return r == 0 ? 1 : 0; });
    std::string error;
    EXPECT_TRUE(CreateBoardSet(boards, "mine", "Kim",
                               {cleared, testing::PlainStageFile(9), testing::PlainStageFile(22)}, error))
        << error;
  }

  std::vector<PlayedSet> Own() {
    std::vector<PlayedSet> own;
    for (const BoardSet& set : ListBoardSets(boards)) {
      EXPECT_TRUE(set.Playable()) << set.Error;
      own.push_back(PlayedSet{set.Name, set.Digest, set.Boards, SaveFolderForSet(data, boards, set.Name)});
    }
    return own;
  }

  // A game of the normal stages on the player's set, chosen with the
  // title's key, which then chooses the shipped set again; the games enter
  // the tables as a headless run's do.
  void PlayOnMine() {
    testing::GameOnTheFirstSet game;
    std::string error;
    RunSetup setup;
    setup.ProgramDir = data;
    setup.SaveDir = data;
    setup.Seed = 7;
    setup.Sets.push_back(PlayedSet{});
    for (PlayedSet& set : Own()) setup.Sets.push_back(std::move(set));
    pomute::Run run(*game.Host);
    ASSERT_EQ(run.Start(std::move(setup), error), 0) << error;
    TableKeeper keeper(run.Player(), data, run.Tape(), "KIM");
    run.Follow(&keeper);
    while (!run.Ended() && run.Player().FrameCount < game.Frames) run.Step();
    ASSERT_EQ(run.SetName(), "") << "the shipped set chosen again";
  }
};

TEST_F(SetTables, AGameOnAPlayersSetEntersItsOwnTableAndReplaysOnIt) {
  // A shipped table any game would enter.
  TableEntry old;
  old.Score = 1;
  old.Name = "OLD";
  old.When = "2026-12-31T12:00:00Z";
  old.Seed = 3;
  old.Frames = 500;
  std::string error;
  ASSERT_TRUE(SaveEntry(data, old, ModeStages, "", error)) << error;
  const std::string shippedBefore = testing::ReadFile(TableFilePath(data, ModeStages));

  PlayOnMine();

  EXPECT_EQ(testing::ReadFile(TableFilePath(data, ModeStages)), shippedBefore);
  const TableRead read = ReadTable(mine, ModeStages);
  ASSERT_EQ(read.What, TableRead::Found::Table) << read.Why;
  ASSERT_EQ(read.Table.Entries.size(), 1u);
  const TableEntry& e = read.Table.Entries[0];
  EXPECT_EQ(e.Name, "KIM");
  EXPECT_EQ(std::to_string(e.Score) + "\r\n", testing::ReadFile(mine / "user_data" / "打点王.txt"))
      << "the set's table and its best tell the same game";
  EXPECT_TRUE(std::filesystem::exists(TablesFolder(mine) / e.Recording));
  EXPECT_FALSE(std::filesystem::exists(TablesFolder(data) / e.Recording));

  // The recording chooses the set on its title: it replays there, and
  // says so without it.
  std::string why;
  const auto recording = ReadRecording(mine, e, why);
  ASSERT_TRUE(recording) << why;
  EXPECT_EQ(CheckEntry(data, mine, ModeStages, e, recording, why, Own()), Reproduces::Yes) << why;
  EXPECT_EQ(CheckEntry(data, mine, ModeStages, e, recording, why), Reproduces::Differs);
  EXPECT_NE(why.find("'mine'"), std::string::npos) << why;
  // Nor is it a game of the shipped set's tables (an import there refuses it).
  EXPECT_EQ(CheckEntry(data, data, ModeStages, e, recording, why, Own()), Reproduces::Differs);
  EXPECT_NE(why.find("the shipped set"), std::string::npos) << why;
}

// The tables' commands work on the shipped set's tables, and with --set
// on those of the set named; an export of a set's tables imports back
// into that set's, and is refused by the shipped set's.
TEST_F(SetTables, TheTablesCommandsTakeASetByName) {
  PlayOnMine();
  const std::string env = "XDG_DATA_HOME='" + (dir.Path() / "xdg").string() + "' ";
  const std::string on = "--data '" + data.string() + "' ";
  auto pomute = [&](const std::string& args) { return Pomute(on + args, env); };

  const auto shipped = pomute("--scores stages");
  ASSERT_EQ(shipped.status, 0) << shipped.err;
  EXPECT_NE(shipped.out.find("no games yet"), std::string::npos) << shipped.out;
  const auto own = pomute("--scores stages --set mine");
  ASSERT_EQ(own.status, 0) << own.err;
  EXPECT_NE(own.out.find("KIM"), std::string::npos) << own.out;
  EXPECT_NE(own.out.find("replays"), std::string::npos) << own.out;
  const auto nobody = pomute("--scores --set nobody");
  EXPECT_EQ(nobody.status, 2);
  EXPECT_NE(nobody.err.find("no board set 'nobody'"), std::string::npos) << nobody.err;

  const auto file = dir.Path() / "mine-scores.txt";
  ASSERT_EQ(pomute("--set mine --export-scores '" + file.string() + "'").status, 0);
  const auto intoShipped = pomute("--import-scores '" + file.string() + "'");
  EXPECT_EQ(intoShipped.status, 1) << intoShipped.out;
  EXPECT_FALSE(std::filesystem::exists(TableFilePath(data, ModeStages)));
  const std::string table = testing::ReadFile(TableFilePath(mine, ModeStages));
  std::filesystem::remove_all(TablesFolder(mine));
  const auto intoMine = pomute("--set mine --import-scores '" + file.string() + "'");
  EXPECT_EQ(intoMine.status, 0) << intoMine.err;
  EXPECT_EQ(testing::ReadFile(TableFilePath(mine, ModeStages)), table);
}

}  // namespace
}  // namespace pomute

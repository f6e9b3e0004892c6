// The score tables: which games enter and where, the files they leave,
// damaged files, and every entry's recording replaying to its score.
#include <gtest/gtest.h>

#include "end_to_end.h"
#include "overlay/painter.h"
#include "overlay_support.h"
#include "platform/headless_platform.h"
#include "run/run.h"
#include "shell/stages_reached.h"
#include "tables/entry_replay.h"
#include "tables/name_entry.h"
#include "tables/score_bundle.h"
#include "tables/table_files.h"
#include "tables/table_keeper.h"
#include "tables/table_texts.h"
#include "tables/tables_screen.h"
#include "test_support.h"

namespace pomute {
namespace {

TableEntry Game(int64_t score, const std::string& name = "A", Ending end = Ending::Over) {
  TableEntry e;
  e.Score = score;
  e.Name = name;
  e.When = "2027-01-01T00:00:00Z";
  e.End = end;
  return e;
}

ScoreTable TableOf(int16_t mode, std::vector<TableEntry> entries) { return ScoreTable{mode, std::move(entries)}; }

// Ten games scoring 10 down to 1, named by their scores.
ScoreTable FullTable() {
  ScoreTable t{ModeBlockCount, {}};
  for (int score = 10; score >= 1; --score) t.Entries.push_back(Game(score, "G" + std::to_string(score)));
  return t;
}

TEST(ScoreTable, AGameTakesItsPlaceAfterTheGamesAsGoodAsIt) {
  struct Case {
    const char* what;
    ScoreTable table;
    TableEntry game;
    std::optional<size_t> place;
    const char* pushedOut;  // the name of the game that falls off, if any
  };
  const Case cases[] = {
      {"the first game of a table", TableOf(ModeStages, {}), Game(5), 0, nullptr},
      {"a game that scored nothing", TableOf(ModeStages, {}), Game(0), std::nullopt, nullptr},
      {"an eleventh game below the ten", FullTable(), Game(0), std::nullopt, nullptr},
      {"an eleventh game tying the tenth", FullTable(), Game(1), std::nullopt, nullptr},
      {"an eleventh game beating the tenth", FullTable(), Game(2, "NEW"), 9, "G1"},
      {"a new best", FullTable(), Game(11, "NEW"), 0, "G1"},
      {"a tie in the middle stands below", FullTable(), Game(5, "NEW"), 6, "G1"},
      {"the baseball game has no table", TableOf(ModeBaseball, {}), Game(5), std::nullopt, nullptr},
  };
  for (const Case& c : cases) {
    ScoreTable table = c.table;
    std::vector<TableEntry> out;
    EXPECT_EQ(Enter(table, c.game, out), c.place) << c.what;
    EXPECT_LE(table.Entries.size(), TableSize) << c.what;
    if (c.place) {
      EXPECT_EQ(table.Entries[*c.place], c.game) << c.what;
    }
    ASSERT_EQ(out.size(), c.pushedOut ? 1u : 0u) << c.what;
    if (c.pushedOut) {
      EXPECT_EQ(out[0].Name, c.pushedOut) << c.what;
    }
  }
}

TEST(ScoreTable, TheSideScrollerRanksQuickGoalsThenLongWalks) {
  ScoreTable t{ModeScroller, {}};
  std::vector<TableEntry> out;
  Enter(t, Game(900, "OUTNEAR", Ending::Out), out);
  Enter(t, Game(5000, "GOALSLOW", Ending::Goal), out);
  Enter(t, Game(12000, "QUITFAR", Ending::Quit), out);
  Enter(t, Game(3000, "GOALFAST", Ending::Goal), out);
  std::vector<std::string> names;
  for (const auto& e : t.Entries) names.push_back(e.Name);
  EXPECT_EQ(names, (std::vector<std::string>{"GOALFAST", "GOALSLOW", "QUITFAR", "OUTNEAR"}));
}

TEST(ScoreTable, ItsFileReadsBackAndABrokenOneIsNoTable) {
  ScoreTable t{ModeStages, {}};
  TableEntry a = Game(1200, "TARO", Ending::Over);
  a.Stage = 5;
  a.Seed = 4711;
  a.Frames = 8031;
  a.Recording = "stages-20270101T000000Z-1.txt";
  TableEntry b = Game(300, "J. DOE", Ending::Cleared);
  t.Entries = {a, b};
  const std::string text = TableText(t);
  EXPECT_NE(text.find("1200\tTARO\t2027-01-01T00:00:00Z\tover 5\t100\t4711\t8031\tstages-20270101T000000Z-1.txt\n"),
            std::string::npos)
      << text;
  ScoreTable back;
  std::string why;
  ASSERT_TRUE(ParseTable(text, ModeStages, back, why)) << why;
  EXPECT_EQ(back, t);

  for (const std::string bad : {
           "12\tTARO\n",                                                    // fields missing
           "x\tTARO\t2027-01-01T00:00:00Z\tover 1\t100\t1\t1\t\n",          // no score
           "12\tTA\tRO\t2027-01-01T00:00:00Z\tover 1\t100\t1\t1\t\n",       // a tab in the name
           "12\tTARO\t2027-01-01T00:00:00Z\tlost\t100\t1\t1\t\n",           // no such ending
           "12\tTARO\t2027-01-01T00:00:00Z\tover 1\t100\t1\t1\t../../x\n",  // a recording elsewhere
       }) {
    EXPECT_FALSE(ParseTable(bad, ModeStages, back, why)) << bad;
  }
  std::string eleven;
  for (int i = 0; i < 11; ++i) eleven += "1\tA\t2027-01-01T00:00:00Z\tover\t100\t1\t1\t\n";
  EXPECT_FALSE(ParseTable(eleven, ModeBlockCount, back, why));
}

TEST(ScoreTable, TheFontHoldsEveryWordOfTheTablesScreens) {
  BitmapFont font;
  std::string error;
  ASSERT_TRUE(font.Load(std::filesystem::path(POMUTE_DATA_DIR) / "データ/フォント.txt", error)) << error;
  for (const Language language : {Language::Japanese, Language::English}) {
    for (int w = 0; w < static_cast<int>(TableWords::Count_); ++w) {
      const char* text = SayTable(static_cast<TableWords>(w), language);
      EXPECT_EQ(font.FirstMissing(text), 0u) << "'" << text << "': run tools/make_font.py";
    }
  }
  EXPECT_EQ(font.FirstMissing(NameLetters), 0u) << "the name entry's letters";
}

TEST(ScoreTable, NamesKeepOnlyTheirNameCharactersAndAreShort) {
  const struct {
    const char* Given;
    const char* Kept;
  } cases[] = {
      {"  taro  ", "taro"},
      {"A\tB\nC", "ABC"},
      {"ABCDEFGHIJKLMN", "ABCDEFGHIJ"},
      {"", DefaultPlayerName},
      {"\xe3\x81\x82", DefaultPlayerName},  // kana: the board takes it, the tables' font has none
      {"Kim-2_x", "Kim-2_x"},
      {"A.B!", "AB"},
      {"?&*", DefaultPlayerName},
      {"a . b", "a  b"},
      {". ab", "ab"},  // the space left in front goes too
  };
  for (const auto& c : cases) EXPECT_EQ(CleanName(c.Given), c.Kept) << c.Given;
}

TEST(ScoreTable, NamesOfOlderTablesStillRead) {
  ScoreTable table;
  std::string why;
  ASSERT_TRUE(ParseTable("1200\tA.B!\t2027-01-01T03:45:12Z\tover 5\t100\t4711\t8031\tstages-1.txt\n", ModeStages,
                         table, why))
      << why;
  EXPECT_EQ(table.Entries.at(0).Name, "A.B!");
  for (const char* bad : {" AB", "AB ", "ABCDEFGHIJK", "\xe3\x81\x82"}) {
    EXPECT_FALSE(ParseTable(std::string("1200\t") + bad + "\t2027-01-01T03:45:12Z\tover 5\t100\t4711\t8031\ts.txt\n",
                            ModeStages, table, why))
        << bad;
  }
}

// Block-count games in the fixture folder: from the title's first row
// down to the block count, then the bunt button held through each game
// and let go for a frame between them.
std::string CountGames(int games) {
  std::string script = "1 -\n1 DOWN\n";
  for (int i = 0; i < games; ++i) script += "1 -\n3000 Z\n";
  return script;
}

constexpr int64_t kNoon = 1798804800;  // 2027-01-01T12:00:00Z

struct Tables : EndToEnd {
  std::filesystem::path folder = TablesFolder(data);

  // Plays the script headless in this process as the game does, its games
  // entering the tables under the name given.
  // `highest` is what the title offers to start the stage games from.
  void Play(uint32_t seed, const std::string& text, bool writes = true, const std::string& name = "TESTER",
            const StagesReached& highest = {}) {
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.Parse(text, error)) << error;
    const int64_t frames = script.TotalFrames();
    RunSetup setup;
    setup.ProgramDir = data;
    setup.SaveDir = data;
    setup.Seed = seed;
    setup.WritesRecords = writes;
    setup.Highest = highest;
    HeadlessPlatform host(std::move(script));
    pomute::Run run(host);
    ASSERT_EQ(run.Start(std::move(setup), error), 0) << error;
    TableKeeper keeper(run.Player(), data, run.Tape(), name);
    keeper.TellTimeBy([] { return kNoon; });
    run.Follow(&keeper);
    while (!run.Ended() && run.Player().FrameCount < frames) run.Step();
  }

  ScoreTable Count() {
    const TableRead read = ReadTable(data, ModeBlockCount);
    EXPECT_NE(read.What, TableRead::Found::Bad) << read.Why;
    return read.Table;
  }
  std::string CountFile() { return testing::ReadFile(folder / "count.txt"); }
};

TEST_F(Tables, EveryGameThatEntersKeepsARecordingThatReplaysToItsScore) {
  // This seed's three games count 2, 2 and 3: the tie stands below.
  Play(12, CountGames(3));
  const ScoreTable t = Count();
  ASSERT_EQ(t.Entries.size(), 3u);
  EXPECT_EQ(CountFile(),
            "# pomute score table: count\n# score\tname\twhen (UTC)\tended\tspeed\tseed\tframes\trecording\n"
            "3\tTESTER\t2027-01-01T12:00:00Z\tover\t100\t12\t7623\tcount-20270101T120000Z-3.txt\n"
            "2\tTESTER\t2027-01-01T12:00:00Z\tover\t100\t12\t774\tcount-20270101T120000Z-1.txt\n"
            "2\tTESTER\t2027-01-01T12:00:00Z\tover\t100\t12\t3790\tcount-20270101T120000Z-2.txt\n");
  for (const TableEntry& e : t.Entries) {
    std::string why;
    const auto recording = ReadRecording(data, e, why);
    ASSERT_TRUE(recording) << why;
    EXPECT_EQ(CheckEntry(data, data, ModeBlockCount, e, recording, why), Reproduces::Yes) << e.Recording << ": " << why;
    // The recording is the run from its start up to the end of its game.
    const std::string closing = "# " + std::to_string(e.Frames) + " frames\n";
    EXPECT_EQ(recording->substr(recording->size() - closing.size()), closing);
  }
  // A replay in another folder, by the program itself, makes the same entry.
  const auto second = dir.Path() / "again";
  testing::MakeDataFolder(second);
  const auto run = Pomute("--headless --seed 12 --data '" + second.string() + "' --input '" +
                          (folder / t.Entries[2].Recording).string() + "'");
  ASSERT_EQ(run.status, 0) << run.err;
  const ScoreTable replayed = ReadTable(second, ModeBlockCount).Table;
  ASSERT_EQ(replayed.Entries.size(), 2u) << "the run's games up to the end of the second";
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(replayed.Entries[i].Frames, t.Entries[i + 1].Frames);
    EXPECT_EQ(replayed.Entries[i].Score, t.Entries[i + 1].Score);
  }
}

// A stage game started from a stage chosen on the title, above where it
// could continue, replays to its entry: the replay's title offers the
// stages the player's did, as its recording's head says.
TEST_F(Tables, AGameStartedFromAChosenStageReplaysToItsEntry) {
  // Every normal board clears on its first frame, so a game runs on from
  // the stage it starts at through the last.
  testing::WriteFile(data / "データ/ブロックデータ.txt",
                     testing::StageFileText(22, [](int, int r, int) { return r == 0 ? 1 : 0; }));
  StagesReached highest;
  highest.Stage[0] = 12;
  std::string keys = "3 -\n";
  for (int i = 0; i < 9; ++i) keys += "1 RIGHT\n1 -\n";  // stage 10
  for (int i = 0; i < 200; ++i) keys += "4 Z\n4 -\n";
  keys += "300 -\n";
  Play(7, keys, true, "TESTER", highest);

  const TableRead read = ReadTable(data, ModeStages);
  ASSERT_EQ(read.What, TableRead::Found::Table) << read.Why;
  ASSERT_EQ(read.Table.Entries.size(), 1u);
  const TableEntry& e = read.Table.Entries[0];
  std::string why;
  const auto recording = ReadRecording(data, e, why);
  ASSERT_TRUE(recording) << why;
  const std::string offered = "# highest stages: stages 12\n";
  ASSERT_NE(recording->find(offered), std::string::npos) << *recording;
  EXPECT_EQ(CheckEntry(data, data, ModeStages, e, recording, why), Reproduces::Yes) << why;
  // Without that line its title offers stage 1 only: another game.
  std::string unoffered = *recording;
  unoffered.erase(unoffered.find(offered), offered.size());
  EXPECT_EQ(CheckEntry(data, data, ModeStages, e, unoffered, why), Reproduces::Differs);
}

TEST_F(Tables, TheEleventhGameEntersOnlyByBeatingTheTenth) {
  // Ten games without recordings, scoring 10 down to 1.
  ScoreTable full = FullTable();
  testing::WriteFile(folder / "count.txt", TableText(full));
  Play(5, CountGames(1));  // a game of one block (at frame 828) ties the tenth
  EXPECT_EQ(Count(), full);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1) << "no recording kept";

  full.Entries[9].Recording = "count-old.txt";
  full.Entries[9].Score = 0;  // a hand-edited tenth, below any game that counts
  testing::WriteFile(folder / "count.txt", TableText(full));
  testing::WriteFile(folder / "count-old.txt", "1 -\n");
  Play(5, CountGames(1));
  const ScoreTable after = Count();
  ASSERT_EQ(after.Entries.size(), TableSize);
  EXPECT_EQ(after.Entries[9].Name, "TESTER");
  EXPECT_FALSE(std::filesystem::exists(folder / "count-old.txt")) << "the game fallen off goes with its recording";
  EXPECT_TRUE(std::filesystem::exists(folder / after.Entries[9].Recording));
}

TEST_F(Tables, GamesThatKeepNoRecordsEnterNothing) {
  Play(5, CountGames(1), /*writes=*/false);
  EXPECT_FALSE(std::filesystem::exists(folder));
  // The program: --no-save, and a shipped demo.
  const auto script = Script(CountGames(1));
  const std::string game = "--headless --seed 5 --data '" + data.string() + "' --input '" + script.string() + "'";
  ASSERT_EQ(Pomute(game + " --no-save").status, 0);
  EXPECT_FALSE(std::filesystem::exists(folder));
  const auto demos = data / "デモ";
  std::filesystem::create_directories(demos);
  std::filesystem::copy_file(std::filesystem::path(POMUTE_DATA_DIR) / "デモ" / "03-count.txt", demos / "03-count.txt");
  const auto demo = Pomute("--headless --demo 1 --data '" + data.string() + "'");
  EXPECT_EQ(demo.status, 0) << demo.err;
  EXPECT_FALSE(std::filesystem::exists(folder));
  // A headless run with its script enters its games, as it saves its best.
  ASSERT_EQ(Pomute(game).status, 0);
  EXPECT_TRUE(std::filesystem::exists(folder / "count.txt"));
}

TEST_F(Tables, ADamagedTableIsKeptAsideAndAMissingRecordingIsSaidSo) {
  testing::WriteFile(folder / "count.txt", "12\tbroken line\n");
  Play(5, CountGames(1));
  EXPECT_EQ(testing::ReadFile(folder / "count.txt.bad"), "12\tbroken line\n");
  const ScoreTable t = Count();
  ASSERT_EQ(t.Entries.size(), 1u);

  std::filesystem::remove(folder / t.Entries[0].Recording);
  std::string why;
  const auto recording = ReadRecording(data, t.Entries[0], why);
  EXPECT_EQ(CheckEntry(data, data, ModeBlockCount, t.Entries[0], recording, why), Reproduces::Missing);
  // One that plays another game says so, and is left where it is.
  testing::WriteFile(folder / t.Entries[0].Recording, "1 -\n1 DOWN\n1 -\n300 Z\n");
  EXPECT_EQ(CheckEntry(data, data, ModeBlockCount, t.Entries[0], ReadRecording(data, t.Entries[0], why), why),
            Reproduces::Differs);
  EXPECT_TRUE(std::filesystem::exists(folder / t.Entries[0].Recording));

  // A table that cannot be read at all is never replaced.
  std::filesystem::remove(folder / "count.txt");
  std::filesystem::create_directories(folder / "count.txt");
  Play(5, CountGames(1));
  EXPECT_TRUE(std::filesystem::is_directory(folder / "count.txt"));
}

TEST_F(Tables, TheTerminalShowsTheTablesAndWhichRecordingsReplay) {
  Play(12, CountGames(3));
  std::filesystem::remove(folder / Count().Entries[1].Recording);
  const std::string args = "--data '" + data.string() + "' ";
  const auto shown = Pomute(args + "--scores count");
  ASSERT_EQ(shown.status, 0) << shown.err;
  EXPECT_NE(shown.out.find("block count (count):\n  1.  3 blocks     TESTER"), std::string::npos) << shown.out;
  EXPECT_NE(shown.out.find("over      replays\n  2."), std::string::npos) << shown.out;
  EXPECT_NE(shown.out.find("recording missing"), std::string::npos) << shown.out;
  EXPECT_EQ(shown.out.find("stages"), std::string::npos) << "the one table asked for";

  const auto unknown = Pomute(args + "--scores golf");
  EXPECT_EQ(unknown.status, 2);
  EXPECT_NE(unknown.err.find("no table for 'golf'"), std::string::npos) << unknown.err;
  const auto beyond = Pomute(args + "--replay-entry count 4");
  EXPECT_EQ(beyond.status, 2);
  EXPECT_NE(beyond.err.find("holds 3 games, no number 4"), std::string::npos) << beyond.err;
  const auto missing = Pomute(args + "--replay-entry count 2");
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("recording is missing"), std::string::npos) << missing.err;
}

TEST_F(Tables, ExportedTablesImportElsewhereAndAForgedGameIsRefused) {
  Play(12, CountGames(3));
  const auto file = dir.Path() / "scores.txt";
  const auto exported = Pomute("--data '" + data.string() + "' --export-scores '" + file.string() + "'");
  ASSERT_EQ(exported.status, 0) << exported.err;
  EXPECT_NE(exported.out.find("3 games of 1 tables, with 3 recordings"), std::string::npos) << exported.out;

  const auto other = dir.Path() / "other";
  testing::MakeDataFolder(other);
  const std::string into = "--data '" + other.string() + "' --import-scores '";
  auto imported = Pomute(into + file.string() + "'");
  ASSERT_EQ(imported.status, 0) << imported.err;
  EXPECT_NE(imported.out.find("3 games entered, 0 refused"), std::string::npos) << imported.out;
  auto games = [](const ScoreTable& t) {
    std::vector<std::tuple<int64_t, std::string, std::string, int64_t>> g;
    for (const auto& e : t.Entries) g.emplace_back(e.Score, e.Name, e.When, e.Frames);
    return g;
  };
  EXPECT_EQ(games(ReadTable(other, ModeBlockCount).Table), games(Count()));
  imported = Pomute(into + file.string() + "'");
  EXPECT_NE(imported.out.find("0 games entered, 0 refused, 3 already there"), std::string::npos) << imported.out;

  // The same file with one game's score raised: that game alone is refused.
  ScoreBundle bundle;
  std::string why;
  ASSERT_TRUE(ParseScoreBundle(testing::ReadFile(file), bundle, why)) << why;
  bundle.Tables[0].Entries[1].Score = 30;
  const auto forged = dir.Path() / "forged.txt";
  testing::WriteFile(forged, ScoreBundleText(bundle));
  const auto third = dir.Path() / "third";
  testing::MakeDataFolder(third);
  imported = Pomute("--data '" + third.string() + "' --import-scores '" + forged.string() + "'");
  EXPECT_EQ(imported.status, 1);
  EXPECT_NE(imported.out.find("2 games entered, 1 refused"), std::string::npos) << imported.out;
  EXPECT_NE(imported.err.find("count 30 by TESTER (2027-01-01T12:00:00Z) is refused: its recording does not replay"),
            std::string::npos)
      << imported.err;
  EXPECT_EQ(ReadTable(third, ModeBlockCount).Table.Entries.size(), 2u);

  // A file that is no such thing changes nothing.
  testing::WriteFile(forged, "pomute score tables 1\ntable count 99999\n");
  imported = Pomute("--data '" + third.string() + "' --import-scores '" + forged.string() + "'");
  EXPECT_EQ(imported.status, 1);
  EXPECT_NE(imported.err.find("has a part that cannot be read"), std::string::npos) << imported.err;
}

}  // namespace
}  // namespace pomute

namespace pomute {
namespace {

// The name asked for between frames: the keys as the host reports them.
struct Names : Tables {
  HeadlessPlatform host;
  pomute::Game player{host, data};
  TableKeeper keeper{player, data, nullptr, "PLAYER"};
  BitmapFont font;
  std::unique_ptr<NameEntry> entry;
  Screen last;

  Names() {
    std::string error;
    EXPECT_TRUE(font.Load(std::filesystem::path(POMUTE_DATA_DIR) / "データ/フォント.txt", error)) << error;
    entry = std::make_unique<NameEntry>(keeper, Language::English, font);
    keeper.TellTimeBy([] { return kNoon; });
  }
  void Ask(int64_t score) {
    PendingEntry p;
    p.Mode = ModeBlockCount;
    p.Entry = Game(score, "PLAYER");
    entry->Ask(p);
  }
  // One look with these keys pressed, each once.
  void Press(std::initializer_list<GameKey> keys, const std::string& typed = "", bool enter = false, int erased = 0) {
    HostEvents e;
    for (const GameKey k : keys) e.Press(k);
    e.Typed = typed;
    e.Entered = enter;
    e.Erased = erased;
    bool fresh = false;
    entry->Step(e, host, last, fresh);
  }
  std::vector<std::string> TableNames() {
    std::vector<std::string> names;
    for (const auto& e : Count().Entries) names.push_back(e.Name);
    return names;
  }
};

TEST_F(Names, ArcadeKeysTypingAndEscEachGiveTheName) {
  using K = GameKey;
  Ask(30);
  EXPECT_TRUE(entry->Standing());
  Press({});
  EXPECT_EQ(entry->Name(), "PLAYER") << "the last name is offered";
  EXPECT_EQ(entry->Cursor(), 6u);
  // Back over the whole name, then B, O and B by up and down.
  for (int i = 0; i < 6; ++i) Press({K::Button2});
  EXPECT_EQ(entry->Name(), "");
  Press({K::Up});
  Press({K::Up});
  EXPECT_EQ(entry->Name(), "B");
  Press({K::Right});
  for (int i = 0; i < 2; ++i) Press({K::Down});
  EXPECT_EQ(entry->Name(), "B-") << "down from the blank turns back through the signs";
  for (int i = 0; i < 2; ++i) Press({K::Up});
  for (int i = 0; i < 15; ++i) Press({K::Up});
  EXPECT_EQ(entry->Name(), "BO");
  Press({K::Right});
  Press({K::Up});
  Press({K::Up});
  Press({K::Button1});
  EXPECT_FALSE(entry->Standing());

  // Typing: letters no game key stands for start it, then every key types.
  Ask(20);
  Press({}, "a");
  Press({}, "nn x");
  Press({}, "", false, 2);  // Backspace twice
  Press({K::Button1}, "z", true);  // Z types once typing has begun; Enter takes it
  EXPECT_FALSE(entry->Standing());

  // Esc keeps the name offered: the last one entered.
  Ask(10);
  Press({K::Right, K::Up});
  Press({K::Menu});
  EXPECT_FALSE(entry->Standing());
  EXPECT_EQ(TableNames(), (std::vector<std::string>{"BOB", "annz", "annz"}));

  // A run that ends while a name is asked keeps the game all the same.
  Ask(5);
  Press({K::Up});
  entry->SaveWaiting();
  EXPECT_EQ(TableNames().size(), 4u);
}

}  // namespace
}  // namespace pomute

namespace pomute {
namespace {

// The tables over the title: the keys as the host reports them.
struct TablesOverTheTitle : Tables {
  BitmapFont font;
  HeadlessPlatform host;
  Screen last;
  std::unique_ptr<TablesScreen> screen;

  TablesOverTheTitle() {
    std::string error;
    EXPECT_TRUE(font.Load(std::filesystem::path(POMUTE_DATA_DIR) / "データ/フォント.txt", error)) << error;
    screen = std::make_unique<TablesScreen>(data, data, Language::Japanese, font);
  }
  void Press(std::initializer_list<GameKey> keys) {
    HostEvents e;
    for (const GameKey k : keys) e.Press(k);
    bool fresh = false;
    screen->Step(e, host, last, fresh);
  }
};

TEST_F(TablesOverTheTitle, ModesTurnAGameIsWatchedToItsEndAndABrokenOneSaysSo) {
  using K = GameKey;
  Play(12, CountGames(3));
  screen->Open(ModeStages);
  EXPECT_EQ(screen->Mode(), ModeStages);
  Press({K::Left});
  EXPECT_EQ(screen->Mode(), ModeExtra);
  Press({K::Right});
  Press({K::Right});
  EXPECT_EQ(screen->Mode(), ModeBlockCount);
  Press({K::Down});
  Press({K::Down});
  Press({K::Down});
  EXPECT_EQ(screen->Chosen(), 2) << "the last game of three";
  Press({K::Button1});
  ASSERT_TRUE(screen->Watching());
  EXPECT_TRUE(screen->Busy());
  Press({K::Right});
  Press({K::Right});  // 4x
  // Played on to its end, at the host's pace (its clock moves as it sleeps).
  for (int i = 0; i < 20000 && screen->Watching(); ++i) Press({});
  EXPECT_FALSE(screen->Watching());
  EXPECT_TRUE(screen->Standing()) << "back at the table";

  // A recording that plays another game is not watched, and says so.
  testing::WriteFile(folder / Count().Entries[0].Recording, "1 -\n1 DOWN\n1 -\n300 Z\n");
  Press({K::Up});
  Press({K::Up});
  Press({K::Button1});
  EXPECT_FALSE(screen->Watching());
  EXPECT_EQ(screen->Note(), SayTable(TableWords::Differs, Language::Japanese));
  Press({K::Menu});
  EXPECT_FALSE(screen->Standing());
}

}  // namespace
}  // namespace pomute

namespace pomute {
namespace {

// The name entry and the tables name the keys the player bound, as the run
// tells them before each look; the tables, which read the keyboard alone,
// never name the pad's buttons.
TEST_F(Names, TheNameEntryAndTheTablesNameTheKeysBound) {
  KeyLabels rebound;
  rebound.Keys.Of(GameKey::Up) = {"W"};
  rebound.Keys.Of(GameKey::Down) = {"S"};
  rebound.Keys.Of(GameKey::Button1) = {"Space"};
  rebound.Keys.Of(GameKey::Menu) = {"Escape", "Q"};
  rebound.Keys.Of(GameKey::Pause) = {"Return"};
  KeyLabels pad = rebound;
  pad.PadIsInput = true;
  struct Case {
    const char* Name;
    KeyLabels Labels;
    const char* Entry;  // the entry's line of keys
    const char* Table;  // the table's
  };
  const Case cases[] = {
      {"the defaults", {}, "Up/down letter  Left/right move  Z done  X erase  Esc keep",
       "Left/right mode  Up/down choose  Z watch  Esc back"},
      {"rebound", rebound, "W/S letter  Left/right move  Space done  X erase  Esc keep",
       "Left/right mode  W/S choose  Space watch  Esc back"},
      {"a pad", pad, "D-pad letter  D-pad move  A done  B erase  Esc keep",
       "Left/right mode  W/S choose  Space watch  Esc back"},
  };
  TablesScreen tables(data, data, Language::English, font);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    entry->NameKeys(c.Labels);
    Ask(30);
    HostEvents none;
    bool fresh = false;
    const Screen& asked = entry->Step(none, host, last, fresh);
    EXPECT_TRUE(testing::FindText(asked.BackBuffer, 768, 512, c.Entry, InkWhite, 1, {0, 0, 768, 512}));
    entry->SaveWaiting();

    tables.NameKeys(c.Labels);
    tables.Open(ModeBlockCount);
    const Screen& shown = tables.Step(none, host, last, fresh);
    EXPECT_TRUE(testing::FindText(shown.BackBuffer, 768, 512, c.Table, InkWhite, 1, {0, 0, 768, 512}));
    HostEvents back;
    back.Press(GameKey::Menu);
    tables.Step(back, host, last, fresh);
  }
}

}  // namespace
}  // namespace pomute

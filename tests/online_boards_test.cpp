// The tables screen's online boards: X turning through the board's
// periods for the mode on show, the board read from the server's answer,
// and a game of the board watched from its fetched recording, or the
// reason it cannot be.
#include <gtest/gtest.h>

#include <map>

#include "end_to_end.h"
#include "platform/headless_platform.h"
#include "run/run.h"
#include "shell/data_fingerprint.h"
#include "tables/online_boards.h"
#include "tables/table_files.h"
#include "tables/table_keeper.h"
#include "tables/table_texts.h"
#include "tables/tables_screen.h"
#include "test_support.h"

namespace pomute {
namespace {

// Two of the four entries come through. The second has an empty name and the fourth is a bare
// string, so both are passed over without failing the whole read, and rows[1] is the entry with id
// 43.
TEST(OnlineBoards, TheServersAnswerReadsAsABoard) {
  std::vector<BoardRow> rows;
  std::string why;
  ASSERT_TRUE(ReadBoard(R"({"mode":"count","period":"week","entries":[
      {"rank":1,"name":"タロウ","score":12,"stage":0,"frames":900,"date":"2027-01-01T03:45:12Z","result":"game over","id":"41"},
      {"rank":2,"name":"","score":11,"id":"42"},
      {"rank":3,"name":"B","score":"10","id":"43"},
      "junk"]})",
                        rows, why))
      << why;
  ASSERT_EQ(rows.size(), 2u) << "the nameless row is left out";
  EXPECT_EQ(rows[0], (BoardRow{1, "タロウ", 12, 0, 900, "2027-01-01T03:45:12Z", "game over", "41"}));
  EXPECT_EQ(rows[1].Score, 0) << "a score that is no number counts nothing";
  EXPECT_EQ(rows[1].Id, "43");
  // None of these holds an entries array: nothing at all, no JSON, an array where an object
  // belongs, entries that are an object, and an error answer. Each must give false, not an empty
  // board.
  for (const char* body : {"", "not json", "[]", R"({"entries":{}})", R"({"error":"rate limit"})"}) {
    EXPECT_FALSE(ReadBoard(body, rows, why)) << body;
  }
}

// The words are walked by number up to Count_, so a new BoardWords entry is checked without a
// change here. The periods are listed by hand, and a new one has to be added to that list.
// FirstMissing gives 0 when no character lacks a glyph.
TEST(OnlineBoards, TheFontHoldsEveryWordOfTheBoards) {
  BitmapFont font;
  std::string error;
  ASSERT_TRUE(font.Load(std::filesystem::path(POMUTE_DATA_DIR) / "データ/フォント.txt", error)) << error;
  for (const Language language : {Language::Japanese, Language::English}) {
    for (int w = 0; w < static_cast<int>(BoardWords::Count_); ++w) {
      const char* text = SayBoard(static_cast<BoardWords>(w), language);
      EXPECT_EQ(font.FirstMissing(text), 0u) << "'" << text << "'";
    }
    for (const BoardPeriod p : {BoardPeriod::All, BoardPeriod::Week, BoardPeriod::Day})
      EXPECT_EQ(font.FirstMissing(PeriodName(p, language)), 0u);
  }
}

// A server that answers each path as told, only once let to.
struct FakeBoard final : BoardSource {
  std::map<std::string, std::pair<long, std::string>> answers;  // by path; others 404
  std::vector<std::string> asked;
  // Requests made and neither taken nor forgotten, by number. An empty map means the screen has
  // nothing left under way.
  std::map<int, std::string> open;
  // While set, Take answers nothing, which keeps a request on its way for as long as a test needs.
  bool holding = false;
  int next = 1;

  int Get(const std::string& path) override {
    asked.push_back(path);
    open[next] = path;
    return next++;
  }
  // The answer is looked up by path here and not in Get, so it is the one set at the time of
  // taking. Erasing the request means it can be taken once; a number that is unknown or already
  // taken gives false.
  bool Take(int request, long& status, std::string& body) override {
    const auto it = open.find(request);
    if (holding || it == open.end()) return false;
    const auto answer = answers.find(it->second);
    status = answer == answers.end() ? 404 : answer->second.first;
    body = answer == answers.end() ? R"({"error":"no such entry"})" : answer->second.second;
    open.erase(it);
    return true;
  }
  void Forget(int request) override { open.erase(request); }
};

// A board of one row. Mode and id are pasted into the JSON as they are, so they must hold nothing
// that needs escaping.
std::string BoardOf(const std::string& mode, const std::string& id) {
  return R"({"mode":")" + mode + R"(","period":"all","entries":[{"rank":1,"name":"TESTER","score":3,"stage":0,)"
         R"("frames":774,"date":"2027-01-01T12:00:00Z","result":"game over","id":")" + id + R"("}]})";
}

struct BoardsOverTheTitle : EndToEnd {
  BitmapFont font;
  HeadlessPlatform host;
  Screen last;
  FakeBoard board;
  // Declared after the board and the font, so it is destroyed before them; it has been handed a
  // pointer to the board.
  std::unique_ptr<TablesScreen> screen;

  BoardsOverTheTitle() {
    std::string error;
    EXPECT_TRUE(font.Load(std::filesystem::path(POMUTE_DATA_DIR) / "データ/フォント.txt", error)) << error;
    screen = std::make_unique<TablesScreen>(data, data, Language::Japanese, font);
    screen->UseBoards(&board);
  }
  // One step of the screen with these keys pressed in it. An empty list is a step without keys,
  // which the tests use to let the screen take an answer that has come.
  void Press(std::initializer_list<GameKey> keys) {
    HostEvents e;
    for (const GameKey k : keys) e.Press(k);
    bool fresh = false;
    screen->Step(e, host, last, fresh);
  }
  // A block-count game played here, its recording as the table keeps it.
  std::string PlayedRecording() {
    InputScript script;
    std::string error;
    EXPECT_TRUE(script.Parse("1 -\n1 DOWN\n1 -\n3000 Z\n", error)) << error;
    // Read before the script is moved into the platform below. The script adds up to 1 + 1 + 1 +
    // 3000 = 3003 frames, which bounds the loop if the game has not ended by then.
    const int64_t frames = script.TotalFrames();
    RunSetup setup;
    setup.ProgramDir = data;
    setup.SaveDir = data;
    setup.Seed = 12;
    HeadlessPlatform play(std::move(script));
    pomute::Run run(play);
    EXPECT_EQ(run.Start(std::move(setup), error), 0) << error;
    TableKeeper keeper(run.Player(), data, run.Tape(), "TESTER");
    // The keeper has to follow the run before the first step, so that it is there when the game
    // ends and the table is written.
    run.Follow(&keeper);
    while (!run.Ended() && run.Player().FrameCount < frames) run.Step();
    const TableRead read = ReadTable(data, ModeBlockCount);
    EXPECT_EQ(read.Table.Entries.size(), 1u);
    std::string why;
    // A recording that cannot be read becomes an empty string, which the caller checks for.
    return ReadRecording(data, read.Table.Entries.at(0), why).value_or("");
  }
};

TEST_F(BoardsOverTheTitle, XTurnsThroughThePeriodsOfTheModeOnShow) {
  using K = GameKey;
  board.answers["/api/boards/count?period=all&limit=10"] = {200, BoardOf("count", "7")};
  screen->Open(ModeBlockCount);
  EXPECT_FALSE(screen->Board());
  Press({K::Button2});
  EXPECT_EQ(screen->Board(), BoardPeriod::All);
  EXPECT_EQ(board.asked.back(), "/api/boards/count?period=all&limit=10");
  // The press only makes the request. Its answer is taken in a later step, so the rows are looked
  // at after an empty Press.
  EXPECT_TRUE(screen->Busy()) << "waiting for the board";
  Press({});
  ASSERT_EQ(screen->BoardRows().size(), 1u);
  EXPECT_EQ(screen->BoardRows()[0].Id, "7");
  EXPECT_FALSE(screen->Busy());

  // Another mode asks its own board; the week's board is not there.
  Press({K::Button2});
  EXPECT_EQ(board.asked.back(), "/api/boards/count?period=week&limit=10");
  // Changing the mode keeps the period, so the week's board is asked for again under the new
  // mode's name.
  Press({K::Right});
  EXPECT_EQ(screen->Mode(), ModeHidden);
  EXPECT_EQ(board.asked.back(), "/api/boards/uniform?period=week&limit=10");
  Press({});
  EXPECT_TRUE(screen->BoardRows().empty());
  EXPECT_FALSE(screen->BoardProblem().empty()) << "a 404 is no board";
  // A server out of reach says so.
  board.answers["/api/boards/uniform?period=day&limit=10"] = {0, ""};
  Press({K::Button2});
  EXPECT_EQ(screen->Board(), BoardPeriod::Day);
  Press({});
  EXPECT_EQ(screen->BoardProblem(), SayBoard(BoardWords::Unreachable, Language::Japanese));
  // Back to the own table; an answer still on its way is let go.
  board.holding = true;
  Press({K::Left});
  Press({K::Button2});
  EXPECT_FALSE(screen->Board());
  // The fake is holding, so Take cannot have removed the request made by the press of Left; an
  // empty map shows that the screen called Forget.
  EXPECT_TRUE(board.open.empty());
  EXPECT_FALSE(screen->Busy());

  // Without a board, X stays on the own tables.
  screen->UseBoards(nullptr);
  Press({K::Button2});
  EXPECT_FALSE(screen->Board());
}

TEST_F(BoardsOverTheTitle, AGameOfTheBoardIsWatchedFromItsFetchedRecording) {
  using K = GameKey;
  const std::string recording = PlayedRecording();
  ASSERT_FALSE(recording.empty());
  const std::string fingerprint = DataFingerprint(data);
  ASSERT_NE(recording.find(fingerprint), std::string::npos) << "the head names the data played with";
  // The same recording under another fingerprint of equal length, so the data it names is the one
  // difference.
  std::string otherData = recording;
  otherData.replace(otherData.find(fingerprint), fingerprint.size(), std::string(fingerprint.size(), '0'));

  struct Case {
    long status;
    std::string body;
    bool watched;
    std::string note;
  };
  // The cases share one screen, so each has to leave it on the board with the same row chosen. The
  // watched game comes first, and the refusals after it also show that the board still works once
  // a game has been watched.
  const Case cases[] = {
      {200, recording, true, ""},
      {404, R"({"error":"no such entry"})", false, SayTable(TableWords::NoRecording, Language::Japanese)},
      {0, "", false, SayBoard(BoardWords::Unreachable, Language::Japanese)},
      {200, otherData, false, SayTable(TableWords::Differs, Language::Japanese)},
      {200, "not a recording\n", false, SayTable(TableWords::NoRecording, Language::Japanese)},
  };
  board.answers["/api/boards/count?period=all&limit=10"] = {200, BoardOf("count", "7")};
  screen->Open(ModeBlockCount);
  Press({K::Button2});
  Press({});
  ASSERT_EQ(screen->BoardRows().size(), 1u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body.substr(0, 40));
    // The path is the same in each case because the row's id is 7; the new answer replaces the one
    // before.
    board.answers["/api/entries/7/recording"] = {c.status, c.body};
    Press({K::Button1});
    EXPECT_EQ(board.asked.back(), "/api/entries/7/recording");
    EXPECT_FALSE(screen->Watching()) << "not before the recording has come";
    Press({});
    EXPECT_EQ(screen->Watching(), c.watched);
    EXPECT_EQ(screen->Note(), c.note);
    if (!c.watched) continue;
    Press({K::Right});
    Press({K::Right});  // 4x
    // The limit ends the loop if the recording never finishes, and the check after it then fails
    // instead of the test hanging.
    for (int i = 0; i < 20000 && screen->Watching(); ++i) Press({});
    EXPECT_FALSE(screen->Watching());
    EXPECT_EQ(screen->Board(), BoardPeriod::All) << "back at the board it was chosen from";
    EXPECT_EQ(screen->BoardRows().size(), 1u);
  }
}

}  // namespace
}  // namespace pomute

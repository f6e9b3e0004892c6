// The board editor without a window: the stage file's byte-keeping
// writer, saving (and failing to), painting, undo and redo, copy and
// paste, the checks, the panel's words, test play set-up and the bot
// check's verdict.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "editor/board_checks.h"
#include "editor/bot_check.h"
#include "editor/editor.h"
#include "editor/editor_keys.h"
#include "editor/editor_view.h"
#include "editor/kind_texts.h"
#include "editor/panel_font.h"
#include "editor/test_play.h"
#include "shell/frame_loop.h"
#include "test_support.h"

namespace pomute::editor {
namespace {

using pomute::testing::ReadFile;
using pomute::testing::ScratchDir;
using pomute::testing::WriteFile;

const std::filesystem::path kShipped = POMUTE_DATA_DIR;

int16_t& Cell(StageGrid& g, int r, int c) { return g.Kind[static_cast<size_t>(StageGrid::Index(r, c))]; }
int16_t CellOf(const StageGrid& g, int r, int c) { return g.Kind[static_cast<size_t>(StageGrid::Index(r, c))]; }

// ---------------------------------------------------------------- the file

TEST(StageText, UnchangedShippedFilesComeBackByteForByte) {
  const BoardSets names;
  const int counts[] = {GameState::StageCount, GameState::ExtraStageCount, GameState::HybridStageCount};
  for (int i = 0; i < BoardSets::Count; ++i) {
    const std::string text = ReadFile(kShipped / names[i].RelativePath);
    StageText file;
    std::vector<StageGrid> boards;
    std::string error;
    ASSERT_TRUE(file.Parse(text, "f", counts[i], boards, error)) << error;
    EXPECT_EQ(file.Render(boards), text) << names[i].RelativePath;
  }
}

// Texts in every layout the game's reader takes; one value changed must
// change those bytes alone.
TEST(StageText, ChangingOneValueRewritesOnlyThatValue) {
  struct Case {
    const char* Name;
    std::string Head;  // before the first value
    std::string Sep;   // between values
    std::string Tail;  // after the last value read
    std::string First;  // the first value's text
  };
  const Case cases[] = {
      {"commas", "", ",", "\n", "0"},
      {"byte-order mark and CR LF", "\xEF\xBB\xBF", ",\r\n", "\r\n", "0"},
      {"spaces and tabs", "  ", " \t ", "", "0"},
      {"signs and zeros kept", "", ",", "\n", "+0"},
      {"a board too many", "", ",", ",9,9,9\n", "00"},
  };
  for (const Case& c : cases) {
    std::string text = c.Head + c.First;
    for (int n = 1; n < 2 * StageGrid::Cells; ++n) text += c.Sep + (n % 5 == 0 ? "2" : "1");
    text += c.Tail;
    StageText file;
    std::vector<StageGrid> boards;
    std::string error;
    ASSERT_TRUE(file.Parse(text, "f", 2, boards, error)) << c.Name << ": " << error;
    EXPECT_EQ(file.Render(boards), text) << c.Name;
    Cell(boards[0], 0, 0) = 15;   // the first value
    Cell(boards[1], 31, 7) = -3;  // the last value read
    std::string expected = text;
    const size_t last = expected.size() - c.Tail.size() - 1;  // "1" or "2", one byte
    expected.replace(last, 1, "-3");
    expected.replace(c.Head.size(), c.First.size(), "15");
    EXPECT_EQ(file.Render(boards), expected) << c.Name;
    // Put back as it was, the value gets its own bytes back too.
    Cell(boards[0], 0, 0) = 0;
    Cell(boards[1], 31, 7) = 1;  // value 511, not a multiple of 5
    EXPECT_EQ(file.Render(boards), text) << c.Name;
  }
}

TEST(StageText, ABrokenFileIsRefusedWithTheGamesOwnMessage) {
  StageText file;
  std::vector<StageGrid> boards;
  std::string error;
  EXPECT_FALSE(file.Parse("1,2,x", "stages.txt", 1, boards, error));
  EXPECT_NE(error.find("stages.txt"), std::string::npos) << error;
  EXPECT_FALSE(file.Parse("1,2,3", "stages.txt", 1, boards, error));
  EXPECT_NE(error.find("ends after 3 values"), std::string::npos) << error;
}

// ---------------------------------------------------------------- saving

class EditorFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* folder : DataFolders) {
      if (!std::filesystem::is_directory(kShipped / folder)) continue;
      std::filesystem::create_directories(dir.Path() / "data" / folder);
      std::filesystem::copy(kShipped / folder, dir.Path() / "data" / folder,
                            std::filesystem::copy_options::recursive);
    }
    std::string error;
    ASSERT_TRUE(sets.Load(Data(), error)) << error;
  }
  std::filesystem::path Data() const { return dir.Path() / "data"; }
  std::string Stored(int set) const { return ReadFile(Data() / BoardSets{}[set].RelativePath); }
  Editor Open() { return Editor(sets, Data(), dir.Path() / "copy"); }

  ScratchDir dir;
  BoardSets sets;
};

TEST_F(EditorFolder, SavingChangesOnlyThePaintedBoard) {
  Editor ed = Open();
  const std::string before = Stored(0);
  ed.StepBoard(2);  // board 3
  ed.PickKind(15);
  ed.Paint(0, 0, 15);
  ed.Paint(31, 7, 15);
  EXPECT_TRUE(ed.Unsaved());
  ASSERT_TRUE(ed.Save()) << ed.Message();
  EXPECT_FALSE(ed.Unsaved());
  const std::string after = Stored(0);
  // Board 3 is the third block of 32 lines of 8 values (one blank line
  // between boards): its first and last lines changed, nothing else.
  std::vector<std::string> was, now;
  for (auto [text, lines] : {std::pair{&before, &was}, std::pair{&after, &now}}) {
    size_t start = 0;
    for (size_t end; (end = text->find('\n', start)) != std::string::npos; start = end + 1)
      lines->push_back(text->substr(start, end - start));
  }
  ASSERT_EQ(was.size(), now.size());
  std::vector<size_t> changed;
  for (size_t i = 0; i < was.size(); ++i) {
    if (was[i] != now[i]) changed.push_back(i);
  }
  EXPECT_EQ(changed, (std::vector<size_t>{66, 97}));
  EXPECT_EQ(now[66].substr(0, 3), "15,");
  EXPECT_EQ(now[97].substr(now[97].size() - 3), ",15");
  // The saved file reads back as edited.
  BoardSets again;
  std::string error;
  ASSERT_TRUE(again.Load(Data(), error)) << error;
  EXPECT_EQ(again[0].Boards[2].Kind, ed.Current().Kind);
}

TEST_F(EditorFolder, AnUnchangedSaveReproducesTheShippedFiles) {
  Editor ed = Open();
  ASSERT_TRUE(ed.Save()) << ed.Message();
  for (int i = 0; i < BoardSets::Count; ++i)
    EXPECT_EQ(Stored(i), ReadFile(kShipped / BoardSets{}[i].RelativePath)) << i;
}

TEST_F(EditorFolder, AFolderThatCannotBeWrittenKeepsTheEditsAndSaysSo) {
  Editor ed = Open();
  ed.Paint(5, 5, 7);
  const StageGrid edited = ed.Current();
  // A file where the data folder should be: nothing can be written there,
  // even by root.
  std::filesystem::rename(Data() / "データ", dir.Path() / "moved");
  WriteFile(Data() / "データ", "not a folder");
  EXPECT_FALSE(ed.Save());
  EXPECT_NE(ed.Message().find("Not saved"), std::string::npos) << ed.Message();
  EXPECT_EQ(ed.Message().find('\n'), std::string::npos);
  EXPECT_TRUE(ed.Unsaved());
  EXPECT_EQ(ed.Current().Kind, edited.Kind);
  // The copy of the whole folder takes the edits along, and later saves
  // go there.
  std::filesystem::remove(Data() / "データ");
  std::filesystem::rename(dir.Path() / "moved", Data() / "データ");
  ASSERT_TRUE(ed.SaveCopy()) << ed.Message();
  const std::filesystem::path copy = dir.Path() / "copy-1";
  EXPECT_EQ(ed.ProgramDir(), copy);
  EXPECT_TRUE(std::filesystem::exists(copy / "ビットマップ" / "ブロック.bmp"));
  EXPECT_TRUE(std::filesystem::exists(copy / "データ" / "敵データ.txt"));
  EXPECT_TRUE(std::filesystem::exists(copy / "サウンド" / "音楽.mml"));
  BoardSets copied;
  std::string error;
  ASSERT_TRUE(copied.Load(copy, error)) << error;
  EXPECT_EQ(copied[0].Boards[0].Kind, edited.Kind);
  EXPECT_EQ(ReadFile(copy / BoardSets{}[1].RelativePath), Stored(1));
  EXPECT_FALSE(ed.Unsaved());
  EXPECT_EQ(Stored(0), ReadFile(kShipped / BoardSets{}[0].RelativePath));
}

// ---------------------------------------------------------------- editing

class Editing : public EditorFolder {};

TEST_F(Editing, AStrokeIsOneStepAndUndoIsPerBoard) {
  Editor ed = Open();
  const StageGrid first = ed.Current();
  ed.BeginStroke();
  ed.Paint(10, 0, 4);
  ed.Paint(10, 1, 4);
  ed.PaintLine(12, 0, 12, 7, 4);
  ed.EndStroke();
  for (int c = 0; c < 8; ++c) EXPECT_EQ(CellOf(ed.Current(), 12, c), 4) << c;
  EXPECT_EQ(ed.UndoSteps(), 1u);
  ed.StepBoard(1);
  ed.Paint(0, 0, 9);
  ed.StepBoard(-1);
  ASSERT_TRUE(ed.Undo());
  EXPECT_EQ(ed.Current().Kind, first.Kind);
  EXPECT_FALSE(ed.Undo());
  ASSERT_TRUE(ed.Redo());
  EXPECT_EQ(CellOf(ed.Current(), 10, 1), 4);
  ed.StepBoard(1);
  EXPECT_EQ(CellOf(ed.Current(), 0, 0), 9);  // the other board kept its own step
  EXPECT_EQ(ed.UndoSteps(), 1u);
}

TEST_F(Editing, AHundredAndFiftyStepsUndoAndRedoInOrder) {
  Editor ed = Open();
  std::vector<BoardKinds> seen{ed.Current().Kind};
  for (int i = 0; i < 150; ++i) {
    ed.Paint(i % 32, (i / 32) % 8, static_cast<int16_t>(i % 2 == 0 ? 5 : 6));
    seen.push_back(ed.Current().Kind);
  }
  for (int i = 149; i >= 0; --i) {
    ASSERT_TRUE(ed.Undo()) << i;
    ASSERT_EQ(ed.Current().Kind, seen[static_cast<size_t>(i)]) << i;
  }
  for (int i = 1; i <= 150; ++i) {
    ASSERT_TRUE(ed.Redo()) << i;
    ASSERT_EQ(ed.Current().Kind, seen[static_cast<size_t>(i)]) << i;
  }
  // A new step after undoing drops what could have been redone.
  ed.Undo();
  ed.Paint(31, 0, 1);
  EXPECT_FALSE(ed.Redo());
}

TEST_F(Editing, PaintingWhatIsThereIsNoStep) {
  Editor ed = Open();
  const int16_t there = CellOf(ed.Current(), 4, 4);
  ed.Paint(4, 4, there);
  ed.BeginStroke();
  ed.EndStroke();
  ed.Paint(-1, 0, 3);
  ed.Paint(0, 8, 3);
  EXPECT_EQ(ed.UndoSteps(), 0u);
  EXPECT_FALSE(ed.Unsaved());
}

TEST_F(Editing, CopyAndPasteABoardOntoAnotherSet) {
  Editor ed = Open();
  EXPECT_FALSE(ed.Paste());  // nothing copied yet
  ed.StepBoard(4);
  const StageGrid source = ed.Current();
  ed.Copy();
  ed.StepSet(2);  // the hybrid set, at its first board
  EXPECT_EQ(ed.Set(), 2);
  EXPECT_EQ(ed.Board(), 0);
  const StageGrid before = ed.Current();
  ASSERT_TRUE(ed.Paste());
  EXPECT_EQ(ed.Current().Kind, source.Kind);
  ASSERT_TRUE(ed.Undo());
  EXPECT_EQ(ed.Current().Kind, before.Kind);
}

TEST_F(Editing, MovingAboutWrapsRound) {
  Editor ed = Open();
  EXPECT_EQ(ed.Kind(), 1);
  ed.StepKind(-2);
  EXPECT_EQ(ed.Kind(), 21);
  ed.StepKind(1);
  EXPECT_EQ(ed.Kind(), 0);
  ed.StepBoard(-1);
  EXPECT_EQ(ed.Board(), 21);
  EXPECT_FALSE(ed.Played());  // the normal set's spare
  ed.StepSet(-1);
  EXPECT_EQ(ed.Set(), 2);
  ed.MoveCursor(-5, 20);
  EXPECT_EQ(ed.CursorRow(), 0);
  EXPECT_EQ(ed.CursorCol(), 7);
  ed.MoveCursor(40, -1);
  ed.PaintAtCursor(11);
  EXPECT_EQ(CellOf(ed.Current(), 31, 6), 11);
}

// ---------------------------------------------------------------- checks

TEST(RunsFromPlays, EveryOrderOfThePlays) {
  struct Case {
    std::array<int, 7> Plays;  // single, double, triple, home run, walk, advance, advance up
    int Fewest;
    int Most;
  };
  const Case cases[] = {
      {{0, 0, 0, 0, 0, 0, 0}, 0, 0},
      {{0, 0, 0, 1, 0, 0, 0}, 1, 1},
      {{4, 0, 0, 0, 0, 0, 0}, 1, 1},   // the fourth single brings the first in
      {{0, 0, 0, 0, 7, 0, 0}, 4, 4},   // seven walks: loaded, then four forced in
      {{1, 0, 0, 1, 0, 0, 0}, 1, 2},   // the home run first scores one, last two
      {{0, 0, 0, 0, 0, 3, 3}, 0, 0},   // advances with nobody on base
      {{1, 0, 0, 0, 0, 3, 0}, 0, 1},   // the single must come first
      {{0, 0, 1, 0, 0, 1, 0}, 0, 1},
  };
  for (const Case& c : cases) {
    const RunRange r = RunsFromPlays(c.Plays);
    EXPECT_EQ(r.Fewest, c.Fewest) << ::testing::PrintToString(c.Plays);
    EXPECT_EQ(r.Most, c.Most) << ::testing::PrintToString(c.Plays);
  }
  // Too many to try every order: only whether four runs can come in.
  const RunRange many = RunsFromPlays({30, 30, 30, 30, 30, 30, 30});
  EXPECT_EQ(many.Fewest, -1);
  EXPECT_EQ(many.Most, 4);
}

TEST(CheckBoard, WhatTheMakerIsTold) {
  StageGrid g;
  BoardChecks k = CheckBoard(g);
  EXPECT_EQ(k.MustGo, 0);
  ASSERT_FALSE(DescribeChecks(k).empty());
  EXPECT_TRUE(DescribeChecks(k)[0].Warning);  // clears on its first frame
  EXPECT_EQ(k.MeetRow, -1);

  Cell(g, 3, 0) = 2;
  Cell(g, 29, 4) = 1;   // bottom 480: met after 8 pixels of rise
  Cell(g, 31, 5) = 3;   // steel makes way
  k = CheckBoard(g);
  EXPECT_EQ(k.MustGo, 1);
  EXPECT_EQ(k.CrushAtOnce, 0);
  EXPECT_EQ(k.MeetRow, 29);
  EXPECT_EQ(k.MeetFrames, 8 * 21);
  EXPECT_EQ(k.Counts[2], 1);
  EXPECT_EQ(k.Counts[0], StageGrid::Cells - 3);

  Cell(g, 30, 0) = 6;  // bottom 496, below the batter's 488 at the start
  Cell(g, 31, 7) = 99;
  k = CheckBoard(g);
  EXPECT_EQ(k.CrushAtOnce, 2);
  EXPECT_EQ(k.OffPalette, 1);

  // Locks: four runs needed, one home run to score them.
  StageGrid h;
  Cell(h, 0, 0) = 21;
  Cell(h, 5, 5) = 11;
  k = CheckBoard(h);
  EXPECT_EQ(k.LockRuns, 4);
  EXPECT_EQ(k.Runs.Most, 1);
  bool warned = false;
  for (const auto& line : DescribeChecks(k)) warned = warned || (line.Warning && line.Text.find("Locks") == 0);
  EXPECT_TRUE(warned);
  // A bomb beside the lock blows it away whatever the runs.
  Cell(h, 1, 1) = 15;
  EXPECT_EQ(CheckBoard(h).LockRuns, 0);
}

TEST(CheckBoard, MustGoBlocksOutOfTheBallsReach) {
  // A target ringed by steel.
  StageGrid g;
  for (int c = 2; c <= 4; ++c) Cell(g, 4, c) = Cell(g, 6, c) = 3;
  Cell(g, 5, 2) = Cell(g, 5, 4) = 3;
  Cell(g, 5, 3) = 2;
  EXPECT_EQ(CheckBoard(g).WalledIn, 1);
  // A bomb under the ring blasts a way in.
  Cell(g, 7, 3) = 15;
  EXPECT_EQ(CheckBoard(g).WalledIn, 0);

  // A row of one-run locks with a target behind it: a single alone scores
  // nothing, a home run opens them.
  StageGrid h;
  for (int c = 0; c < 8; ++c) Cell(h, 10, c) = 18;
  Cell(h, 5, 5) = 2;
  Cell(h, 20, 0) = 8;
  EXPECT_EQ(CheckBoard(h).WalledIn, 9);
  bool said = false;
  for (const auto& line : DescribeChecks(CheckBoard(h))) said = said || (line.Warning && line.Text.find("reach") != std::string::npos);
  EXPECT_TRUE(said);
  Cell(h, 20, 1) = 11;
  EXPECT_EQ(CheckBoard(h).WalledIn, 0);
}

TEST_F(EditorFolder, EveryShippedBoardCanBeReachedAndHasSomethingToClear) {
  for (int set = 0; set < BoardSets::Count; ++set) {
    for (size_t b = 0; b < sets[set].Boards.size(); ++b) {
      const BoardChecks k = CheckBoard(sets[set].Boards[b]);
      EXPECT_EQ(k.WalledIn, 0) << sets[set].Name << " " << b + 1;
      EXPECT_GT(k.MustGo, 0) << sets[set].Name << " " << b + 1;
      EXPECT_EQ(k.CrushAtOnce, 0) << sets[set].Name << " " << b + 1;
    }
  }
}

// ---------------------------------------------------------------- words

TEST(PanelWords, EveryTextHasItsGlyphs) {
  for (int kind = -1; kind <= PaletteKinds; ++kind) {
    for (Language l : {Language::English, Language::Japanese}) {
      const char* text = KindDescription(kind, l);
      EXPECT_EQ(FirstMissingGlyph(text), 0u) << text;
      // One line beside the picture and the number.
      EXPECT_LE(TextWidth(text), 256 - 88 - 24) << text;
    }
  }
  EXPECT_EQ(FirstMissingGlyph("データ ビットマップ"), 0u);
  EXPECT_NE(FirstMissingGlyph("鬱"), 0u);
}

TEST(PanelWords, WrappingBreaksWhereALineMayEnd) {
  struct Case {
    const char* Text;
    int Width;
    std::vector<std::string> Lines;
  };
  const int w = TextWidth("/home/a/b");
  const Case cases[] = {
      {"", 100, {}},
      {"short line", 1000, {"short line"}},
      {"Saved in /home/a/b", w, {"Saved in", "/home/a/b"}},
      // A path longer than a line breaks after one of its slashes.
      {"/home/player/data", TextWidth("/home/player/"), {"/home/player/", "data"}},
      // Japanese breaks between any two characters.
      {"保存しました", TextWidth("保存し"), {"保存し", "ました"}},
      // A word with nowhere to break, anywhere.
      {"abcdef", TextWidth("abc"), {"abc", "def"}},
      {"  two  spaces  ", TextWidth("spaces"), {"two", "spaces"}},
  };
  for (const Case& c : cases) EXPECT_EQ(WrapText(c.Text, c.Width), c.Lines) << c.Text;
  // Nothing is lost, whatever the width, and every line keeps to it.
  const std::string text = "Saved in /home/player/.local/share/pomute/boards/持ち寄り/データ: done";
  for (int width : {20, 60, 140, 248}) {
    std::string joined;
    for (const std::string& line : WrapText(text, width)) {
      EXPECT_LE(TextWidth(line), width) << line;
      joined += line;
    }
    std::string squeezed;
    for (char ch : text)
      if (ch != ' ') squeezed += ch;
    joined.erase(std::remove(joined.begin(), joined.end(), ' '), joined.end());
    EXPECT_EQ(joined, squeezed) << width;
  }
}

TEST(PanelWords, EveryPanelTextFitsInBothLanguages) {
  constexpr int Width = 256 - 8;
  // The most lines that stand under the palette: the longest checks a
  // board can give, and the bot's verdict with the largest numbers.
  BoardChecks worst;
  worst.MustGo = 248;
  worst.LockRuns = 4;
  worst.Runs = {-1, 3};
  worst.WalledIn = 248;
  worst.CrushAtOnce = 16;
  worst.OffPalette = 256;
  BotVerdicts verdicts;
  for (BotVerdict* v : {&verdicts.Best, &verdicts.Person}) {
    v->Cleared = 5;
    v->MedianFrames = 60000;
    v->MedianSeconds = 60000 * 0.017;
    v->BallsLost = 99;
  }
  for (Language l : {Language::English, Language::Japanese}) {
    const std::string board = std::string(SetNameOf(ModeHybrid, l)) + " 22";
    std::vector<std::string> under;
    for (const CheckLine& line : DescribeChecks(worst, l)) under.push_back(line.Text);
    for (int runs : {0, 4, 12}) {  // the other lines the locks can give
      BoardChecks k = worst;
      k.Runs = {runs, runs};
      for (const CheckLine& line : DescribeChecks(k, l)) EXPECT_LE(TextWidth(line.Text), Width) << line.Text;
    }
    BoardChecks meets;
    meets.MustGo = 1;
    meets.CrushAtOnce = 0;
    meets.MeetRow = 29;
    meets.MeetFrames = 99999;
    for (const CheckLine& line : DescribeChecks(meets, l)) EXPECT_LE(TextWidth(line.Text), Width) << line.Text;
    for (const std::string& line : BotVerdictLines(board, verdicts, l)) under.push_back(line);
    for (const std::string& line : BotProgressLines(board, BotCheck::Plays, l)) EXPECT_LE(TextWidth(line), Width);
    for (const std::string& line : under) {
      EXPECT_EQ(FirstMissingGlyph(line), 0u) << line;
      EXPECT_LE(TextWidth(line), Width) << line;
    }
    // The panel has eight lines under the palette.
    EXPECT_LE(under.size(), 8u);
    for (const std::string& line : HintLines(l)) {
      EXPECT_EQ(FirstMissingGlyph(line), 0u) << line;
      EXPECT_LE(TextWidth(line), Width) << line;
    }
    for (const bool fromTitle : {false, true}) {
      for (const HelpLine& line : EditorHelp(l, fromTitle)) EXPECT_EQ(FirstMissingGlyph(line.Text), 0u) << line.Text;
      Surface back(512, 512);
      EXPECT_LE(DrawEditorHelp(back, l, fromTitle), 512 - 8);
    }
  }
}

TEST_F(EditorFolder, KeysDoTheSameInEveryFrontEnd) {
  Editor ed = Open();
  bool help = false;
  const auto press = [&](EditorKey key, bool fromTitle = false, bool ctrl = false, bool repeat = false) {
    return PressKey(ed, help, fromTitle, KeyPress{key, ctrl, false, repeat});
  };
  // F1 shows the help and hides it; Esc hides it before it leaves.
  EXPECT_EQ(press(EditorKey::F1), KeyAsk::Nothing);
  EXPECT_TRUE(help);
  EXPECT_EQ(press(EditorKey::F1, false, false, true), KeyAsk::Nothing);
  EXPECT_TRUE(help) << "a held F1 does not flicker";
  EXPECT_EQ(press(EditorKey::Escape, true), KeyAsk::Nothing);
  EXPECT_FALSE(help);
  EXPECT_EQ(press(EditorKey::Escape, true), KeyAsk::Leave);
  EXPECT_EQ(press(EditorKey::Escape, false), KeyAsk::Nothing) << "opened with --edit, Esc is no way out";
  // Any other key puts the help away and does what it does.
  help = true;
  EXPECT_EQ(press(EditorKey::Z), KeyAsk::Nothing);
  EXPECT_FALSE(help);
  EXPECT_EQ(CellOf(ed.Current(), 0, 0), 1);
  EXPECT_EQ(press(EditorKey::Z, false, true), KeyAsk::Nothing);  // Ctrl+Z
  EXPECT_EQ(CellOf(ed.Current(), 0, 0), CellOf(sets[0].Boards[0], 0, 0));
  EXPECT_EQ(press(EditorKey::F5), KeyAsk::TestPlay);
  EXPECT_EQ(press(EditorKey::F5, false, false, true), KeyAsk::Nothing);
  EXPECT_EQ(press(EditorKey::F6), KeyAsk::BotCheck);
  press(EditorKey::PageDown);
  EXPECT_EQ(ed.Board(), 1);
}

// ---------------------------------------------------------------- test play

TEST_F(EditorFolder, TestPlayStartsTheEditedBoardInItsMode) {
  pomute::testing::FakePlatform machine;
  Game game(machine, Data());
  std::string error;
  ASSERT_TRUE(StartUp(game, 1, error)) << error;
  struct Case {
    int Set;
    int Board;
    int16_t Mode;
    int Slot;
  };
  for (const Case c : {Case{0, 3, ModeStages, 3}, Case{2, 15, ModeHybrid, 10}, Case{1, 8, ModeExtra, 8}}) {
    Cell(sets[c.Set].Boards[static_cast<size_t>(c.Board)], 7, 3) = 17;
    SetUpTestPlay(game, sets, c.Set, c.Board, 5);
    game.SaveDir = dir.Path() / "saves";
    ASSERT_TRUE(RunFrame(game));
    EXPECT_EQ(game.State.GameMode, c.Mode);
    EXPECT_EQ(game.State.StageNo, c.Slot);
    EXPECT_EQ(game.State.Player.Lives, 2);
    EXPECT_EQ(game.State.Grid.Kind, sets[c.Set].Boards[static_cast<size_t>(c.Board)].Kind) << c.Board;
    EXPECT_FALSE(TestPlayOver(game.State, c.Mode, c.Slot));
    game.State.StageNo = static_cast<int16_t>(c.Slot + 1);
    EXPECT_TRUE(TestPlayOver(game.State, c.Mode, c.Slot));
  }
}

// ---------------------------------------------------------------- bot check

TEST(BotVerdict, MediansAndTotalsOfTheSeeds) {
  std::vector<autoplay::BoardRow> rows(5);
  const int64_t frames[] = {900, 300, 60000, 500, 700};
  for (size_t i = 0; i < rows.size(); ++i) {
    rows[i].Frames = frames[i];
    rows[i].Cleared = frames[i] < 60000;
    rows[i].BallsLost = static_cast<int>(i);
  }
  const BotVerdict v = Summarize("normal 1", rows);
  EXPECT_EQ(v.Cleared, 4);
  EXPECT_EQ(v.MedianFrames, 700);
  EXPECT_DOUBLE_EQ(v.MedianSeconds, 700 * 0.017);
  EXPECT_EQ(v.BallsLost, 10);
}

TEST_F(EditorFolder, TheBotCheckPlaysTheEditedBoardInTheBackgroundAsTheBotWould) {
  // One target above the batter: a few hundred frames a seed.
  StageGrid board = sets[0].Boards[1];
  board.Kind.fill(0);
  Cell(board, 20, 4) = 2;
  const auto mode = autoplay::FindMode("stages");
  ASSERT_TRUE(mode);
  BotCheck check;
  ASSERT_TRUE(check.Start(*mode, 2, board, Data(), dir.Path() / "saves", "normal 2"));
  EXPECT_FALSE(check.Start(*mode, 2, board, Data(), dir.Path() / "saves", "again"));
  std::optional<BotVerdicts> verdicts;
  for (int i = 0; i < 6000 && !verdicts; ++i) {
    verdicts = check.Take();
    if (!verdicts) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(verdicts) << "the bot check did not end within a minute";
  // The same plays as the bot's own of that board saved in the file, at its
  // best and at the person-like skill.
  sets[0].Boards[1] = board;
  std::string error;
  ASSERT_TRUE(sets.Save(Data(), error)) << error;
  for (const auto& [skill, verdict] : {std::pair{0, &verdicts->Best}, std::pair{BotCheck::PersonSkill, &verdicts->Person}}) {
    ASSERT_EQ(verdict->Rows.size(), static_cast<size_t>(BotCheck::Seeds)) << "skill " << skill;
    for (int k = 0; k < BotCheck::Seeds; ++k) {
      autoplay::RunOptions options;
      options.ProgramDir = Data();
      options.SaveDir = dir.Path() / "saves";
      options.Seed = BotCheck::FirstSeed + static_cast<uint32_t>(k);
      options.Skill = skill;
      const autoplay::GameResult alone = autoplay::PlayBoard(*mode, 2, options);
      ASSERT_FALSE(alone.Rows.empty());
      const autoplay::BoardRow& row = verdict->Rows[static_cast<size_t>(k)];
      EXPECT_EQ(row.Seed, options.Seed);
      EXPECT_EQ(row.Cleared, alone.Rows.back().Cleared) << "skill " << skill << ", seed " << k;
      EXPECT_EQ(row.Frames, alone.Rows.back().Frames) << "skill " << skill << ", seed " << k;
      EXPECT_EQ(row.BallsLost, alone.Rows.back().BallsLost) << "skill " << skill << ", seed " << k;
    }
  }
  EXPECT_EQ(verdicts->Best.Cleared, BotCheck::Seeds);
}

TEST_F(EditorFolder, ClosingDuringTheBotCheckLeavesNoScratchFolders) {
  // The bot's plays keep their best scores in folders of their own under
  // TMPDIR; an editor closed mid-check must not leave them behind.
  const std::filesystem::path temp = dir.Path() / "tmp";
  std::filesystem::create_directories(temp);
  struct TempFolder {
    std::optional<std::string> Kept;
    explicit TempFolder(const std::filesystem::path& to) {
      if (const char* was = std::getenv("TMPDIR")) Kept = was;
      ::setenv("TMPDIR", to.c_str(), 1);
    }
    ~TempFolder() { Kept ? ::setenv("TMPDIR", Kept->c_str(), 1) : ::unsetenv("TMPDIR"); }
  } tmpdir(temp);
  const auto mode = autoplay::FindMode("stages");
  ASSERT_TRUE(mode);
  const auto entries = [&temp] {
    return std::distance(std::filesystem::directory_iterator(temp), std::filesystem::directory_iterator());
  };
  {
    BotCheck check;
    // The shipped first board: far longer than the test waits.
    ASSERT_TRUE(check.Start(*mode, 1, sets[0].Boards[0], Data(), dir.Path() / "saves", "normal 1"));
    for (int i = 0; i < 1000 && entries() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_GT(entries(), 0) << "the bot's plays made no folder to keep their scores in";
    EXPECT_TRUE(check.Running());
  }
  EXPECT_EQ(entries(), 0);
}

}  // namespace
}  // namespace pomute::editor

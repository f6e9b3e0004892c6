/*
 * Loads stage files from a scratch folder and checks the boards, or the one-line error, that come
 * back. The fixture writes each text to the same stages.txt and reads it into two boards, so one
 * test can load several texts in turn. Ordinary texts go through that helper, while pipes,
 * devices, links and odd tokens are planted directly and loaded under a time limit into boards of
 * their own. The last test uses no file: it copies a stored stage into the playing grid and checks
 * that later changes to the grid do not reach the stored one.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>

#include "bounded_run.h"
#include "engine/stage_file.h"
#include "test_support.h"

namespace pomute {
namespace {

using testing::ScratchDir;
using testing::WriteFile;

struct StageFileFixture : ::testing::Test {
  ScratchDir dir;
  std::array<StageGrid, 2> set{};
  std::string error;

  // Nothing is reset here, so `set` and `error` still hold what an earlier call in the same test
  // left. `boards` must not exceed 2, the size of `set`.
  bool Load(const std::string& text, int boards = 2) {
    WriteFile(dir.Path() / "stages.txt", text);
    return LoadStageFile(dir.Path() / "stages.txt", set.data(), boards, error);
  }
};

// Board b's kind at (r, c), distinct for every cell.
int KindOf(int b, int r, int c) { return (b * 7 + r * 3 + c) % 22; }

TEST_F(StageFileFixture, ReadsBoardsRowByRowAndColumnByColumn) {
  ASSERT_TRUE(Load(testing::StageFileText(2, KindOf))) << error;
  for (int b = 0; b < 2; ++b)
    for (int r = 0; r < 32; ++r)
      for (int c = 0; c < 8; ++c) {
        const int i = StageGrid::Index(r, c);
        ASSERT_EQ(set[b].Kind[i], KindOf(b, r, c)) << b << " " << r << " " << c;
        // The loader derives the upper edge from the row, 16 units each (row 31 gives 496), and
        // leaves the lower edge at 0 until ComputeBlockEdges fills it in.
        ASSERT_EQ(set[b].Top[i], 16 * r);
        ASSERT_EQ(set[b].Bottom[i], 0);
        ASSERT_EQ(set[b].Breaking[i], 0);
      }
}

TEST_F(StageFileFixture, AnyMixOfSeparatorsGivesTheSameBoards) {
  std::string oneLine, spaced;
  for (int b = 0; b < 2; ++b)
    for (int r = 0; r < 32; ++r)
      for (int c = 0; c < 8; ++c) {
        oneLine += std::to_string(KindOf(b, r, c)) + ",";
        // Columns 0, 3 and 6 end in a blank line and the others in space, comma and tab, so line
        // breaks fall in the middle of a board's row.
        spaced += "  " + std::to_string(KindOf(b, r, c)) + ((c % 3 == 0) ? "\n\n" : " ,\t");
      }
  ASSERT_TRUE(Load(testing::StageFileText(2, KindOf))) << error;
  // A copy is needed because the next Load overwrites `set`.
  const auto byRows = set;
  ASSERT_TRUE(Load(oneLine)) << error;
  EXPECT_EQ(set[1].Kind, byRows[1].Kind);
  ASSERT_TRUE(Load(spaced)) << error;
  EXPECT_EQ(set[0].Kind, byRows[0].Kind);
  EXPECT_EQ(set[1].Kind, byRows[1].Kind);
}

TEST_F(StageFileFixture, IgnoresWhateverFollowsTheLastBoardNeeded) {
  // Both a word and a number beyond 16 bits follow the 512th value; either would be refused if the
  // loader read on.
  ASSERT_TRUE(Load(testing::StageFileText(2, KindOf) + "this is not read, 99999\n", 2)) << error;
  ASSERT_TRUE(Load(testing::StageFileText(3, KindOf), 2)) << error;
}

// Loading enforces only the 16-bit range. -5 and 300 lie within it and must come through
// unchanged, neither clamped nor refused.
TEST_F(StageFileFixture, KeepsKindsOutsideTheTableAsRead) {
  ASSERT_TRUE(Load(testing::StageFileText(2, [](int, int r, int c) {
    return r == 0 && c == 0 ? -5 : (r == 31 && c == 7 ? 300 : 0);
  }))) << error;
  EXPECT_EQ(set[0].Kind[0], -5);
  EXPECT_EQ(set[0].Kind[255], 300);
}

TEST_F(StageFileFixture, RefusesABadFileWithOneLineNamingTheFileAndThePlace) {
  const std::string good = testing::StageFileText(2, KindOf);
  // Value 9 stands on line 2 of the good text (eight values per line).
  std::string notNumber = good;
  // The second line starts with KindOf(0, 1, 0) = 3, a single digit, so replacing one character
  // swaps the whole value and leaves its separator in place.
  notNumber.replace(notNumber.find("\r\n") + 2, 1, "x");
  std::string tooBig = good;
  tooBig.replace(tooBig.find("\r\n") + 2, 1, "40000");
  std::string real = good;
  real.replace(real.find("\r\n") + 2, 1, "1.5");
  const struct {
    std::string text;
    const char* expected;
  } cases[] = {
      {testing::StageFileText(1, KindOf), "ends after 256 values (line 34), but 2 boards need 512"},
      {"", "ends after 0 values"},
      {notNumber, "value 9 (line 2): 'x"},
      {tooBig, "value 9 (line 2): '40000' lies outside -32768..32767"},
      {real, "value 9 (line 2): '1.5' is not a decimal integer"},
  };
  for (const auto& c : cases) {
    set = {};
    EXPECT_FALSE(Load(c.text));
    EXPECT_NE(error.find("stages.txt"), std::string::npos) << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
    EXPECT_EQ(set[0].Kind[0], 0) << "nothing half-loaded";
  }
  // Calls the loader directly because Load would first create the file.
  EXPECT_FALSE(LoadStageFile(dir.Path() / "missing.txt", set.data(), 1, error));
  EXPECT_NE(error.find("missing.txt: file not found"), std::string::npos) << error;
}

// Value 9 of a good two-board file (the first of line 2) replaced by `token`.
std::string WithNinthValue(const std::string& token) {
  std::string text = testing::StageFileText(2, KindOf);
  text.replace(text.find("\r\n") + 2, 1, token);
  return text;
}

// Each case plants something at the same path and loads it under RunBounded, because opening a
// pipe without a writer can block and /dev/zero never ends.
TEST_F(StageFileFixture, HostileFilesAndTokensEndAtOnceWithOneLineOrTheRightValue) {
  const auto path = dir.Path() / "stages.txt";
  const auto write = [](std::string text) {
    // The returned function keeps its own copy of the text, since it runs long after the argument
    // is gone.
    return [text](const std::filesystem::path& p) { WriteFile(p, text); };
  };
  const struct {
    const char* name;
    std::function<void(const std::filesystem::path&)> plant;
    // Long tokens are quoted by their beginning and full length, here 64 + 4 = 68 bytes. Length
    // alone is no fault: 70 zeros and a 1 load as 1.
    const char* expected;  // nullptr: loads, and value 9 is `value`
    int value = 0;
  } cases[] = {
      {"a named pipe", [](auto& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
       "stages.txt: is a named pipe (FIFO), not a file"},
      {"a link to /dev/zero", [](auto& p) { std::filesystem::create_symlink("/dev/zero", p); },
       "stages.txt: is a device, not a file"},
      {"a folder", [](auto& p) { std::filesystem::create_directory(p); },
       "stages.txt: is a folder, not a file"},
      {"a loop of links", [](auto& p) { std::filesystem::create_symlink(p.filename(), p); },
       "stages.txt: is a loop of links, not a file"},
      {"a file of more than 16 MiB",
       [](auto& p) {
         WriteFile(p, testing::StageFileText(2, KindOf));
         // The file starts with two good boards and is one byte over the limit, so its size is the
         // only reason to refuse it.
         std::filesystem::resize_file(p, (16u << 20) + 1);
       },
       "stages.txt: is 16777217 bytes, more than the 16777216 such a file may hold"},
      {"64 zeros then junk", write(WithNinthValue(std::string(64, '0') + "junk")),
       "value 9 (line 2): '00000000000000000000000000000000...' (68 bytes) is not a decimal "
       "integer"},
      {"70 zeros then 1", write(WithNinthValue(std::string(70, '0') + "1")), nullptr, 1},
      {"a hundred thousand digits", write(WithNinthValue(std::string(100000, '9'))),
       "(100000 bytes) lies outside -32768..32767"},
      {"+-5", write(WithNinthValue("+-5")), "value 9 (line 2): '+-5' is not a decimal integer"},
      {"-+5", write(WithNinthValue("-+5")), "'-+5' is not a decimal integer"},
      {"--5", write(WithNinthValue("--5")), "'--5' is not a decimal integer"},
      {"a sign alone", write(WithNinthValue("-")), "'-' is not a decimal integer"},
      {"+7", write(WithNinthValue("+7")), nullptr, 7},
      {"-32768", write(WithNinthValue("-32768")), nullptr, -32768},
      {"-32769", write(WithNinthValue("-32769")), "'-32769' lies outside -32768..32767"},
      {"a control character", write(WithNinthValue("1\x1b[2J")),
       "value 9 (line 2): '1\\x1B[2J' is not a decimal integer"},
      {"a stray byte", write(WithNinthValue("\xFF")), "'\\xFF' is not a decimal integer"},
      {"Japanese text", write(WithNinthValue("ブロック")), "'ブロック' is not a decimal integer"},
      {"a byte-order mark first", write("\xEF\xBB\xBF" + WithNinthValue("5")), nullptr, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Takes away the previous case's pipe, link or folder. A link left here would make mkfifo fail
    // and would send WriteFile to the link's target.
    std::filesystem::remove_all(path);
    c.plant(path);
    // The outcome comes back as text, and its first word tells a refusal from a load. Row 1,
    // column 0 is value 9, as a row holds eight.
    const auto run = testing::RunBounded([&] {
      std::array<StageGrid, 2> boards{};
      std::string why;
      if (!LoadStageFile(path, boards.data(), 2, why)) return "error " + why;
      return "value " + std::to_string(boards[0].Kind[StageGrid::Index(1, 0)]);
    });
    if (!run.Finished) {
      ADD_FAILURE() << "the load did not end within the time limit";
      // Result is not looked at for an unfinished run, and the remaining cases still get their
      // turn.
      continue;
    }
    if (c.expected == nullptr) {
      EXPECT_EQ(run.Result, "value " + std::to_string(c.value));
    } else {
      EXPECT_NE(run.Result.find(c.expected), std::string::npos) << run.Result;
      EXPECT_EQ(run.Result.find('\n'), std::string::npos) << run.Result;
    }
  }
}

TEST(CopyStage, CopiesTheWholeBoardAndLeavesTheStoredOneAlone) {
  GameState s;
  s.Stages[3].Kind[StageGrid::Index(31, 7)] = 2;
  s.Stages[3].Top[StageGrid::Index(31, 7)] = 496;
  // Set in the playing grid before the copy, to show that the copy clears it.
  s.Grid.Breaking[5] = 4;
  CopyStage(s, s.Stages.data(), 3);
  EXPECT_EQ(s.Grid.Breaking[5], 0) << "breaking blocks do not survive a copy";
  EXPECT_EQ(s.Grid.Bottom[255], 0);
  // Adds the block height to the upper edge, 496 + 16 = 512. It works on the playing grid alone,
  // so the stored stage's Bottom stays 0.
  ComputeBlockEdges(s);
  EXPECT_EQ(s.Grid.Kind[255], 2);
  EXPECT_EQ(s.Grid.Top[255], 496);
  EXPECT_EQ(s.Grid.Bottom[255], 512);
  s.Grid.Kind[255] = 0;
  EXPECT_EQ(s.Stages[3].Kind[255], 2);
  EXPECT_EQ(s.Stages[3].Bottom[255], 0);
}

}  // namespace
}  // namespace pomute

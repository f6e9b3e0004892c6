/*
 * Saves, reads back and replaces best-score files on the real file system, in a scratch folder for
 * each test, and checks both the bytes on disk and the text sent to stderr. The fixtures build on
 * each other: one holds a game state and its folder, the next adds a game driven through the
 * title, so that a best is first read on the title and compared again at the save. Cases that
 * could block, or that change limits of the whole process, run under a time limit through
 * RunBounded. Races are provoked with real processes, because the rules on trial are that a file
 * holds one whole value and that a lower score does not replace a higher one.
 */
#include <gtest/gtest.h>

#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <csignal>
#include <functional>
#include <set>

#include "bounded_run.h"
#include "shell/best_score.h"
#include "shell/game.h"
#include "shell/title.h"
#include "test_support.h"
#include "together.h"

namespace pomute {
namespace {

TEST(BestScoreFile, IsTheDigitsFollowedByCarriageReturnAndLineFeed) {
  EXPECT_EQ(BestScoreText(57), std::string("57\r\n"));
  EXPECT_EQ(BestScoreText(0), std::string("0\r\n"));
  EXPECT_EQ(BestScoreText(-12), std::string("-12\r\n"));
}

TEST(ReadBestScore, ReadsTheFirstNumberAndNeverFailsOnABadFile) {
  // The expected value is what fits in 16 bits: 40000 is held at 32767 and -40000 at -32768,
  // rather than wrapping round. Leading blanks and line ends are skipped, and reading stops at the
  // first byte that cannot continue the number, so "12 34" gives 12.
  struct Case {
    const char* bytes;
    int16_t expected;
  };
  const Case cases[] = {
      {"57\r\n", 57},
      {"  \r\n 123\r\n", 123},
      {"-40\r\n", -40},
      {"12 34\r\n", 12},
      {"88abc", 88},
      {"", 0},
      {"\r\n", 0},
      {"abc", 0},
      {"-", 0},
      {"40000\r\n", 32767},
      {"-40000\r\n", -32768},
      {"99999999999999999999999\r\n", 32767},
  };
  // One folder serves the whole table; each case overwrites best.txt, so no case depends on the
  // one before it.
  testing::ScratchDir dir;
  for (const auto& c : cases) {
    testing::WriteFile(dir.Path() / "best.txt", c.bytes);
    EXPECT_EQ(ReadBestScore(dir.Path() / "best.txt"), c.expected) << '"' << c.bytes << '"';
  }
  // A missing file, a missing parent folder and a folder in the file's place all give the same 0
  // as a file without a number.
  EXPECT_EQ(ReadBestScore(dir.Path() / "missing.txt"), 0);
  EXPECT_EQ(ReadBestScore(dir.Path() / "no_folder" / "best.txt"), 0);
  EXPECT_EQ(ReadBestScore(dir.Path()), 0) << "a folder instead of a file";
}

// Opening a named pipe for reading normally waits for a writer, and /dev/zero has no end, so a
// careless read would hang here instead of failing. The oversized case starts with a good "57" and
// still must give 0: the size alone rules it out.
TEST(ReadBestScore, AnythingButAPlainFileReadsAsZeroAtOnce) {
  const struct {
    const char* name;
    std::function<void(const std::filesystem::path&)> plant;
    int16_t expected;
  } cases[] = {
      {"a named pipe", [](auto& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, 0},
      {"a link to /dev/zero", [](auto& p) { std::filesystem::create_symlink("/dev/zero", p); }, 0},
      {"a folder", [](auto& p) { std::filesystem::create_directory(p); }, 0},
      {"a loop of links", [](auto& p) { std::filesystem::create_symlink(p.filename(), p); }, 0},
      {"more than 4 KiB", [](auto& p) { testing::WriteFile(p, "57\r\n" + std::string(5000, ' ')); }, 0},
      {"a byte-order mark first", [](auto& p) { testing::WriteFile(p, "\xEF\xBB\xBF" "57\r\n"); }, 57},
      {"a link to a good file",
       [](auto& p) {
         // The link's target is a bare file name, which the system resolves from the link's own
         // folder, so it works wherever the scratch folder lies.
         testing::WriteFile(p.string() + ".real", "31\r\n");
         std::filesystem::create_symlink(p.filename().string() + ".real", p);
       },
       31},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::ScratchDir dir;
    const auto path = dir.Path() / "best.txt";
    c.plant(path);
    // RunBounded hands back text, so the score is turned into a string here and the expected value
    // likewise below.
    const auto run = testing::RunBounded([&] { return std::to_string(ReadBestScore(path)); });
    // Without a finished run there is no result to compare, so the failure is recorded and the
    // remaining cases still run.
    if (!run.Finished) {
      ADD_FAILURE() << "the read did not end within the time limit";
      continue;
    }
    EXPECT_EQ(run.Result, std::to_string(c.expected));
  }
}

// File() only names the path. Neither user_data nor the file exists until a test writes it or a
// save creates it.
struct SaveFixture : ::testing::Test {
  testing::ScratchDir dir;
  GameState s;
  std::filesystem::path File() const { return dir.Path() / "user_data" / "打点王.txt"; }
};

TEST_F(SaveFixture, WritesOnlyAScoreThatBeatsTheBestHeld) {
  s.GameMode = ModeStages;
  s.BestStages = 5;
  // With 5 held and 5 scored there is nothing to write, and the save still returns true: false is
  // kept for a save that was needed and failed.
  s.Player.Score = 5;
  EXPECT_TRUE(SaveBestScore(s, dir.Path()));
  EXPECT_FALSE(std::filesystem::exists(File())) << "an equal score is not written";

  s.Player.Score = 6;
  EXPECT_TRUE(SaveBestScore(s, dir.Path()));
  EXPECT_EQ(testing::ReadFile(File()), "6\r\n");
  EXPECT_EQ(s.BestStages, 5) << "the best in memory changes only when the title reads it";
}

// Games of one mode saving into one user folder at once, each its own
// rising scores: the file never goes down, and the best of all stays.
TEST_F(SaveFixture, GamesSavingAtOnceKeepTheBestWhicheverEndsLast) {
  // Save i of process p scores i * 6 + p, so no two saves share a score and each process climbs in
  // steps of 6. The highest is 149 * 6 + 5 = 899, which is kSaves * kProcesses - 1, whichever
  // process happens to finish last.
  constexpr int kProcesses = 6;
  constexpr int kSaves = 150;
  s.GameMode = ModeStages;
  testing::WriteFile(File(), "0\r\n");
  // The width matches what ParseWholeBestScore yields, since std::max below needs both arguments
  // to be of one type.
  int64_t seen = 0;
  int fell = 0;
  const bool saved = testing::RunTogether(
      kProcesses,
      [&](int p) {
        // Each process plays on its own copy, whose best in memory stays as it was because a save
        // does not update it. Only a comparison with the file itself can therefore turn a lower
        // score away.
        GameState mine = s;
        for (int i = 0; i < kSaves; ++i) {
          mine.Player.Score = i * kProcesses + p;
          if (!SaveBestScore(mine, dir.Path())) return false;
        }
        return true;
      },
      [&] {
        const auto now = ParseWholeBestScore(testing::ReadFile(File()));
        if (!now) return;  // between two renames the name is never missing, but be sure
        if (*now < seen) ++fell;
        seen = std::max(seen, *now);
      });
  EXPECT_TRUE(saved);
  EXPECT_EQ(fell, 0) << "a lower score replaced a higher one";
  EXPECT_EQ(testing::ReadFile(File()), std::to_string(kSaves * kProcesses - 1) + "\r\n");
}

// A game chosen on the title and ended with a score: what the file holds
// afterwards and what the game said.
struct ChosenGame : SaveFixture {
  // Declared before the game that is built on it, so it is constructed first and destroyed last.
  testing::FakePlatform machine;
  Game game{machine, dir.Path()};

  // Plays the title in two passes: the first with no key held, starting from TitleReady 0, and the
  // second with Z down, so that Z arrives as a new press. The best of the mode is read from its
  // file on the way. Only the two cursor places used here can be reached; asking for a mode other
  // than ModeStages or ModeBlockCount fails the check at the end.
  void Choose(int16_t mode) {
    game.State.GameMode = ModeTitle;
    game.State.TitleReady = 0;
    game.State.Title.Cursor = mode == ModeBlockCount ? 1 : 0;
    machine.Hold({});
    RunTitle(game);
    machine.Hold({VkZ});
    RunTitle(game);
    EXPECT_EQ(game.State.GameMode, mode);
  }
  // Ends the game chosen with `score`; what the save said.
  std::string End(int32_t score) {
    // Capturing starts only after the title is done, so the text returned is what the save printed
    // and nothing the title may have said.
    game.State.Player.Score = score;
    ::testing::internal::CaptureStderr();
    SaveBestScore(game);
    return ::testing::internal::GetCapturedStderr();
  }
  std::string EndWith(int16_t mode, int32_t score) {
    Choose(mode);
    return End(score);
  }
};

// The 16-bit best would be 32767 here, and 39300 beats that; a save trusting it would replace
// 50000 with a lower score. The comparison has to use the whole number from the file.
TEST_F(ChosenGame, ABestPast32767IsComparedWhole) {
  const auto file = dir.Path() / "user_data" / "ブロック数.txt";
  testing::WriteFile(file, "50000\r\n");
  EXPECT_EQ(EndWith(ModeBlockCount, 39300), "");
  EXPECT_EQ(game.State.BestCount, 32767) << "the panel keeps the 16-bit best";
  EXPECT_EQ(testing::ReadFile(file), "50000\r\n") << "a lower score never replaces it";
  EXPECT_EQ(EndWith(ModeBlockCount, 50001), "");
  EXPECT_EQ(testing::ReadFile(file), "50001\r\n");
}

// The best read on the title is 0, so 39 looks like a record until the save reads the file again
// and finds 5000. An equal 5000 leaves the file alone too, and 5001 is the first score to be
// written.
TEST_F(ChosenGame, AHigherBestSavedMeanwhileStays) {
  testing::WriteFile(File(), "0\r\n");
  Choose(ModeStages);
  testing::WriteFile(File(), "5000\r\n");  // another game's, while this one played
  EXPECT_EQ(End(39), "");
  EXPECT_EQ(testing::ReadFile(File()), "5000\r\n");
  EXPECT_EQ(End(5000), "");
  EXPECT_EQ(testing::ReadFile(File()), "5000\r\n");
  EXPECT_EQ(End(5001), "");
  EXPECT_EQ(testing::ReadFile(File()), "5001\r\n");
}

// Two kinds of trouble are told apart. Contents that can be examined but are no score are moved to
// NAME.bad and the new score is written; something that cannot be read as a file stays in place
// and the score is not saved.
TEST_F(ChosenGame, AnUnreadableFileIsKeptAndAMalformedOneKeptAside) {
  const auto file = File();
  const auto bad = dir.Path() / "user_data" / "打点王.txt.bad";
  const struct {
    const char* name;
    std::function<void()> plant;
    const char* said;       // nullptr: nothing said
    const char* after;      // what the file holds afterwards (nullptr: not a file to read)
    const char* keptAside;  // what NAME.bad holds afterwards (nullptr: none)
  } cases[] = {
      {"a number", [&] { testing::WriteFile(file, "3\r\n"); }, nullptr, "9\r\n", nullptr},
      {"no file", [] {}, nullptr, "9\r\n", nullptr},
      {"no number", [&] { testing::WriteFile(file, "abc\r\n"); }, "打点王.txt: holds no number; kept as 打点王.txt.bad",
       "9\r\n", "abc\r\n"},
      {"empty, with an older bad copy",
       [&] {
         testing::WriteFile(file, "");
         // The older copy gives way: afterwards NAME.bad holds the empty text of the file just set
         // aside, not "older".
         testing::WriteFile(bad, "older");
       },
       "打点王.txt: is empty; kept as 打点王.txt.bad", "9\r\n", ""},
      {"over the size limit",
       [&] { testing::WriteFile(file, "57" + std::string(MaxBestScoreBytes, ' ')); },
       "打点王.txt: is 4098 bytes, more than the 4096", "9\r\n", nullptr},
      {"a folder", [&] { std::filesystem::create_directories(file); },
       "打点王.txt: is a folder, not a file (a file that cannot be read is never replaced)", nullptr, nullptr},
      {"unreadable (mode 000)",
       [&] {
         testing::WriteFile(file, "abc");
         ::chmod(file.c_str(), 0);
       },
       "打点王.txt: cannot be opened: Permission denied (a file that cannot be read is never replaced)", "abc", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Permission bits do not stop root from opening a file, so this case could not produce its
    // error there.
    if (std::string(c.name).find("000") != std::string::npos && ::geteuid() == 0) continue;  // root reads it
    // All cases share the fixture's folder, so a NAME.bad or a folder left by the previous case
    // would spoil the next one.
    std::filesystem::remove_all(dir.Path() / "user_data");
    std::filesystem::create_directories(dir.Path() / "user_data");
    c.plant();
    // The chmod after the save gives the mode 000 file its read permission back, so that the test
    // itself can check that the contents are unchanged.
    const std::string said = EndWith(ModeStages, 9);
    ::chmod(file.c_str(), 0644);
    if (c.said == nullptr) {
      EXPECT_EQ(said, "");
    } else {
      // The message is matched in part, but it must be exactly one line.
      EXPECT_NE(said.find(c.said), std::string::npos) << said;
      EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
    if (c.after != nullptr) {
      EXPECT_EQ(testing::ReadFile(file), c.after);
    }
    if (c.keptAside != nullptr) {
      EXPECT_EQ(testing::ReadFile(bad), c.keptAside);
    } else if (std::string(c.name) == "over the size limit") {
      EXPECT_EQ(std::filesystem::file_size(bad), MaxBestScoreBytes + 2) << "kept whole";
    } else {
      EXPECT_FALSE(std::filesystem::exists(bad));
    }
  }
}

// The title saw a good 3, so the fault can only be found by the save's own look at the file. That
// look must set the file aside just as if it had been bad from the start.
TEST_F(ChosenGame, AFileSpoiledSinceTheChoiceIsKeptAsideToo) {
  testing::WriteFile(File(), "3\r\n");
  Choose(ModeStages);
  testing::WriteFile(File(), "garbled");
  const std::string said = End(9);
  EXPECT_NE(said.find("holds no number; kept as 打点王.txt.bad"), std::string::npos) << said;
  EXPECT_EQ(testing::ReadFile(File()), "9\r\n");
  EXPECT_EQ(testing::ReadFile(File().string() + ".bad"), "garbled");
}

// The assist's games keep their bests beside the rules' files, one file a
// mode and speed: the rules' file keeps its bytes, and the panel and the
// save both use the file of the game's speed.
TEST_F(ChosenGame, AGameWithTheAssistKeepsItsBestApartFromTheRules) {
  const auto user = dir.Path() / "user_data";
  const auto rules = File();
  // Builds the name of the stage best for one assist speed, such as the file with 70 in it for
  // game.Speed 70.
  const auto at = [&](int speed) { return user / ("アシスト" + std::to_string(speed) + "_打点王.txt"); };
  testing::WriteFile(rules, "120\r\n");
  testing::WriteFile(at(85), "40\r\n");

  // The speed has to be set before EndWith, because the title pass inside it already picks the
  // file that fills the panel's best.
  game.Speed = 70;
  EXPECT_EQ(EndWith(ModeStages, 90), "");
  EXPECT_EQ(game.State.BestStages, 0) << "the panel shows the best of the speed played at, none yet";
  EXPECT_EQ(testing::ReadFile(rules), "120\r\n") << "the rules' best is never written by the assist";
  EXPECT_EQ(testing::ReadFile(at(70)), "90\r\n");
  EXPECT_EQ(testing::ReadFile(at(85)), "40\r\n");
  EXPECT_EQ(EndWith(ModeStages, 60), "");
  EXPECT_EQ(game.State.BestStages, 90);
  EXPECT_EQ(testing::ReadFile(at(70)), "90\r\n") << "a lower score leaves the speed's best";

  game.Speed = 85;
  EXPECT_EQ(EndWith(ModeStages, 41), "");
  EXPECT_EQ(game.State.BestStages, 40);
  EXPECT_EQ(testing::ReadFile(at(85)), "41\r\n");

  // Speed 100 leads back to the rules' file: its 120 is shown and 121 replaces it, while the files
  // of the other speeds keep their values.
  game.Speed = 100;
  EXPECT_EQ(EndWith(ModeStages, 121), "");
  EXPECT_EQ(game.State.BestStages, 120);
  EXPECT_EQ(testing::ReadFile(rules), "121\r\n");
  EXPECT_EQ(testing::ReadFile(at(70)), "90\r\n");
  EXPECT_FALSE(std::filesystem::exists(at(55)));

  // A spoiled best of the assist counts as none and is kept aside, said in
  // one line, as the rules' own are.
  game.Speed = 55;
  testing::WriteFile(user / "アシスト55_ブロック数.txt", "fast");
  const std::string spoiled = EndWith(ModeBlockCount, 4);
  EXPECT_NE(spoiled.find("holds no number; kept as アシスト55_ブロック数.txt.bad"), std::string::npos) << spoiled;
  EXPECT_EQ(std::count(spoiled.begin(), spoiled.end(), '\n'), 1) << spoiled;
  EXPECT_EQ(testing::ReadFile(user / "アシスト55_ブロック数.txt"), "4\r\n");
  EXPECT_FALSE(std::filesystem::exists(user / "ブロック数.txt"));
}

TEST_F(SaveFixture, EachModeWritesItsOwnFileAndModesWithoutABestWriteNothing) {
  const std::pair<int16_t, const char*> modes[] = {
      {ModeStages, "打点王.txt"},           {ModeBlockCount, "ブロック数.txt"},
      {ModeHidden, "ポムテ打点王.txt"},     {ModeExtra, "エキストラ打点王.txt"},
      {ModeHybrid, "ハイブリッド打点王.txt"},
  };
  // Scores run from 11 to 15, a different one for each mode, so a score landing in another mode's
  // file would be noticed.
  int score = 10;
  for (const auto& [mode, name] : modes) {
    s.GameMode = mode;
    s.Player.Score = ++score;
    EXPECT_TRUE(SaveBestScore(s, dir.Path()));
    EXPECT_EQ(testing::ReadFile(dir.Path() / "user_data" / name), std::to_string(score) + "\r\n");
  }
  // The score is still 15 here. A fresh folder for each mode shows that not even user_data is
  // created, and the save still counts as a success.
  for (int16_t mode : {ModeTitle, ModeBaseball, ModeScroller}) {
    testing::ScratchDir other;
    s.GameMode = mode;
    EXPECT_TRUE(SaveBestScore(s, other.Path()));
    EXPECT_FALSE(std::filesystem::exists(other.Path() / "user_data"));
  }
}

TEST_F(SaveFixture, LeavesNoTemporaryFileBehind) {
  s.GameMode = ModeExtra;
  s.Player.Score = 3;
  testing::WriteFile(dir.Path() / "user_data" / "エキストラ打点王.txt", "1\r\n");
  ASSERT_TRUE(SaveBestScore(s, dir.Path()));
  int files = 0;
  // Every entry is counted whatever its name, so a leftover is noticed without knowing how
  // temporary files are named.
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path() / "user_data")) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 1);
}

// Taking write permission from the folder stops new names from being made in it, while the old
// file stays writable. A save that wrote into the file directly would succeed here; one that goes
// through a temporary file must fail and leave the 4. The permission is restored before the checks
// so that the folder can be cleaned up.
TEST_F(SaveFixture, AFailedSaveKeepsTheOldFileAndReportsIt) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  s.GameMode = ModeStages;
  s.Player.Score = 9;
  testing::WriteFile(File(), "4\r\n");
  ::chmod((dir.Path() / "user_data").c_str(), 0555);
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(SaveBestScore(s, dir.Path()));
  const std::string said = ::testing::internal::GetCapturedStderr();
  ::chmod((dir.Path() / "user_data").c_str(), 0755);
  EXPECT_NE(said.find("best score"), std::string::npos) << said;
  EXPECT_EQ(testing::ReadFile(File()), "4\r\n");
}

// A save under hostile or unlucky conditions, run in a child process: it
// either replaces the file or reports one line and keeps the old one, and
// never writes through a link planted beside it.
TEST(AtomicSave, KeepsTheOldFileOnFailureAndNeverFollowsAPlantedLink) {
  using Path = std::filesystem::path;
  const struct {
    const char* name;
    std::function<void(const Path& userData, const Path& victim)> plant;  // before the save
    // Steps that belong in the saving process go here: a limit on that process alone, or a name
    // containing its process id.
    std::function<void(const Path& userData, const Path& victim)> inChild;  // in the saving child
    // The files under watch are always in game/user_data. The last case points the save at a path
    // below victim.txt, a plain file, so no folder can be made there and the old score is
    // untouched.
    const char* programDir;  // under the scratch folder
    const char* said;        // nullptr: the save succeeds
    // "PID" in a name stands for the child's process id, which is known only after the run.
    std::set<std::string> after;  // what user_data holds afterwards
    const char* kept = "4\r\n";  // what reading the old file gives after a failure (nullptr: unread)
  } cases[] = {
      {"a 1-byte file-size limit (which binds root too)", nullptr,
       [](const Path&, const Path&) {
         // Passing the size limit raises SIGXFSZ, which by default ends the process. With the
         // signal ignored the write fails with an error instead, and the save can report it:
         // "9\r\n" is 3 bytes against a limit of 1.
         std::signal(SIGXFSZ, SIG_IGN);
         const rlimit one{1, 1};
         ::setrlimit(RLIMIT_FSIZE, &one);
       },
       "game", "打点王.txt: File too large", {"打点王.txt"}},
      {"a link planted at the name the old saves used for their temporary file", nullptr,
       [](const Path& userData, const Path& victim) {
         std::filesystem::create_symlink(
             victim, userData / ("打点王.txt." + std::to_string(::getpid()) + ".tmp"));
       },
       "game", nullptr, {"打点王.txt", "打点王.txt." "PID" ".tmp"}},
      {"a link planted under a temporary file's naming",
       [](const Path& userData, const Path& victim) {
         // The link is expected to be gone after the save, though it was planted only a moment
         // before, and the file it pointed to must be unchanged.
         std::filesystem::create_symlink(victim, userData / (TemporaryPrefix("打点王.txt") + "abc123"));
       },
       nullptr, "game", nullptr, {"打点王.txt"}},
      {"a temporary file left by a crash long ago",
       [](const Path& userData, const Path&) {
         const Path left = userData / (TemporaryPrefix("打点王.txt") + "Crash1");
         testing::WriteFile(left, "7");
         // One minute past StrayTemporaryAge puts the file just beyond the age at which a save
         // clears it away.
         std::filesystem::last_write_time(left, std::filesystem::file_time_type::clock::now() -
                                                    StrayTemporaryAge - std::chrono::minutes(1));
       },
       nullptr, "game", nullptr, {"打点王.txt"}},
      {"a temporary file just made by another save that has not locked it yet",
       [](const Path& userData, const Path&) {
         // Same kind of name but a new file: it must survive, because another save may have
         // created it and not yet taken its lock.
         testing::WriteFile(userData / (TemporaryPrefix("打点王.txt") + "Fresh1"), "7");
       },
       nullptr, "game", nullptr, {"打点王.txt", TemporaryPrefix("打点王.txt") + "Fresh1"}},
      {"the best score file itself a link", [](const Path& userData, const Path& victim) {
         // The real file is removed first, since a link cannot be made over an existing name.
         // Reading accepts a link but saving refuses one, so reading the old name afterwards gives
         // the victim's "precious".
         std::filesystem::remove(userData / "打点王.txt");
         std::filesystem::create_symlink(victim, userData / "打点王.txt");
       },
       nullptr, "game", "打点王.txt: is a link, not a file", {"打点王.txt"}, "precious"},
      {"a named pipe in the best score file's place", [](const Path& userData, const Path&) {
         // The old file is not read back in this case, as reading the pipe would block the test
         // itself.
         std::filesystem::remove(userData / "打点王.txt");
         ASSERT_EQ(::mkfifo((userData / "打点王.txt").c_str(), 0644), 0);
       },
       nullptr, "game", "打点王.txt: is a named pipe (FIFO), not a file", {"打点王.txt"}, nullptr},
      {"the program folder under a file", nullptr, nullptr, "victim.txt/game", "cannot create the folder",
       {"打点王.txt"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::ScratchDir dir;
    const Path userData = dir.Path() / "game" / "user_data";
    const Path victim = dir.Path() / "victim.txt";
    testing::WriteFile(userData / "打点王.txt", "4\r\n");
    testing::WriteFile(victim, "precious");
    if (c.plant) c.plant(userData, victim);
    const auto run = testing::RunBounded(
        [&] {
          GameState s;
          s.GameMode = ModeStages;
          s.Player.Score = 9;
          const bool saved = SaveBestScore(s, dir.Path() / c.programDir);
          // The outcome comes first and the process id after the last space; the checks below take
          // the text apart on that pattern.
          return std::string(saved ? "saved" : "failed") + " in " + std::to_string(::getpid());
        },
        std::chrono::seconds(5), [&] {
          if (c.inChild) c.inChild(userData, victim);
        });
    if (!run.Finished) {
      ADD_FAILURE() << "the save did not end within the time limit";
      continue;
    }
    const std::string pid = run.Result.substr(run.Result.rfind(' ') + 1);
    EXPECT_EQ(testing::ReadFile(victim), "precious") << "a planted link was followed";
    if (c.said == nullptr) {
      // rfind with position 0 can match only at the start, so this asks whether the result begins
      // with "saved".
      EXPECT_EQ(run.Result.rfind("saved", 0), 0u) << run.Err;
      EXPECT_EQ(run.Err, "");
      EXPECT_EQ(testing::ReadFile(userData / "打点王.txt"), "9\r\n");
    } else {
      EXPECT_EQ(run.Result.rfind("failed", 0), 0u);
      EXPECT_NE(run.Err.find("the best score was not saved"), std::string::npos) << run.Err;
      EXPECT_NE(run.Err.find(c.said), std::string::npos) << run.Err;
      EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << run.Err;
      if (c.kept != nullptr) {
        EXPECT_EQ(testing::ReadFile(userData / "打点王.txt"), c.kept) << "the old file is kept";
      }
    }
    std::set<std::string> expected;
    // Taken by value because the placeholder is replaced inside the string.
    for (std::string name : c.after) {
      if (const auto at = name.find("PID"); at != std::string::npos) name.replace(at, 3, pid);
      expected.insert(name);
    }
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(userData))
      names.insert(entry.path().filename().string());
    // Comparing whole sets catches a stray file left behind as well as a file wrongly removed.
    EXPECT_EQ(names, expected);
  }
}

TEST(AtomicSave, LeavesATemporaryFileThatAnotherSaveHoldsAlone) {
  testing::ScratchDir dir;
  const auto live = dir.Path() / (TemporaryPrefix("best.txt") + "Live42");
  testing::WriteFile(live, "half");
  const int fd = ::open(live.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  // A flock lock belongs to the open file description, so it also holds against a descriptor
  // opened anew in this same process. It ends when fd is closed, which is why the close comes
  // after the save.
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  std::string error;
  EXPECT_TRUE(ReplaceFileAtomically(dir.Path() / "best.txt", "5\r\n", error)) << error;
  ::close(fd);
  EXPECT_TRUE(std::filesystem::exists(live));
  EXPECT_EQ(testing::ReadFile(dir.Path() / "best.txt"), "5\r\n");
}

// Several games saving into one file at once: every save goes through, and
// whatever a reader finds there at any moment is one whole value written.
TEST(AtomicSave, SavesFromSeveralProcessesAtOnceAllSucceedAndNeverTear) {
  testing::ScratchDir dir;
  const auto path = dir.Path() / "user_data" / "best.txt";
  constexpr int kProcesses = 8;
  constexpr int kSaves = 600;
  // Process p's save i: one letter repeated a length of its own, so that a
  // torn or mixed file shows.
  auto value = [](int p, int i) { return std::string(1 + (i * 37 + p * 11) % 300, static_cast<char>('a' + p)); };
  // The first letter names the process, which must be one of the eight; a second letter anywhere
  // means a mixed file. The length must then be one that this process writes: for p = 1 and i = 2
  // it is 1 + (74 + 11) % 300 = 86.
  auto whole = [&](const std::string& text) {
    if (text.empty()) return false;
    const int p = text[0] - 'a';
    if (p < 0 || p >= kProcesses || text.find_first_not_of(text[0]) != std::string::npos) return false;
    for (int i = 0; i < kSaves; ++i)
      if (value(p, i) == text) return true;
    return false;
  };
  std::string error;
  // A first value is in place before any child starts, so the reader below has a whole value to
  // find from its first look.
  ASSERT_TRUE(ReplaceFileAtomically(path, value(0, 0), error)) << error;
  // The children start together, when the parent closes the pipe.
  int start[2];
  ASSERT_EQ(::pipe(start), 0);
  std::vector<pid_t> children;
  for (int p = 0; p < kProcesses; ++p) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(start[1]);
      char byte;
      // The read returns 0 only when every write end of the pipe is closed. That is why the child
      // first closes its own copy; otherwise it would wait for itself forever.
      while (::read(start[0], &byte, 1) > 0) {
      }
      // A failed check in a child would not reach the parent's test result, so failures are
      // printed and passed on by exit status. Leaving through _exit skips destructors, among them
      // the one of the scratch folder the others still use.
      int failed = 0;
      for (int i = 0; i < kSaves; ++i) {
        std::string why;
        if (!ReplaceFileAtomically(path, value(p, i), why)) {
          std::fprintf(stderr, "save %d of process %d: %s\n", i, p, why.c_str());
          ++failed;
        }
      }
      ::_exit(failed == 0 ? 0 : 1);
    }
    children.push_back(child);
  }
  ::close(start[0]);
  ::close(start[1]);
  int torn = 0;
  // A -1 marks a child that has not been collected yet.
  std::vector<int> statuses(children.size(), -1);
  for (size_t left = children.size(); left > 0;) {
    for (size_t c = 0; c < children.size(); ++c) {
      int status = 0;
      // WNOHANG makes waitpid return 0 at once for a child still running, so the loop goes on to
      // read the file again while the saves are under way.
      if (statuses[c] == -1 && ::waitpid(children[c], &status, WNOHANG) == children[c]) {
        statuses[c] = status;
        --left;
      }
    }
    if (!whole(testing::ReadFile(path))) ++torn;
  }
  // A child killed by a signal has no exit status, so WIFEXITED is asked first.
  for (const int status : statuses) EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save failed";
  EXPECT_EQ(torn, 0);
  EXPECT_TRUE(whole(testing::ReadFile(path)));
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(path.parent_path())) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 1) << "no temporary file is left";
}

TEST_F(SaveFixture, AFolderInTheWayIsReportedNotFatal) {
  // "user_data" is a plain file, so the folder cannot be made.
  testing::WriteFile(dir.Path() / "user_data", "not a folder");
  s.GameMode = ModeStages;
  s.Player.Score = 9;
  ::testing::internal::CaptureStderr();
  // The save must return false, not throw, and say in a single line which folder was in the way.
  EXPECT_FALSE(SaveBestScore(s, dir.Path()));
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("user_data"), std::string::npos) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

}  // namespace
}  // namespace pomute

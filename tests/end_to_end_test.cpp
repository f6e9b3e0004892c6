// Runs the real executable headless with scripts and checks what it leaves:
// its exit status, its messages, the state dump and the screenshot.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <stb/stb_image.h>

#include <nlohmann/json.hpp>

#include "end_to_end.h"

namespace pomute {
namespace {

TEST_F(EndToEnd, AScriptedRunMovesTheCursorAndLeavesADumpAndAScreenshot) {
  // The counts add up to ten frames, and the script's end ends the run. The two DOWN presses have
  // a frame without keys between them and move the cursor two rows, from 0 to 2.
  const auto script = Script("2 -\n1 DOWN\n1 -\n1 DOWN\n5 -\n");
  const auto run = Pomute(Headless("--input '" + script.string() + "' --dump-state '" +
                                   (dir.Path() / "state.json").string() + "' --screenshot '" +
                                   (dir.Path() / "shot.png").string() + "'"));
  // ASSERT stops the test here with the program's own message, since a failed run may have left no
  // dump to parse.
  ASSERT_EQ(run.status, 0) << run.err;
  const auto j = Dump();
  EXPECT_EQ(j["FrameCount"], 10);
  EXPECT_EQ(j["GameMode"], 0);
  EXPECT_EQ(j["Title"]["Cursor"], 2);
  EXPECT_EQ(j["TitleReady"], 1);
  EXPECT_EQ(j["PanelVisible"], false);
  EXPECT_EQ(j["Player"]["Lives"], 2);
  // A board is 32 rows of 8 cells, so 256 kinds in one flat list.
  EXPECT_EQ(j["Grid"]["Kind"].size(), 256u);
  EXPECT_EQ(j["Ball"]["Cells"].size(), 2u);
  EXPECT_EQ(j["Teams"][1]["Bases"].size(), 4u);
  EXPECT_EQ(j["Actors"].size(), 100u);
  EXPECT_EQ(j["Random"]["Seed"], 7);
  // Ten frames 17 ms apart on the simulated clock, starting at 0.
  EXPECT_EQ(j["FrameLimiter"]["Now"], 9 * 17);
  // The tenth frame ran at 9 * 17 = 153, so the one after it would be due at 170.
  EXPECT_EQ(j["FrameLimiter"]["NextDue"], 10 * 17);
  EXPECT_EQ(j["Shake"]["Active"], 0);
  EXPECT_FALSE(j.contains("Stages"));

  int w = 0, h = 0, channels = 0;
  unsigned char* pixels =
      stbi_load((dir.Path() / "shot.png").c_str(), &w, &h, &channels, 3);
  // The pixel reads below would go through a null pointer if the picture could not be loaded.
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(w, 768);
  EXPECT_EQ(h, 512);
  auto at = [&](int x, int y) {
    // The last argument of stbi_load asks for 3 bytes a pixel, stored row by row, so (80, 301)
    // starts at byte 3 * (301 * 768 + 80) = 693744.
    const unsigned char* p = pixels + 3 * (y * w + x);
    return Rgb(p[0], p[1], p[2]);
  };
  EXPECT_EQ(at(0, 0), testing::FixtureTitleColour);
  // Menu rows are 58 pixels apart from y 175, and 10 more lands inside the cursor picture. Row 2
  // is sampled at y 301; row 0, at y 185, must show the title again because the cursor has left
  // it.
  EXPECT_EQ(at(80, 175 + 58 * 2 + 10), testing::FixtureCursorColour) << "cursor on row 2";
  EXPECT_EQ(at(80, 175 + 10), testing::FixtureTitleColour);
  stbi_image_free(pixels);
}

TEST_F(EndToEnd, TheJoystickDrivesTheMenuAndChoosingReadsTheBestScore) {
  testing::WriteFile(data / "user_data" / "ブロック数.txt", "321\r\n");
  // JOY takes x, y and the buttons, with 32767 as the centre. The second frame pushes y to 65535
  // to go down one row, and the third centres the stick and presses a button to choose that row.
  const auto script = Script("1 JOY 32767 32767 0\n1 JOY 32767 65535 0\n1 JOY 32767 32767 1\n");
  const auto run = Pomute(Headless("--input '" + script.string() + "' --frames 4 --dump-state '" +
                                   (dir.Path() / "state.json").string() + "'"));
  ASSERT_EQ(run.status, 0) << run.err;
  const auto j = Dump();
  EXPECT_EQ(j["GameMode"], 2);
  EXPECT_EQ(j["BestCount"], 321);
}

TEST_F(EndToEnd, ARecordingReplaysTheGameExactly) {
  // The shipped data, so the block-count mode draws its clusters at random.
  const std::string game = std::string("--headless --seed 11 --data '") + POMUTE_DATA_DIR + "' ";
  // These 305 frames mix single keys, keys held together and the joystick, so the recording has to
  // carry every kind of input used here. DOWN and then Z pick the second menu row.
  const auto script = Script(
      "2 -\n1 DOWN\n3 -\n2 Z\n40 -\n3 Z\n30 LEFT\n4 X\n50 RIGHT+X\n80 -\n20 JOY 0 32767 1\n"
      "10 JOY 65535 0 2\n60 UP+Z\n");
  const auto recording = dir.Path() / "recording.txt";
  const auto live = Pomute(game + "--input '" + script.string() + "' --record '" + recording.string() +
                           "' --dump-state '" + (dir.Path() / "live.json").string() + "' --screenshot '" +
                           (dir.Path() / "live.png").string() + "'");
  ASSERT_EQ(live.status, 0) << live.err;
  const std::string text = testing::ReadFile(recording);
  // Searching backwards from position 0 can match only at the very start, so this asks whether the
  // text begins with the heading.
  EXPECT_EQ(text.rfind("# pomute " POMUTE_VERSION " ", 0), 0u) << text;
  EXPECT_NE(text.find("--seed 11 "), std::string::npos) << text;

  // The replay gets the same seed and data folder as the live run; only the source of the input
  // differs.
  const auto replay = Pomute(game + "--input '" + recording.string() + "' --dump-state '" +
                             (dir.Path() / "replay.json").string() + "' --screenshot '" +
                             (dir.Path() / "replay.png").string() + "'");
  ASSERT_EQ(replay.status, 0) << replay.err;
  const auto state = [&](const char* name) { return nlohmann::json::parse(testing::ReadFile(dir.Path() / name)); };
  const auto liveState = state("live.json");
  // Two runs stuck on the title would also agree, so this and the count of random draws show that
  // the comparison covers real play.
  EXPECT_EQ(liveState["GameMode"], 2) << "the run should have reached the block-count mode";
  EXPECT_GT(liveState["Random"]["Draws"].get<int>(), 0);
  EXPECT_EQ(liveState, state("replay.json"));
  EXPECT_EQ(testing::ReadFile(dir.Path() / "live.png"), testing::ReadFile(dir.Path() / "replay.png"));
}

TEST_F(EndToEnd, ARecordingThatCannotBeMadeIsSaidBeforeAnyPlay) {
  // A regular file stands where the recording's folder would have to be, so the path cannot be
  // created whatever the user's rights.
  testing::WriteFile(dir.Path() / "a_file", "x");
  const auto run = Pomute(Headless("--frames 5 --record '" + (dir.Path() / "a_file" / "r.txt").string() + "'"));
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err.rfind("pomute: --record: ", 0), 0u) << run.err;
  EXPECT_NE(run.err.find("a_file"), std::string::npos) << run.err;
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

TEST_F(EndToEnd, KeepsItsPaceAcrossTheClockWrap) {
  const auto run = Pomute(Headless("--frames 100 --clock-start 2147483600 --dump-state '" +
                                   (dir.Path() / "state.json").string() + "'"));
  ASSERT_EQ(run.status, 0) << run.err;
  const auto j = Dump();
  // The clock passes the largest signed 32-bit value, 2147483647, 47 ms after the start, on the
  // fourth frame. Taking off 2 to the 32nd gives the wrapped reading, -2147482013, and the sum is
  // done in 64 bits so that it does not overflow itself.
  const int64_t expected = 2147483600LL + 99 * 17 - 4294967296LL;
  EXPECT_EQ(j["FrameLimiter"]["Now"], expected);
  EXPECT_EQ(j["FrameCount"], 100);
}

TEST_F(EndToEnd, HelpAndVersionPrintToStandardOutput) {
  const auto help = Pomute("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--dump-state"), std::string::npos);
  const auto version = Pomute("--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("pomute ", 0), 0u) << version.out;
}

TEST_F(EndToEnd, BadArgumentsAndScriptsAreUsageErrors) {
  const auto bad = Pomute("--frames many");
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("usage:"), std::string::npos);
  const auto script = Script("1 -\n2 SPACE\n");
  const auto badScript = Pomute(Headless("--input '" + script.string() + "'"));
  EXPECT_EQ(badScript.status, 2);
  EXPECT_NE(badScript.err.find("line 2: unknown key 'SPACE'"), std::string::npos) << badScript.err;
  const auto folder = Pomute(Headless("--input '" + dir.Path().string() + "'"));
  EXPECT_EQ(folder.status, 2);
  EXPECT_NE(folder.err.find("is a folder, not a file"), std::string::npos) << folder.err;
}

TEST_F(EndToEnd, AFileSizeLimitFailsTheSaveWithOneLineAndKeepsTheOldFile) {
  const auto dump = dir.Path() / "state.json";
  // The old content lets the test tell a save that left the file alone from one that cut it short.
  testing::WriteFile(dump, "old");
  // 1 block of the shell's ulimit, far less than a state dump.
  const auto run = Pomute(Headless("--frames 3 --dump-state '" + dump.string() + "'"), "ulimit -f 1; ");
  // A shell reports death by signal n as 128 + n, and SIGXFSZ is 25 on Linux. Status 1 means the
  // program outlived the limit and reported the failed write itself.
  EXPECT_EQ(run.status, 1) << "153 is death by SIGXFSZ";
  EXPECT_NE(run.err.find("cannot write the state dump: " + dump.string() + ": File too large"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  EXPECT_EQ(testing::ReadFile(dump), "old");
  // The trailing dot passes over state.json itself and catches a partly written neighbour such as
  // state.json.tmp.
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
    EXPECT_EQ(entry.path().filename().string().find("state.json."), std::string::npos) << entry.path();
}

TEST_F(EndToEnd, SavesLeaveALinkOrANamedPipeInTheirPlaceAlone) {
  const auto link = dir.Path() / "null.json";
  const auto pipe = dir.Path() / "pipe.png";
  std::filesystem::create_symlink("/dev/null", link);
  // A plain open for writing blocks while a pipe has no reader, so a save that did not look at the
  // file's type first could hang here.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
  const auto run = Pomute(Headless("--frames 2 --dump-state '" + link.string() + "' --screenshot '" +
                                   pipe.string() + "'"));
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("null.json: is a link, not a file"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("pipe.png: is a named pipe (FIFO), not a file"), std::string::npos) << run.err;
  // Two lines mean that the refused dump did not keep the screenshot from being tried and reported
  // too.
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 2) << run.err;
  // is_symlink looks at the link itself, so a link replaced by a regular file would fail here.
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_TRUE(std::filesystem::is_fifo(pipe));
}

TEST_F(EndToEnd, AScreenshotIntoAMissingFolderMakesTheFolder) {
  // Two levels of folder are absent, so making just the last one would not be enough.
  const auto shot = dir.Path() / "new" / "folder" / "shot.png";
  const auto run = Pomute(Headless("--frames 2 --screenshot '" + shot.string() + "'"));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(std::filesystem::is_regular_file(shot));
}

TEST_F(EndToEnd, ABrokenDataFileStopsStartUpWithOneLineAndNoFrame) {
  // The file is also far too short, but the bad third value is what gets reported.
  testing::WriteFile(data / "データ/ブロックデータ.txt", "1,2,x\n");
  const auto run = Pomute(Headless("--frames 5 --dump-state '" +
                                   (dir.Path() / "state.json").string() + "'"));
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("ブロックデータ.txt: value 3 (line 1): 'x' is not a decimal integer"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "state.json")) << "no frame ran";
}

TEST_F(EndToEnd, StatsReportFramePacing) {
  const auto run = Pomute(Headless("--frames 30 --stats"));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("frames 30"), std::string::npos) << run.out;
  // The simulated clock moves exactly 17 ms a frame, so the three figures agree to the last digit
  // whatever the machine's speed.
  EXPECT_NE(run.out.find("min 17.00 median 17.00 max 17.00"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace pomute

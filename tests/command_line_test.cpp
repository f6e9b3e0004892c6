/*
 * Checks how the program's arguments become options, and how an input script becomes the keys held
 * at each frame. Parsing reports a refusal through a false result and an error string, so the
 * refusal tests look at the wording as well as the result. The script tests load the same format
 * as text, from a file and through a pipe, then ask for frames by number, counted from 0. Cases
 * that could hang a reader run in a child process with a time limit.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <thread>

#include "bounded_run.h"
#include "test_support.h"

#include "platform/command_line.h"
#include "platform/input_script.h"

namespace pomute {
namespace {

TEST(CommandLine, ReadsEveryOption) {
  std::string error;
  // The -5 at the end begins with a dash like an option, yet must be read as the value of
  // --clock-start.
  const auto cl = ParseCommandLine(
      {"--headless", "--frames", "12", "--seed", "99", "--data", "d", "--input", "i.txt",
       "--screenshot", "s.png", "--dump-state", "s.json", "--stats", "--clock-start", "-5"},
      error);
  ASSERT_TRUE(cl) << error;
  EXPECT_TRUE(cl->Headless);
  EXPECT_EQ(*cl->Frames, 12);
  EXPECT_EQ(*cl->Seed, 99u);
  EXPECT_EQ(cl->DataDir, "d");
  EXPECT_EQ(cl->InputFile, "i.txt");
  EXPECT_EQ(cl->ScreenshotFile, "s.png");
  EXPECT_EQ(cl->DumpStateFile, "s.json");
  EXPECT_TRUE(cl->Stats);
  EXPECT_EQ(*cl->ClockStart, -5);

  const auto window = ParseCommandLine({"--scale", "2", "--fullscreen"}, error);
  ASSERT_TRUE(window) << error;
  EXPECT_EQ(window->Scale, 2);
  EXPECT_TRUE(window->Fullscreen);
  EXPECT_FALSE(window->Headless);

  // The game speed assist's speeds, and nothing between them.
  for (const int speed : {100, 85, 70, 55}) {
    const auto paced = ParseCommandLine({"--speed", std::to_string(speed)}, error);
    ASSERT_TRUE(paced) << error;
    EXPECT_EQ(paced->Speed, speed);
  }
  // With no --speed the field stays empty instead of holding 100, so a caller can tell an unset
  // speed from one asked for.
  EXPECT_EQ(ParseCommandLine({}, error)->Speed, std::nullopt);
  // 60 lies between two steps, while 70% and 085x start with digits that would pass if the rest
  // were ignored. -70 must be taken as the value of --speed, since the message quotes it.
  for (const char* bad : {"60", "0", "70%", "085x", "-70", "1000000"}) {
    EXPECT_FALSE(ParseCommandLine({"--speed", bad}, error));
    EXPECT_EQ(error, "--speed takes 100, 85, 70 or 55, not '" + std::string(bad) + "'");
  }

  // The word after --edit is another option here, so it must not be swallowed as the name of a
  // set; BoardSet stays empty.
  const auto edit = ParseCommandLine({"--edit", "--data", "d", "--scale", "2", "--windowed"}, error);
  ASSERT_TRUE(edit) << error;
  EXPECT_TRUE(edit->Edit);
  EXPECT_EQ(edit->BoardSet, "");

  // The editor's set, after --edit or with --set; the sets' own commands.
  for (const auto& args : std::vector<std::vector<std::string>>{{"--edit", "my boards"}, {"--edit", "--set", "my boards"}}) {
    const auto set = ParseCommandLine(args, error);
    ASSERT_TRUE(set) << error;
    EXPECT_TRUE(set->Edit);
    EXPECT_EQ(set->BoardSet, "my boards");
  }
  const auto share = ParseCommandLine({"--export-set", "mine", "out.txt"}, error);
  ASSERT_TRUE(share) << error;
  EXPECT_EQ(share->ExportSetName, "mine");
  EXPECT_EQ(share->ExportSetFile, "out.txt");
  // --export-set needs both a name and a file. The two lines after this one refuse options that
  // parse alone but exclude each other.
  EXPECT_FALSE(ParseCommandLine({"--export-set", "mine"}, error));
  EXPECT_FALSE(ParseCommandLine({"--export-set", "a", "b", "--import-set", "c"}, error));
  EXPECT_FALSE(ParseCommandLine({"--set", "mine", "--demo", "1"}, error));
}

TEST(CommandLine, RefusesBadArguments) {
  // The numbers sit just outside their ranges: scale runs from 1 to 8, and 4294967296 is 2^32, one
  // more than 32 bits can hold. --headless is refused only for standing alone; with --frames or
  // --input it is accepted in the other tests.
  const std::vector<std::vector<std::string>> bad = {
      {"--frames"},           {"--frames", "ten"},     {"--frames", "-1"},
      {"--scale", "0"},       {"--scale", "9"},        {"--seed", "4294967296"},
      {"--bogus"},            {"--headless"},          {"--clock-start", "5"},
      {"extra"},              {"--data", ""},          {"--screenshot", ""},
      {"--dump-state", ""},   {"--input", ""},
      // The editor runs in the window, not in a timed or scripted run.
      {"--edit", "--headless", "--frames", "5"}, {"--edit", "--input", "i.txt"},
      {"--edit", "--record", "r.txt"},           {"--edit", "--screenshot", "s.png"},
  };
  for (const auto& args : bad) {
    std::string error;
    EXPECT_FALSE(ParseCommandLine(args, error)) << args[0];
    EXPECT_FALSE(error.empty());
  }
}

TEST(CommandLine, ShowsControlCharactersOfABadArgumentAsEscapes) {
  // The doubled backslashes stand for the visible text \x1B, not for the escape byte itself. The
  // 5000 digits must be reported by their length, as quoting them would break the 200-byte limit
  // below.
  const struct {
    std::vector<std::string> args;
    const char* said;
  } cases[] = {
      {{"--bad\x1b[31m"}, "unknown option '--bad\\x1B[31m'"},
      {{"--scale", "2\x1b[2J"}, "--scale takes a whole number from 1 to 8, not '2\\x1B[2J'"},
      {{"--seed", std::string(5000, '7')}, "(5000 bytes)"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseCommandLine(c.args, error));
    EXPECT_NE(error.find(c.said), std::string::npos) << error;
    // A raw escape byte in the message would be acted on by the terminal that prints it.
    EXPECT_EQ(error.find('\x1b'), std::string::npos) << error;
    EXPECT_LT(error.size(), 200u) << error;
  }
}

TEST(CommandLine, BestScoresAreWrittenByPlayAndHeadlessRunsButNeverByADemoOrWithNoSave) {
  // --input alone gives false but with --headless gives true, so neither option decides by itself.
  // --no-save turns writing off in both kinds of run.
  const struct {
    std::vector<std::string> Args;
    bool Writes;
  } cases[] = {
      {{}, true},
      {{"--record", "r.txt"}, true},
      {{"--headless", "--frames", "5"}, true},
      {{"--headless", "--input", "i.txt"}, true},
      {{"--input", "i.txt"}, false},  // a recording played in the window
      {{"--no-save"}, false},
      {{"--headless", "--input", "i.txt", "--no-save"}, false},
  };
  for (const auto& c : cases) {
    std::string error;
    const auto cl = ParseCommandLine(c.Args, error);
    ASSERT_TRUE(cl) << error;
    EXPECT_EQ(WritesRecords(*cl), c.Writes) << ::testing::PrintToString(c.Args);
  }
}

TEST(InputScript, HoldsEachLinesKeysForItsCount) {
  InputScript script;
  std::string error;
  ASSERT_TRUE(script.Parse("# warm up\n2 -\n\n1 DOWN+Z   # choose\n3 JOY 0 65535 3\n", error))
      << error;
  // 2 + 1 + 3 frames: 0 and 1 hold nothing, 2 holds DOWN and Z, 3 to 5 the joystick. Comments and
  // blank lines take no frames. A "-" line still gives a step, with no keys in it, whereas frame 6
  // gives no step at all.
  EXPECT_EQ(script.TotalFrames(), 6);
  ASSERT_TRUE(script.StepAt(1));
  EXPECT_TRUE(script.StepAt(1)->Keys.empty());
  EXPECT_EQ(script.StepAt(2)->Keys, (std::vector<int>{VkDown, VkZ}));
  EXPECT_TRUE(script.StepAt(5)->Joystick);
  EXPECT_EQ(script.StepAt(5)->Joy.Y, 65535u);
  EXPECT_EQ(script.StepAt(5)->Joy.Buttons, 3u);
  EXPECT_FALSE(script.StepAt(6)) << "after the script nothing is held";
}

// Frames asked in any order, far apart or back again, find the same line as
// frames asked one after another, whether the script was given as text,
// read again from its file or kept from a pipe.
TEST(InputScript, FindsTheLineOfAnyFrameInAnyOrder) {
  std::string text = "# a comment before the first line\n";
  std::vector<int> keyOfFrame;  // 0: Z, 1: X, 2: nothing
  const char* names[] = {"Z", "X", "-"};
  for (int line = 0; line < 12000; ++line) {
    // Two lines in a row alike, and a comment now and then.
    const int frames = 1 + (line * 7) % 5, key = (line / 2) % 3;
    text += std::to_string(frames) + " " + names[key] + (line % 97 == 0 ? "  # a note\n" : "\n");
    keyOfFrame.insert(keyOfFrame.end(), static_cast<size_t>(frames), key);
  }
  testing::ScratchDir dir;
  const auto path = dir.Path() / "script.txt";
  testing::WriteFile(path, text);
  const struct {
    const char* how;
    std::function<bool(InputScript&, std::string&)> load;
  } sources[] = {
      {"as text", [&](InputScript& s, std::string& e) { return s.Parse(text, e); }},
      {"from a file", [&](InputScript& s, std::string& e) { return s.Load(path, e); }},
      {"through a pipe",
       [&](InputScript& s, std::string& e) {
         int ends[2];
         if (::pipe(ends) != 0) return false;
         // A pipe holds a limited amount, so writing on the loading thread could block before Load
         // reads anything. The writer closes its end when done, because the reader sees the end of
         // the input only then.
         std::thread writer([&] {
           for (size_t done = 0; done < text.size();) {
             const ssize_t n = ::write(ends[1], text.data() + done, text.size() - done);
             if (n <= 0) break;
             done += static_cast<size_t>(n);
           }
           ::close(ends[1]);
         });
         const bool loaded = s.Load("/dev/fd/" + std::to_string(ends[0]), e);
         // The thread uses ends by reference and must be finished before the lambda returns;
         // destroying a thread that is not joined would end the program.
         writer.join();
         ::close(ends[0]);
         return loaded;
       }},
  };
  for (const auto& source : sources) {
    SCOPED_TRACE(source.how);
    InputScript script;
    std::string error;
    ASSERT_TRUE(source.load(script, error)) << error;
    ASSERT_EQ(script.TotalFrames(), static_cast<int64_t>(keyOfFrame.size()));
    EXPECT_EQ(script.LeadingComments(), std::vector<std::string>{"a comment before the first line"});
    // A held key reads as INT16_MIN, a free one as 0. For key 2 both Z and X must read 0.
    auto check = [&](int64_t f) {
      const int key = keyOfFrame[static_cast<size_t>(f)];
      return script.KeyStateAt(f, VkZ) == (key == 0 ? INT16_MIN : 0) &&
             script.KeyStateAt(f, VkX) == (key == 1 ? INT16_MIN : 0);
    };
    // Misses are counted and checked once, so a broken lookup gives one failure instead of
    // thousands.
    int wrong = 0;
    for (int64_t f = 0; f < script.TotalFrames(); ++f) wrong += !check(f);
    for (int64_t f = script.TotalFrames() - 1; f >= 0; f -= 3) wrong += !check(f);
    // Jumps far both ways: from frame 0 to 32729, then back to 13680.
    for (int64_t i = 0, f = 0; i < 5000; ++i, f = (f * 7919 + 104729) % script.TotalFrames()) wrong += !check(f);
    EXPECT_EQ(wrong, 0);
    EXPECT_FALSE(script.StepAt(script.TotalFrames()));
  }
}

// The script is read again from its file as the game goes: a file written
// over where it stands is noticed, said once, and plays no more; one
// replaced by a new file (as editors save) plays on as it was loaded.
TEST(InputScript, AFileChangedWhileItIsPlayedIsNoticed) {
  testing::ScratchDir dir;
  const auto path = dir.Path() / "script.txt";
  std::string text;
  for (int i = 0; i < 30000; ++i) text += i % 2 ? "1 Z\n" : "1 X\n";
  const struct {
    const char* how;
    std::function<void()> change;
    bool playsOn;
  } cases[] = {
      {"written over in place",
       [&] {
         // Swapping X for Z keeps the length and the line breaks, so only the content can give the
         // change away. Opening with r+ writes into the same file without cutting it short first.
         std::string other = text;
         std::replace(other.begin(), other.end(), 'X', 'Z');
         std::FILE* f = std::fopen(path.c_str(), "r+");
         std::fwrite(other.data(), 1, other.size(), f);
         std::fclose(f);
       },
       false},
      {"replaced by a new file",
       [&] {
         testing::WriteFile(dir.Path() / "new.txt", "5 -\n");
         // The rename puts another file under the name; the old one's data stays readable to
         // whoever still has it open. Were the new file played, no X would be seen.
         std::filesystem::rename(dir.Path() / "new.txt", path);
       },
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    // Written afresh for each case, since the change made by the case before is still on disk.
    testing::WriteFile(path, text);
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.Load(path, error)) << error;
    c.change();
    ::testing::internal::CaptureStderr();
    int x = 0;
    for (int64_t f = 0; f < script.TotalFrames(); ++f) x += script.KeyStateAt(f, VkX) < 0;
    const std::string said = ::testing::internal::GetCapturedStderr();
    if (c.playsOn) {
      EXPECT_EQ(x, 15000);
      EXPECT_EQ(said, "");
    } else {
      // The change comes before the first frame is asked for, so not one X may play. Comparing the
      // whole output also shows that the message comes once, though 30000 frames are asked.
      EXPECT_EQ(x, 0);
      EXPECT_EQ(said, "pomute: --input " + path.string() +
                          ": changed while it was played; nothing more is played from it\n");
    }
  }
}

TEST(InputScript, NamesTheBadLine) {
  const std::pair<std::string, const char*> bad[] = {
      {"1 -\n1 JUMP\n", "line 2: unknown key 'JUMP'"},
      {"0 Z\n", "line 1: '0' is not a frame count"},
      {"x Z\n", "line 1:"},
      {"1\n", "line 1: expected COUNT KEYS"},
      {"1 Z X\n", "line 1: expected COUNT KEYS"},
      {"1 JOY 0 0\n", "line 1: JOY takes X Y BUTTONS"},
      {"1 JOY 70000 0 0\n", "line 1: joystick axes run from 0 to 65535"},
      {"1 JOY 0 0 0 PAUSE\n", "line 1: unknown key 'PAUSE'"},
      {"1 JOY 0 0 0 ESC F1\n", "line 1: JOY takes X Y BUTTONS"},
      {"1 Z++X\n", "line 1: unknown key '' in 'Z++X'"},
      // An empty key name at either end is refused as between two names.
      {"5 Z+\n", "line 1: unknown key '' in 'Z+'"},
      {"5 +Z\n", "line 1: unknown key '' in '+Z'"},
      {"1 Z\n1 " + std::string(5000, 'Z') + "\n", "line 2: longer than 4096 bytes"},
      {"1 Z\x1b[2J\n", "line 1: unknown key 'Z\\x1B[2J'"},
      {"1\x07 Z\n", "line 1: '1\\x07' is not a frame count"},
  };
  for (const auto& [text, expected] : bad) {
    InputScript script;
    std::string error;
    EXPECT_FALSE(script.Parse(text, error)) << text;
    EXPECT_NE(error.find(expected), std::string::npos) << error;
  }
}

TEST(InputScript, LoadsOnlyWhatAScriptCanBeAndEndsAtOnce) {
  testing::ScratchDir dir;
  const auto path = dir.Path() / "script.txt";
  const struct {
    const char* name;
    std::function<void(const std::filesystem::path&)> plant;
    const char* expected;  // nullptr: loads, lasting `frames`
    int64_t frames = 0;
  } cases[] = {
      {"a folder", [](auto& p) { std::filesystem::create_directory(p); },
       "script.txt: is a folder, not a file"},
      {"a link to /dev/zero", [](auto& p) { std::filesystem::create_symlink("/dev/zero", p); },
       "script.txt: is a device, not a file"},
      {"more than 256 MiB",
       [](auto& p) {
         testing::WriteFile(p, "1 Z\n");
         // Gives the file its length without writing 256 MiB. Its first line is valid, so only the
         // size, one byte over the limit, can cause the refusal.
         std::filesystem::resize_file(p, MaxInputScriptBytes + 1);
       },
       "script.txt: is 268435457 bytes, more than the 268435456"},
      {"a bad line late in a long script",
       [](auto& p) {
         std::string text;
         for (int i = 0; i < 200000; ++i) text += i % 2 ? "1 Z\n" : "1 JOY 1 2 3\n";
         testing::WriteFile(p, text + "1 Q\n");
       },
       "script.txt: line 200001: unknown key 'Q'"},
      {"a comment longer than a line may be", [](auto& p) { testing::WriteFile(p, "2 Z # " + std::string(10000, 'c')); },
       nullptr, 2},
      {"missing", [](auto&) {}, "script.txt: file not found"},
      {"a byte-order mark first", [](auto& p) { testing::WriteFile(p, "\xEF\xBB\xBF" "2 Z\n"); },
       nullptr, 2},
      {"a long run of zeros", [](auto& p) { testing::WriteFile(p, std::string(70, '0') + "3 Z\n"); },
       nullptr, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one path, so what the last one planted has to go first. For a link this
    // removes the link, not /dev/zero.
    std::filesystem::remove_all(path);
    c.plant(path);
    // The script lives in the child's memory, so the outcome comes back as text: the frame count
    // on success, the error otherwise.
    const auto run = testing::RunBounded([&] {
      InputScript script;
      std::string error;
      return script.Load(path, error) ? "frames " + std::to_string(script.TotalFrames()) : error;
    });
    if (!run.Finished) {
      ADD_FAILURE() << "the load did not end within the time limit";
      continue;
    }
    if (c.expected == nullptr) {
      EXPECT_EQ(run.Result, "frames " + std::to_string(c.frames));
    } else {
      EXPECT_NE(run.Result.find(c.expected), std::string::npos) << run.Result;
      EXPECT_EQ(run.Result.find('\n'), std::string::npos) << run.Result;
    }
  }
}

TEST(InputScript, ComesThroughAPipeAsWell) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  const std::string text = "4 LEFT\n1 -\n";
  // These 11 bytes fit in the pipe, so no writer thread is needed. The write end must be closed
  // before Load, or the reader would wait for more.
  ASSERT_EQ(::write(ends[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
  ::close(ends[1]);
  InputScript script;
  std::string error;
  // EXPECT rather than ASSERT, so that the read end is still closed after a failure.
  EXPECT_TRUE(script.Load("/dev/fd/" + std::to_string(ends[0]), error)) << error;
  ::close(ends[0]);
  EXPECT_EQ(script.TotalFrames(), 5);
}

}  // namespace
}  // namespace pomute

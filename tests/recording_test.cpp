// Recording what the game read and playing it back: the script a recording
// writes, and that the script hands the game the same pad, frame by frame.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <thread>

#include "end_to_end.h"
#include "platform/headless_platform.h"
#include "platform/input_recorder.h"
#include "shell/atomic_file.h"
#include "shell/input.h"
#include "test_support.h"

namespace pomute {
namespace {

// One frame of live input: keys held, or a joystick answering.
struct LiveFrame {
  std::vector<int> Keys;
  bool Joystick = false;
  JoystickReading Joy{};
};

// Plays `frames` through a recorder over a fake machine the way the frame
// loop does (begin, sample, present) and returns the pads the game saw.
std::vector<PadState> PlayLive(InputRecorder& recorder, testing::FakePlatform& live,
                               const std::vector<LiveFrame>& frames) {
  std::vector<PadState> pads;
  GameState s;
  Screen screen;
  for (const LiveFrame& frame : frames) {
    live.Keys.clear();
    for (int key : frame.Keys) live.Keys[key] = true;
    live.Joy = frame.Joystick ? frame.Joy : JoystickReading{167, 0, 0, 0};
    recorder.BeginFrame();
    SamplePad(s, recorder);
    pads.push_back(s.Pad);
    recorder.Present(screen);
  }
  return pads;
}

std::string WithoutComments(const std::string& text) {
  std::string out;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line[0] != '#') out += line + "\n";
  }
  return out;
}

const std::vector<LiveFrame> kSession = {
    {{}},
    {{}},
    {{VkDown}},
    {{VkDown}},
    {{VkDown}},
    {{VkZ, VkX}},  // X is not read while Z is held
    {{VkZ}},
    {{VkLeft, VkUp, VkX}},
    {{VkZ}, true, JoystickReading{0, 0, 65535, 3}},  // the keyboard is not read
    {{}, true, JoystickReading{0, 0, 65535, 3}},
    {{}, true, JoystickReading{0, 40000, 12, 0}},
    {{VkRight}},
};

// A recorder writing into a scratch folder, and what it leaves there.
struct Recording : ::testing::Test {
  testing::ScratchDir dir;
  testing::FakePlatform live;
  std::filesystem::path path = dir.Path() / "run.txt";

  std::unique_ptr<InputRecorder> Start(uint32_t seed, size_t maxBytes = MaxInputScriptBytes) {
    auto recorder = std::make_unique<InputRecorder>(live, maxBytes);
    std::string error;
    EXPECT_TRUE(recorder->Open(path, seed, error)) << error;
    return recorder;
  }
  std::string Finished(InputRecorder& recorder) {
    std::string error;
    EXPECT_TRUE(recorder.Finish(error)) << error;
    return testing::ReadFile(path);
  }
};

TEST_F(Recording, JoinsEqualFramesAndWritesOnlyWhatWasRead) {
  auto recorder = Start(4242);
  PlayLive(*recorder, live, kSession);
  EXPECT_EQ(recorder->Frames(), 12);
  const std::string text = Finished(*recorder);
  EXPECT_EQ(text.rfind("# pomute " POMUTE_VERSION " ", 0), 0u) << text;
  EXPECT_NE(text.find("--seed 4242"), std::string::npos) << text;
  EXPECT_NE(text.find("# 12 frames\n"), std::string::npos) << text;
  EXPECT_EQ(WithoutComments(text),
            "2 -\n"
            "3 DOWN\n"
            "2 Z\n"
            "1 LEFT+UP+X\n"
            "2 JOY 0 65535 3\n"
            "1 JOY 40000 12 0\n"
            "1 RIGHT\n");
}

TEST_F(Recording, ItsScriptGivesTheGameTheSamePads) {
  auto recorder = Start(1);
  const std::vector<PadState> livePads = PlayLive(*recorder, live, kSession);

  InputScript script;
  std::string error;
  ASSERT_TRUE(script.Parse(Finished(*recorder), error)) << error;
  EXPECT_EQ(script.TotalFrames(), static_cast<int64_t>(kSession.size()));
  HeadlessPlatform replay(std::move(script));
  GameState s;
  for (size_t frame = 0; frame < livePads.size(); ++frame) {
    replay.BeginFrame();
    SamplePad(s, replay);
    EXPECT_EQ(s.Pad.Button, livePads[frame].Button) << "frame " << frame;
    EXPECT_EQ(s.Pad.Direction, livePads[frame].Direction) << "frame " << frame;
  }
}

// The menu and help keys are read from the keyboard while a gamepad steers:
// a recording keeps them on the joystick's line and hands them back.
TEST_F(Recording, KeysReadBesideAJoystickReplayWithIt) {
  auto recorder = Start(3);
  const JoystickReading stick{0, 100, 200, 1};
  for (const bool escape : {true, true, false}) {
    live.Keys.clear();
    live.Keys[VkEscape] = escape;
    live.Joy = stick;
    recorder->BeginFrame();
    recorder->QueryJoystick(0);
    recorder->KeyState(VkEscape);
    recorder->Present(Screen{});
  }
  const std::string text = Finished(*recorder);
  EXPECT_EQ(WithoutComments(text), "2 JOY 100 200 1 ESC\n1 JOY 100 200 1\n");

  InputScript script;
  std::string error;
  ASSERT_TRUE(script.Parse(text, error)) << error;
  for (int64_t f = 0; f < 3; ++f) {
    EXPECT_EQ(script.KeyStateAt(f, VkEscape) < 0, f < 2) << "frame " << f;
    EXPECT_EQ(script.KeyStateAt(f, VkZ), 0) << "frame " << f;
    EXPECT_EQ(script.JoystickAt(f, 0).Buttons, 1u) << "frame " << f;
    EXPECT_EQ(script.JoystickAt(f, 0).Y, 200u) << "frame " << f;
  }
  EXPECT_EQ(script.StepAt(0)->Keys, std::vector<int>{VkEscape});
}

TEST_F(Recording, AFrameThatIsNotPresentedIsNotRecorded) {
  auto recorder = Start(0);
  PlayLive(*recorder, live, {{{VkZ}}});
  // The window closes during the next frame's events: no picture, no frame.
  live.Hold({VkX});
  recorder->BeginFrame();
  EXPECT_EQ(recorder->Frames(), 1);
  EXPECT_EQ(WithoutComments(Finished(*recorder)), "1 Z\n");
}

TEST_F(Recording, ABadPathIsSaidAtOnceAndNothingIsLeftOnFailure) {
  InputRecorder recorder(live);
  std::string error;
  testing::WriteFile(dir.Path() / "a_file", "x");
  EXPECT_FALSE(recorder.Open(dir.Path() / "a_file" / "run.txt", 3, error));
  EXPECT_NE(error.find("a_file"), std::string::npos) << error;
  EXPECT_FALSE(recorder.Finish(error));
}

// Written as it goes: every FlushEveryFrames frames the file on disk holds
// all frames so far (a run going on is split there), before the game ends.
TEST_F(Recording, TheTemporaryFileHoldsEveryFrameUpToTheLastWrite) {
  auto recorder = Start(5);
  std::vector<LiveFrame> frames(static_cast<size_t>(InputRecorder::FlushEveryFrames) * 2 + 7, LiveFrame{{VkUp}});
  PlayLive(*recorder, live, frames);
  EXPECT_FALSE(std::filesystem::exists(path)) << "in place only at the end";
  std::string temporary;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) temporary = entry.path();
  ASSERT_EQ(temporary.find(TemporaryPrefix(path)), temporary.size() - TemporaryPrefix(path).size() - 6);
  InputScript script;
  std::string error;
  ASSERT_TRUE(script.Load(temporary, error)) << error;
  EXPECT_EQ(script.TotalFrames(), 2 * InputRecorder::FlushEveryFrames);
  ASSERT_TRUE(script.Parse(Finished(*recorder), error)) << error;
  EXPECT_EQ(script.TotalFrames(), static_cast<int64_t>(frames.size()));
  EXPECT_FALSE(std::filesystem::exists(temporary));
}

// A stick that drifts every frame for about four hours: longer than the
// old 16 MiB limit, and read back frame for frame.
TEST_F(Recording, AFourHourJoystickRecordingReplaysFrameForFrame) {
  constexpr int64_t kFrames = 853514;
  auto recorder = Start(9);
  GameState s;
  Screen screen;
  auto stick = [](int64_t f) {
    return JoystickReading{0, static_cast<uint32_t>(32767 + (f * 7919) % 30000),
                           static_cast<uint32_t>(65535 - (f * 104729) % 65536), static_cast<uint32_t>(f / 1000 % 4)};
  };
  for (int64_t f = 0; f < kFrames; ++f) {
    live.Joy = stick(f);
    recorder->BeginFrame();
    recorder->QueryJoystick(0);
    recorder->Present(screen);
  }
  Finished(*recorder);
  EXPECT_GT(std::filesystem::file_size(path), 16u << 20);
  InputScript script;
  std::string error;
  ASSERT_TRUE(script.Load(path, error)) << error;
  ASSERT_EQ(script.TotalFrames(), kFrames);
  int64_t differ = 0;
  for (int64_t f = 0; f < kFrames; ++f) {
    const JoystickReading want = stick(f), got = script.JoystickAt(f, 0);
    if (got.Result != 0 || got.X != want.X || got.Y != want.Y || got.Buttons != want.Buttons) ++differ;
  }
  EXPECT_EQ(differ, 0);
}

// The recorder stops at what a script may hold (said once), so that what
// it writes is always read back.
TEST_F(Recording, StopsAtTheSizeLimitAndStaysReadable) {
  constexpr size_t kLimit = 4096;
  auto recorder = Start(2, kLimit);
  std::vector<LiveFrame> frames;
  for (int i = 0; i < 3000; ++i) frames.push_back(i % 2 ? LiveFrame{{VkZ}} : LiveFrame{{VkX}});
  ::testing::internal::CaptureStderr();
  PlayLive(*recorder, live, frames);
  const std::string text = Finished(*recorder);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_LE(text.size(), kLimit);
  EXPECT_NE(said.find("the recording is full"), std::string::npos) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  InputScript script;
  std::string error;
  ASSERT_TRUE(script.Parse(text, error)) << error;
  EXPECT_GT(script.TotalFrames(), 500);
  EXPECT_LT(script.TotalFrames(), 3000);
}

TEST(ScriptLine, SplitsARunLongerThanALineMayHold) {
  RecordedFrame z;
  z.HeldKeys = 1u << 4;
  EXPECT_EQ(ScriptLine(7, z), "7 Z\n");
  EXPECT_EQ(ScriptLine(2 * MaxScriptLineFrames + 3, RecordedFrame{}),
            "100000000 -\n100000000 -\n3 -\n");
  InputScript script;
  std::string error;
  ASSERT_TRUE(script.Parse(ScriptLine(2 * MaxScriptLineFrames + 3, z), error)) << error;
  EXPECT_EQ(script.TotalFrames(), 2 * MaxScriptLineFrames + 3);
}

// The recording of a real game when the disk takes no more, or the game is
// killed: what the file, and the temporary file beside it, hold after each.
struct RecordingFaults : EndToEnd {
  std::filesystem::path recording = dir.Path() / "run.txt";
  // Three thousand frames, each unlike the last: the recording grows a
  // line a frame, past the size limit below.
  std::filesystem::path input = Script([] {
    std::string text;
    for (int i = 0; i < 1500; ++i) text += "1 LEFT\n1 RIGHT\n";
    return text;
  }());

  std::vector<std::filesystem::path> Leftovers() {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
      if (entry.path().filename().string().rfind(TemporaryPrefix(recording), 0) == 0) found.push_back(entry.path());
    }
    return found;
  }
  // The frames a recording's script holds, or -1 when it does not load.
  static int64_t FramesOf(const std::filesystem::path& path) {
    InputScript script;
    std::string error;
    return script.Load(path, error) ? script.TotalFrames() : -1;
  }
  static std::string LastLine(const std::string& text) {
    if (text.empty() || text.back() != '\n') return "(no whole last line)";
    return text.substr(text.rfind('\n', text.size() - 2) + 1);
  }
};

TEST_F(RecordingFaults, WhatWasWrittenIsKeptAndPlays) {
  const std::string record = "--input '" + input.string() + "' --no-save --record '" + recording.string() + "'";
  const std::string forever = record + " --frames 100000000";
  // ulimit -f counts 512-byte blocks in sh: 8 KiB.
  const std::string sizeLimit = "ulimit -f 16; ";
  const struct {
    const char* name;
    std::string shellFirst, args;
    std::function<void(const ProcessResult&)> check;
  } cases[] = {
      {"a file-size limit mid-game", sizeLimit, record,
       [&](const ProcessResult& run) {
         EXPECT_EQ(run.status, 1);
         EXPECT_TRUE(Leftovers().empty());
         const std::string text = testing::ReadFile(recording);
         EXPECT_LE(text.size(), 8192u);
         const int64_t frames = FramesOf(recording);
         EXPECT_GT(frames, 500);
         EXPECT_EQ(LastLine(text), "# " + std::to_string(frames) + " frames, cut short: File too large\n");
         EXPECT_NE(run.err.find("the recording stops after " + std::to_string(frames) + " frames"), std::string::npos)
             << run.err;
         EXPECT_NE(run.err.find("cannot write the recording: " + recording.string() +
                                ": File too large; the recording holds its first " + std::to_string(frames) +
                                " frames\n"),
                   std::string::npos)
             << run.err;
       }},
      // Killed after the limit: the failure was said when it happened, and
      // the temporary file is already ended on a whole line.
      {"a file-size limit, then kill -9", sizeLimit + "exec timeout -s KILL 2 ", forever,
       [&](const ProcessResult& run) {
         EXPECT_NE(run.err.find("File too large; the recording stops after"), std::string::npos) << run.err;
         EXPECT_FALSE(std::filesystem::exists(recording));
         ASSERT_EQ(Leftovers().size(), 1u);
         const std::string text = testing::ReadFile(Leftovers()[0]);
         EXPECT_EQ(LastLine(text), "# " + std::to_string(FramesOf(Leftovers()[0])) +
                                       " frames, cut short: File too large\n");
       }},
      // Killed without warning: the temporary file holds every frame up to
      // its last write, and the next recording to the file keeps it under a
      // name of its own, beside one already taken. Three seconds leave a
      // loaded machine (or a sanitized build) time to write a first run of
      // frames before the kill.
      {"kill -9, then another recording", "exec timeout -s KILL 3 ", forever,
       [&](const ProcessResult&) {
         EXPECT_FALSE(std::filesystem::exists(recording));
         ASSERT_EQ(Leftovers().size(), 1u);
         const auto left = Leftovers()[0];
         const std::string crashed = testing::ReadFile(left);
         EXPECT_EQ(FramesOf(left) % InputRecorder::FlushEveryFrames, 0);
         EXPECT_GT(FramesOf(left), 0);
         std::filesystem::last_write_time(left, std::filesystem::last_write_time(left) - std::chrono::minutes(1));
         const auto taken = RecoveredName(recording, 1, ".txt");
         const auto kept = RecoveredName(recording, 2, ".txt");
         testing::WriteFile(taken, "the player's own\n");

         const auto next = Pomute(Headless("--frames 5 --no-save --record '" + recording.string() + "'"));
         EXPECT_EQ(next.status, 0) << next.err;
         EXPECT_EQ(next.err, "pomute: --record: " + left.filename().string() +
                                 ", left unfinished by a game that did not end normally, is kept as " +
                                 kept.filename().string() + "\n");
         EXPECT_EQ(testing::ReadFile(kept), crashed);
         EXPECT_EQ(testing::ReadFile(taken), "the player's own\n");
         EXPECT_EQ(FramesOf(recording), 5);
         EXPECT_TRUE(Leftovers().empty());
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
      if (entry.path().filename().string().rfind("run.txt", 0) == 0) std::filesystem::remove(entry.path());
    }
    c.check(Pomute(Headless(c.args), c.shellFirst));
  }
}

// A script coming through a pipe whose writer holds it open without
// writing: a stop signal still ends the game, as it ends any run.
TEST_F(RecordingFaults, AStopSignalEndsAGameWaitingOnAPipe) {
  const auto fifo = dir.Path() / "held";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    // The writer opens the pipe and sits there.
    const pid_t writer = ::fork();
    if (writer == 0) {
      const int fd = ::open(fifo.c_str(), O_WRONLY);
      ::write(fd, "1 Z\n", 4);
      ::pause();
      ::_exit(0);
    }
    const std::string exe = POMUTE_EXECUTABLE;
    std::vector<std::string> args = {exe, "--headless", "--seed", "7", "--data", data.string(), "--input",
                                      fifo.string(), "--record", recording.string()};
    const pid_t game = ::fork();
    if (game == 0) {
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(exe.c_str(), argv.data());
      ::_exit(127);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ::kill(game, signal);
    int status = 0;
    bool ended = false;
    for (int i = 0; i < 50 && !ended; ++i) {
      ended = ::waitpid(game, &status, WNOHANG) == game;
      if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (!ended) {
      ::kill(game, SIGKILL);
      ::waitpid(game, &status, 0);
    }
    ::kill(writer, SIGKILL);
    ::waitpid(writer, nullptr, 0);
    EXPECT_TRUE(ended) << "still waiting on the pipe 5 s after the signal";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "status " << status;
    EXPECT_FALSE(std::filesystem::exists(recording));
    EXPECT_TRUE(Leftovers().empty());
  }
}

}  // namespace
}  // namespace pomute

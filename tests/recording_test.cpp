// Recording what the game read and playing it back: the script a recording
// writes, and that the script hands the game the same pad, frame by frame.
#include <gtest/gtest.h>

#include "platform/headless_platform.h"
#include "platform/input_recorder.h"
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

TEST(InputRecorder, JoinsEqualFramesAndWritesOnlyWhatWasRead) {
  testing::FakePlatform live;
  InputRecorder recorder(live);
  PlayLive(recorder, live, kSession);
  EXPECT_EQ(recorder.Frames(), 12);
  const std::string text = recorder.ScriptText(4242);
  EXPECT_EQ(text.rfind("# pomute " POMUTE_VERSION " ", 0), 0u) << text;
  EXPECT_NE(text.find("--seed 4242"), std::string::npos) << text;
  EXPECT_EQ(WithoutComments(text),
            "2 -\n"
            "3 DOWN\n"
            "2 Z\n"
            "1 LEFT+UP+X\n"
            "2 JOY 0 65535 3\n"
            "1 JOY 40000 12 0\n"
            "1 RIGHT\n");
}

TEST(InputRecorder, ItsScriptGivesTheGameTheSamePads) {
  testing::FakePlatform live;
  InputRecorder recorder(live);
  const std::vector<PadState> livePads = PlayLive(recorder, live, kSession);

  InputScript script;
  std::string error;
  ASSERT_TRUE(script.Parse(recorder.ScriptText(1), error)) << error;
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

TEST(InputRecorder, AFrameThatIsNotPresentedIsNotRecorded) {
  testing::FakePlatform live;
  InputRecorder recorder(live);
  PlayLive(recorder, live, {{{VkZ}}});
  // The window closes during the next frame's events: no picture, no frame.
  live.Hold({VkX});
  recorder.BeginFrame();
  EXPECT_EQ(recorder.Frames(), 1);
  EXPECT_EQ(WithoutComments(recorder.ScriptText(0)), "1 Z\n");
}

TEST(InputRecorder, SavesTheScript) {
  testing::ScratchDir dir;
  testing::FakePlatform live;
  InputRecorder recorder(live);
  PlayLive(recorder, live, {{{VkUp}}, {{VkUp}}});
  std::string error;
  ASSERT_TRUE(recorder.Save(dir.Path() / "run.txt", 3, error)) << error;
  EXPECT_EQ(testing::ReadFile(dir.Path() / "run.txt"), recorder.ScriptText(3));
  EXPECT_FALSE(recorder.Save(dir.Path() / "run.txt" / "x", 3, error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace pomute

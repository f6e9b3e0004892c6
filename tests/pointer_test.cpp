// The pointer steering the batter: the keys it holds for where it stands
// against the batter, and, through a whole run on a host the test drives,
// that it walks him only in a game, never on the title, that its middle
// button pauses, and that a recording of it replays without a pointer.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "overlay/options_screen.h"
#include "platform/stb_bitmap.h"
#include "run/pointer.h"
#include "run/run.h"
#include "shell/state_dump.h"
#include "test_support.h"

namespace pomute {
namespace {

using testing::ScratchDir;

PointerState At(int x, int y, bool bunt = false, bool swing = false) {
  PointerState p;
  p.Over = true;
  p.X = x;
  p.Y = y;
  p.Held[static_cast<size_t>(PointerButton::Left)] = bunt;
  p.Held[static_cast<size_t>(PointerButton::Right)] = swing;
  return p;
}

std::string KeysText(const PointerKeys& k) {
  std::string s;
  for (const auto& [held, name] : {std::pair{k.Left, "LEFT"}, {k.Right, "RIGHT"}, {k.Up, "UP"}, {k.Bunt, "Z"},
                                   {k.Swing, "X"}}) {
    if (held) s += s.empty() ? name : std::string("+") + name;
  }
  return s.empty() ? "-" : s;
}

TEST(PointerKeys, WalkTowardsThePointerAndLiftOnlyWithTheBuntHeldWellAbove) {
  // The batter's bat zone at x 256..288, its middle at 272, its top at 456.
  const PointerAim batter{true, 256, 456};
  const std::array<bool, PointerButtonCount> none{};
  std::array<bool, PointerButtonCount> clickedLeft{};
  clickedLeft[static_cast<size_t>(PointerButton::Left)] = true;
  const struct {
    const char* What;
    PointerState Pointer;
    std::array<bool, PointerButtonCount> Clicked;
    PointerAim Aim;
    const char* Keys;
  } cases[] = {
      {"left of him", At(100, 470), none, batter, "LEFT"},
      {"right of him", At(400, 470), none, batter, "RIGHT"},
      {"within half a step of his middle", At(274, 470), none, batter, "-"},
      {"just outside it", At(269, 470), none, batter, "LEFT"},
      {"the left button bunts", At(272, 470, true), none, batter, "Z"},
      {"the right button swings", At(300, 470, false, true), none, batter, "RIGHT+X"},
      {"bunt held well above him lifts", At(272, 100, true), none, batter, "UP+Z"},
      {"bunt held just above him does not", At(272, 400, true), none, batter, "Z"},
      {"well above him without the bunt does not", At(272, 100), none, batter, "-"},
      {"over the panel nothing", At(600, 470, true), none, batter, "-"},
      {"off the picture nothing", PointerState{}, none, batter, "-"},
      {"a click let go within the frame still bunts", PointerState{}, clickedLeft, batter, "Z"},
      {"nothing where the pointer does not play", At(100, 100, true, true), clickedLeft, PointerAim{}, "-"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(KeysText(KeysOfPointer(c.Pointer, c.Clicked, c.Aim)), c.Keys) << c.What;
  }
}

// A window whose pointer, keys and events the test sets.
class PointedHost final : public RunHost {
 public:
  int32_t ClockValue = 0;
  std::map<int, bool> Keys;
  PointerState Mouse;
  HostEvents Pending;

  bool BeginFrame() override { return true; }
  int32_t Clock() override { return ClockValue; }
  double PreciseClock() override { return ClockValue; }
  void Sleep(int32_t microseconds) override {
    ClockValue = static_cast<int32_t>(static_cast<uint32_t>(ClockValue) +
                                      static_cast<uint32_t>(std::max(1, microseconds / 1000)));
  }
  int16_t KeyState(int vk) override { return Keys[vk] ? INT16_MIN : 0; }
  JoystickReading QueryJoystick(int) override { return JoystickReading{167, 0, 0, 0}; }
  bool LoadBitmap(const std::filesystem::path& path, Surface& out, std::string& error) override {
    return LoadBmpWithStb(path, out, error);
  }
  void Present(const Screen&) override {}
  HostEvents TakeEvents() override {
    const HostEvents events = Pending;
    Pending = HostEvents{};
    return events;
  }
  PointerState Pointer() const override { return Mouse; }
};

struct PointerRunTest : ::testing::Test {
  ScratchDir dir;
  PointedHost host;
  pomute::Run run{host};

  RunSetup Options(bool pointer) {
    RunSetup setup;
    setup.ProgramDir = POMUTE_DATA_DIR;
    setup.SaveDir = dir.Path();
    setup.Seed = 7;
    setup.Pointer = pointer;
    return setup;
  }
  void Frames(pomute::Run& r, int n) {
    for (int i = 0; i < n; ++i) ASSERT_EQ(r.Step(), RunStep::Ran);
  }
  void IntoAGame(pomute::Run& r, PointedHost& h) {
    Frames(r, 2);
    h.Keys[VkZ] = true;
    Frames(r, 1);
    h.Keys.clear();
    Frames(r, 3);
    ASSERT_EQ(r.Player().State.GameMode, ModeStages);
  }
};

TEST_F(PointerRunTest, TheBatterWalksUnderThePointerAndTheRecordingReplaysWithoutIt) {
  RunSetup setup = Options(true);
  setup.RecordFile = dir.Path() / "pointer.txt";
  std::string error;
  ASSERT_EQ(run.Start(std::move(setup), error), 0) << error;
  // On the title the pointer chooses nothing, whatever it clicks.
  host.Mouse = At(100, 300, true);
  host.Pending.PressPointer(PointerButton::Left);
  Frames(run, 10);
  ASSERT_EQ(run.Player().State.GameMode, ModeTitle);
  host.Mouse = PointerState{};
  IntoAGame(run, host);
  ASSERT_EQ(run.Player().State.Player.X, 256);
  // He walks left in his own steps of 5 and stops with his bat's middle
  // within half a step of the pointer, the resting ball going with him.
  host.Mouse = At(100, 300);
  Frames(run, 200);
  EXPECT_EQ(run.Player().State.Player.X, 86);
  EXPECT_EQ(run.Player().State.Ball.X, 94);
  // Over the panel he stays.
  host.Mouse = At(700, 300);
  Frames(run, 20);
  EXPECT_EQ(run.Player().State.Player.X, 86);
  // A click shorter than a frame serves the ball; then he follows right.
  host.Mouse = At(300, 300);
  host.Pending.PressPointer(PointerButton::Left);
  Frames(run, 100);
  EXPECT_EQ(run.Player().State.BallLive, 1);
  EXPECT_GT(run.Player().State.Player.X, 86);
  const int64_t frames = run.Player().FrameCount;
  const std::string played = DumpState(run.Player()).dump();
  ASSERT_TRUE(run.FinishRecording(error)) << error;

  InputScript script;
  ASSERT_TRUE(script.Load(dir.Path() / "pointer.txt", error)) << error;
  PointedHost quiet;
  pomute::Run replay(quiet);
  RunSetup again = Options(false);
  again.Script = std::move(script);
  ASSERT_EQ(replay.Start(std::move(again), error), 0) << error;
  Frames(replay, static_cast<int>(frames));
  EXPECT_EQ(DumpState(replay.Player()).dump(), played);
}

TEST_F(PointerRunTest, OffItSteersNothingAndOnItsMiddleButtonPauses) {
  std::string error;
  PointedHost offHost;
  pomute::Run off(offHost);
  ASSERT_EQ(off.Start(Options(false), error), 0) << error;
  IntoAGame(off, offHost);
  offHost.Mouse = At(100, 300, true);
  offHost.Pending.PressPointer(PointerButton::Middle);
  Frames(off, 50);
  EXPECT_EQ(off.Player().State.Player.X, 256);
  EXPECT_EQ(off.Player().State.BallLive, 0);

  ASSERT_EQ(run.Start(Options(true), error), 0) << error;
  IntoAGame(run, host);
  host.Pending.PressPointer(PointerButton::Middle);
  ASSERT_EQ(run.Step(), RunStep::Paused);
  host.Pending.PressPointer(PointerButton::Middle);
  EXPECT_EQ(run.Step(), RunStep::Ran);
}

// Turned on in the options screen, the pointer steers from then on.
TEST_F(PointerRunTest, TheOptionsScreenTurnsItOn) {
  Settings stored;
  RunSetup setup = Options(false);
  setup.PlayerSettings = [&] { return stored; };
  setup.SettingsChanged = [&](const Settings& now) { stored = now; };
  std::string error;
  ASSERT_EQ(run.Start(std::move(setup), error), 0) << error;
  auto tap = [&](int key) {
    host.Keys[key] = true;
    Frames(run, 1);
    host.Keys.clear();
    Frames(run, 1);
  };
  auto press = [&](GameKey key, const char* name) {
    host.Pending.Press(key);
    host.Pending.KeysDown.push_back(name);
    ASSERT_EQ(run.Step(), RunStep::Paused);
  };
  Frames(run, 2);
  tap(VkEscape);
  tap(VkDown);
  host.Keys[VkZ] = true;
  Frames(run, 1);  // the title menu's "options"
  host.Keys.clear();
  ASSERT_EQ(run.Step(), RunStep::Paused);
  int row = 0;
  while (OptionRows()[static_cast<size_t>(row)].Label != Words::OptPointer) ++row;
  for (int i = 0; i < row; ++i) press(GameKey::Down, "Down");
  press(GameKey::Right, "Right");  // from auto to on
  ASSERT_EQ(stored.Pointer, std::optional<bool>(true));
  press(GameKey::Menu, "Escape");
  Frames(run, 1);
  tap(VkEscape);  // the menu closes
  IntoAGame(run, host);
  host.Mouse = At(400, 300);
  Frames(run, 100);
  EXPECT_GT(run.Player().State.Player.X, 256);
}

}  // namespace
}  // namespace pomute

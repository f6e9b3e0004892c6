// The run layer on a host the test drives by hand: the pause and the ways
// out of it, the mute key, taps, and the title's demos beside the
// player's game, each through the same Run the window and the page step.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/stb_bitmap.h"
#include "run/daily_key.h"
#include "run/host_input.h"
#include "overlay/menu_items.h"
#include "run/run.h"
#include "shell/state_dump.h"
#include "tables/entry_replay.h"
#include "tables/game_watch.h"
#include "test_support.h"

namespace pomute {
namespace {

using testing::ReadFile;
using testing::ScratchDir;
using testing::WriteFile;

// A window whose keys, focus and events the test sets.
class FakeHost final : public RunHost {
 public:
  int32_t ClockValue = 0;
  std::map<int, bool> Keys;  // virtual keys held
  bool HasFocus = true;
  bool Open = true;
  HostEvents Pending;
  int Presents = 0;
  int Stills = 0;       // stills shown, fresh or again
  int FreshStills = 0;  // new still pictures

  void Press(GameKey key) { Pending.Press(key); }

  bool BeginFrame() override { return Open; }
  int32_t Clock() override { return ClockValue; }
  double PreciseClock() override { return ClockValue; }
  void Sleep(int32_t microseconds) override {
    ClockValue = static_cast<int32_t>(static_cast<uint32_t>(ClockValue) +
                                      static_cast<uint32_t>(std::max(1, microseconds / 1000)));
  }
  int16_t KeyState(int vk) override { return HasFocus && Keys[vk] ? INT16_MIN : 0; }
  JoystickReading QueryJoystick(int) override { return JoystickReading{167, 0, 0, 0}; }
  bool LoadBitmap(const std::filesystem::path& path, Surface& out, std::string& error) override {
    return LoadBmpWithStb(path, out, error);
  }
  void Present(const Screen&) override { ++Presents; }
  HostEvents TakeEvents() override {
    const HostEvents events = Pending;
    Pending = HostEvents{};
    return events;
  }
  bool Focused() const override { return HasFocus; }
  void ShowStill(const Screen&, bool fresh) override {
    ++Stills;
    if (fresh) ++FreshStills;
  }
  KeyBindings BoundKeys;
  int WindowScale = 0;
  void UseBindings(const KeyBindings& keys, const PadBindings&) override { BoundKeys = keys; }
  void UseWindow(int scale, bool, bool, bool) override { WindowScale = scale; }
};

// Hears the frames and the pauses as the sound does.
struct Listener final : RunSound {
  std::vector<const Game*> Frames;
  int Pauses = 0;
  int Resumptions = 0;
  void AfterFrame(const Game& game) override { Frames.push_back(&game); }
  void Paused() override { ++Pauses; }
  void Resumed() override { ++Resumptions; }
};

struct RunTest : ::testing::Test {
  ScratchDir dir;
  FakeHost host;
  SoundSettings sound;
  std::vector<bool> muteTold;
  Listener heard;
  pomute::Run run{host};

  RunSetup Options() {
    RunSetup setup;
    setup.ProgramDir = POMUTE_DATA_DIR;
    setup.SaveDir = dir.Path();
    setup.Seed = 7;
    setup.Sound = &sound;
    setup.MuteChanged = [this](bool muted) { muteTold.push_back(muted); };
    return setup;
  }
  void Start(RunSetup setup) {
    std::string error;
    ASSERT_EQ(run.Start(std::move(setup), error), 0) << error;
    run.HearThrough(&heard);
  }
  // A run whose title plays a demo of 120 frames after 30 idle ones.
  void StartWithADemo() {
    const std::filesystem::path demo = dir.Path() / "デモ" / "01-stages.txt";
    WriteFile(demo, "# demo seed 5\n1 -\n1 Z\n118 -\n");
    RunSetup setup = Options();
    setup.Demos = {demo};
    setup.DemoIdleFrames = 30;
    Start(std::move(setup));
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) ASSERT_EQ(run.Step(), RunStep::Ran);
  }
  // From the title into a game of the normal stages.
  void IntoAGame() {
    Frames(2);
    host.Keys[VkZ] = true;
    Frames(1);
    host.Keys.clear();
    Frames(3);
    ASSERT_EQ(run.Player().State.GameMode, ModeStages);
  }
};

TEST_F(RunTest, PauseHoldsAGameUntilThePauseKeyAndTheTitleNeverPauses) {
  Start(Options());
  // On the title the pause key is taken and forgotten: it does not wait
  // for the game to start.
  host.Press(GameKey::Pause);
  Frames(1);
  IntoAGame();
  EXPECT_FALSE(run.Paused());
  EXPECT_EQ(host.FreshStills, 0);

  host.Press(GameKey::Pause);
  ASSERT_EQ(run.Step(), RunStep::Paused);
  const int64_t frames = run.Player().FrameCount;
  const GameState state = run.Player().State;
  const int presents = host.Presents;
  for (int i = 0; i < 5; ++i) ASSERT_EQ(run.Step(), RunStep::Paused);
  EXPECT_EQ(run.Player().FrameCount, frames);
  EXPECT_EQ(run.Player().State.Ball.X, state.Ball.X);
  EXPECT_EQ(run.Player().State.Player.Y, state.Player.Y);
  EXPECT_EQ(host.Presents, presents);
  // One paused picture, shown again on every look.
  EXPECT_EQ(host.FreshStills, 1);
  EXPECT_EQ(host.Stills, 6);
  EXPECT_EQ(heard.Pauses, 1);
  EXPECT_EQ(heard.Resumptions, 0);

  // A key tapped while paused plays no part in the frames after it.
  host.Press(GameKey::Button1);
  ASSERT_EQ(run.Step(), RunStep::Paused);
  host.Press(GameKey::Pause);
  ASSERT_EQ(run.Step(), RunStep::Ran);  // resumed, and the frame runs at once
  EXPECT_EQ(run.Player().FrameCount, frames + 1);
  EXPECT_EQ(run.Player().Machine.KeyState(VkZ), 0);
  EXPECT_EQ(heard.Resumptions, 1);
  EXPECT_FALSE(run.Paused());
}

TEST_F(RunTest, LosingTheFocusPausesAGameUnlessTheRunSaysNot) {
  for (const bool onFocusLoss : {true, false}) {
    SCOPED_TRACE(onFocusLoss);
    FakeHost fresh;
    pomute::Run played(fresh);
    RunSetup setup = Options();
    setup.PauseOnFocusLoss = onFocusLoss;
    std::string error;
    ASSERT_EQ(played.Start(std::move(setup), error), 0) << error;
    for (int i = 0; i < 2; ++i) ASSERT_EQ(played.Step(), RunStep::Ran);
    fresh.Keys[VkZ] = true;
    ASSERT_EQ(played.Step(), RunStep::Ran);
    fresh.Keys.clear();
    ASSERT_EQ(played.Step(), RunStep::Ran);
    ASSERT_EQ(played.Player().State.GameMode, ModeStages);
    fresh.Pending.FocusLost = true;
    EXPECT_EQ(played.Step(), onFocusLoss ? RunStep::Paused : RunStep::Ran);
  }
}

// Leaving the pause by the menu key or the help key: the keys it hands on
// reach the game's overlay on the frames after the pause, and the
// recording keeps them.
TEST_F(RunTest, TheMenuAndHelpKeysLeaveThePauseAsKeysOfTheFramesAfterIt) {
  struct Case {
    GameKey Key;
    const char* Recorded;
    int16_t ModeAfter;
    Standing StandsAfter;
  };
  const Case cases[] = {
      {GameKey::Menu, "ESC", ModeTitle, Standing::Nothing},
      {GameKey::Help, "F1", ModeStages, Standing::Help},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Recorded);
    FakeHost fresh;
    pomute::Run played(fresh);
    RunSetup setup = Options();
    setup.RecordFile = dir.Path() / (std::string(c.Recorded) + ".txt");
    std::string error;
    ASSERT_EQ(played.Start(std::move(setup), error), 0) << error;
    auto frame = [&] { ASSERT_EQ(played.Step(), RunStep::Ran); };
    frame();
    fresh.Keys[VkZ] = true;
    frame();
    fresh.Keys.clear();
    for (int i = 0; i < 3; ++i) frame();
    ASSERT_EQ(played.Player().State.GameMode, ModeStages);

    fresh.Press(GameKey::Pause);
    ASSERT_EQ(played.Step(), RunStep::Paused);
    ASSERT_EQ(played.Step(), RunStep::Paused);
    fresh.Press(c.Key);
    frame();  // resumes with the first handed keys
    EXPECT_FALSE(played.Paused());
    for (int i = 0; i < 8; ++i) frame();
    EXPECT_EQ(played.Player().State.GameMode, c.ModeAfter);
    EXPECT_EQ(played.TheOverlay().Stands(), c.StandsAfter);

    ASSERT_TRUE(played.FinishRecording(error)) << error;
    EXPECT_NE(ReadFile(dir.Path() / (std::string(c.Recorded) + ".txt")).find(std::string(" ") + c.Recorded + "\n"),
              std::string::npos);
  }
}

// The help opened from a paused game holds it while it stands; closing it
// (with the help key, Esc or Z on its last page) gives back the pause, not
// the game, which waits for the pause key as before.
TEST_F(RunTest, TheHelpOpenedFromAPauseGoesBackToThePauseWhenClosed) {
  Start(Options());
  IntoAGame();
  for (const int key : {VkF1, VkEscape, VkZ}) {
    SCOPED_TRACE(key);
    host.Press(GameKey::Pause);
    ASSERT_EQ(run.Step(), RunStep::Paused);
    const int pauses = heard.Pauses;
    const int stills = host.FreshStills;
    host.Press(GameKey::Help);
    Frames(1);
    Frames(3);
    ASSERT_EQ(run.TheOverlay().Stands(), Standing::Help);
    const GameState held = run.Player().State;
    // Z turns to the last page first; the arrows are let go between.
    if (key == VkZ) {
      host.Keys[VkZ] = true;
      Frames(1);
      host.Keys.clear();
      Frames(1);
    }
    host.Keys[key] = true;
    Frames(1);
    host.Keys.clear();
    // One frame lets go of the key (and of the help's hold); then the
    // pause is back, with a new paused picture, and heard as one.
    RunStep step = run.Step();
    if (step == RunStep::Ran) step = run.Step();
    ASSERT_EQ(step, RunStep::Paused);
    EXPECT_EQ(run.TheOverlay().Stands(), Standing::Nothing);
    EXPECT_EQ(host.FreshStills, stills + 1);
    EXPECT_EQ(heard.Pauses, pauses + 1);
    for (int i = 0; i < 5; ++i) ASSERT_EQ(run.Step(), RunStep::Paused);
    EXPECT_EQ(run.Player().State.Ball.X, held.Ball.X) << "the game stood still all along";
    EXPECT_EQ(run.Player().State.Player.Y, held.Player.Y);
    host.Press(GameKey::Pause);
    ASSERT_EQ(run.Step(), RunStep::Ran);
    EXPECT_FALSE(run.Paused());
    Frames(3);
    EXPECT_FALSE(run.Paused()) << "once resumed, it plays on";
  }
}

// Over the title's help no demo starts, however long it stands; the idle
// time counts afresh once it is closed.
TEST_F(RunTest, NoDemoStartsWhileTheHelpStandsOverTheTitle) {
  StartWithADemo();
  Frames(2);
  host.Keys[VkF1] = true;
  Frames(1);
  host.Keys.clear();
  ASSERT_EQ(run.TheOverlay().Stands(), Standing::Help);
  Frames(100);
  EXPECT_FALSE(run.PlayingDemo());
  EXPECT_EQ(run.TheOverlay().Stands(), Standing::Help);
  host.Keys[VkF1] = true;
  Frames(1);
  host.Keys.clear();
  ASSERT_EQ(run.TheOverlay().Stands(), Standing::Nothing);
  Frames(28);
  EXPECT_FALSE(run.PlayingDemo()) << "a whole idle time after the help";
  Frames(2);
  EXPECT_TRUE(run.PlayingDemo());
}

// The title's menu: "start" chooses the row under the cursor by handing
// the bunt key to the next frame (a short tap is enough, and the recording
// keeps it, so it replays); "quit" ends the run.
TEST_F(RunTest, TheTitleMenuStartsTheModeUnderTheCursorOrEndsTheRun) {
  RunSetup setup = Options();
  setup.RecordFile = dir.Path() / "start.txt";
  Start(std::move(setup));
  auto tap = [&](int key) {
    host.Keys[key] = true;
    Frames(1);
    host.Keys.clear();
    Frames(1);
  };
  Frames(2);
  tap(VkEscape);
  ASSERT_EQ(run.TheOverlay().Stands(), Standing::Menu);
  Frames(30);
  EXPECT_EQ(run.Player().State.GameMode, ModeTitle) << "the menu holds the title";
  tap(VkZ);
  Frames(2);
  EXPECT_EQ(run.Player().State.GameMode, ModeStages);
  std::string error;
  ASSERT_TRUE(run.FinishRecording(error)) << error;
  const std::string recorded = ReadFile(dir.Path() / "start.txt");
  EXPECT_NE(recorded.find("1 ESC\n"), std::string::npos) << recorded;
  EXPECT_NE(recorded.find("2 Z\n"), std::string::npos) << "the tap and the key handed on: " << recorded;

  FakeHost fresh;
  pomute::Run quitting(fresh);
  ASSERT_EQ(quitting.Start(Options(), error), 0) << error;
  // Quit is the menu's last row, where enough presses of down stop.
  for (const int key : {VkEscape, VkDown, VkDown, VkDown, VkDown, VkDown, VkDown, VkDown, VkZ}) {
    ASSERT_EQ(quitting.Step(), RunStep::Ran);
    fresh.Keys[key] = true;
    const RunStep step = quitting.Step();
    fresh.Keys.clear();
    if (key == VkZ) {
      EXPECT_EQ(step, RunStep::Ended);
    } else {
      ASSERT_EQ(step, RunStep::Ran);
    }
  }
  EXPECT_TRUE(quitting.Ended());
  EXPECT_TRUE(quitting.QuitChosen());
}

// The options screen, from the title's menu: it stands between two frames
// (no frame runs, nothing is recorded), each change is applied and told at
// once, a key is bound by pressing it (one another game key has is
// refused), and Esc goes back to the menu, whose texts name the new key.
TEST_F(RunTest, TheOptionsScreenChangesTheSettingsAtOnceBetweenTwoFrames) {
  Settings stored;
  std::vector<Settings> told;
  RunSetup setup = Options();
  setup.PlayerSettings = [&] { return stored; };
  setup.SettingsChanged = [&](const Settings& now) {
    told.push_back(now);
    stored = now;
  };
  setup.LanguageOf = [](const std::string& s) { return s == "en" ? Language::English : Language::Japanese; };
  setup.RecordFile = dir.Path() / "options.txt";
  Start(std::move(setup));
  auto tap = [&](int key) {
    host.Keys[key] = true;
    Frames(1);
    host.Keys.clear();
    Frames(1);
  };
  Frames(2);
  tap(VkEscape);
  tap(VkDown);
  host.Keys[VkZ] = true;
  Frames(1);  // the menu's "options"
  host.Keys.clear();
  const int64_t frames = run.Player().FrameCount;
  auto press = [&](std::optional<GameKey> key, const char* name) {
    if (key) host.Press(*key);
    host.Pending.KeysDown.push_back(name);
    ASSERT_EQ(run.Step(), RunStep::Paused);
  };
  ASSERT_EQ(run.Step(), RunStep::Paused);
  EXPECT_EQ(host.FreshStills, 1);
  press(GameKey::Down, "Down");
  press(GameKey::Left, "Left");  // the volume, one step down
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told.back().Sound.Volume, 90);
  EXPECT_EQ(sound.Volume, 90) << "heard at once";
  int buntRow = 0;
  while (!(OptionRows()[static_cast<size_t>(buntRow)].Kind == OptionKind::Key &&
           OptionRows()[static_cast<size_t>(buntRow)].Which == static_cast<int>(GameKey::Button1)))
    ++buntRow;
  for (int row = 1; row < buntRow; ++row) press(GameKey::Down, "Down");  // to the bunt key
  press(GameKey::Button1, "Z");
  press(std::nullopt, "X");  // the swing's
  EXPECT_EQ(told.size(), 1u) << "a key another game key has is refused";
  press(std::nullopt, "Space");
  ASSERT_EQ(told.size(), 2u);
  EXPECT_EQ(told.back().Keys.Of(GameKey::Button1), std::vector<std::string>{"Space"});
  EXPECT_EQ(host.BoundKeys.Of(GameKey::Button1), std::vector<std::string>{"Space"});
  EXPECT_EQ(told.back().Sound.Volume, 90) << "the earlier change stays";
  press(GameKey::Menu, "Escape");
  EXPECT_EQ(run.Player().FrameCount, frames) << "no frame ran while the screen stood";
  Frames(1);
  EXPECT_EQ(run.TheOverlay().Stands(), Standing::Menu) << "back to the menu it came from";
  EXPECT_EQ(run.TheOverlay().KeysNamed().Keys.Of(GameKey::Button1), std::vector<std::string>{"Space"});
  std::string error;
  ASSERT_TRUE(run.FinishRecording(error)) << error;

  // The recording replays without the screen: the menu stands on, and the
  // game goes on from the same frames.
  FakeHost replayHost;
  pomute::Run replay(replayHost);
  RunSetup replaySetup = Options();
  InputScript script;
  ASSERT_TRUE(script.Load(dir.Path() / "options.txt", error)) << error;
  replaySetup.Script = std::move(script);
  replaySetup.PlayerSettings = [&] { return Settings{}; };
  ASSERT_EQ(replay.Start(std::move(replaySetup), error), 0) << error;
  for (int64_t f = 0; f < run.Player().FrameCount; ++f) ASSERT_EQ(replay.Step(), RunStep::Ran);
  EXPECT_EQ(replay.TheOverlay().Stands(), Standing::Menu);
}

TEST_F(RunTest, TheEditorsKeyOnTheTitleAsksForTheBoardEditor) {
  Start(Options());
  Frames(2);
  host.Press(GameKey::Editor);
  Frames(1);
  EXPECT_TRUE(run.TakeEditorAsked());
  EXPECT_FALSE(run.TakeEditorAsked()) << "asked once";
  IntoAGame();
  host.Press(GameKey::Editor);
  Frames(2);
  EXPECT_FALSE(run.TakeEditorAsked()) << "a game under way keeps the window";
}

// The game speed chosen in the options screen paces the frames from the
// next one. On the title the game takes it at once (its bests are that
// speed's); a game under way keeps the lowest speed it was played at, and
// the title takes the new one again when the game is over.
TEST_F(RunTest, TheGameSpeedChosenInTheOptionsPacesTheNextFrames) {
  Settings stored;
  RunSetup setup = Options();
  setup.PlayerSettings = [&] { return stored; };
  setup.SettingsChanged = [&](const Settings& now) { stored = now; };
  Start(std::move(setup));
  auto tap = [&](int key) {
    host.Keys[key] = true;
    Frames(1);
    host.Keys.clear();
    Frames(1);
  };
  int speedRow = 0;
  while (OptionRows()[static_cast<size_t>(speedRow)].Label != Words::OptSpeed) ++speedRow;
  // From the menu's options row (`down` rows down): the speed `steps`
  // slower (left) or faster (right), then back to the game.
  auto changeSpeed = [&](int down, GameKey way, int steps) {
    tap(VkEscape);
    for (int i = 0; i < down; ++i) tap(VkDown);
    host.Keys[VkZ] = true;
    Frames(1);
    host.Keys.clear();
    auto press = [&](GameKey key, const char* name) {
      host.Press(key);
      host.Pending.KeysDown.push_back(name);
      ASSERT_EQ(run.Step(), RunStep::Paused);
    };
    ASSERT_EQ(run.Step(), RunStep::Paused);
    for (int row = 0; row < speedRow; ++row) press(GameKey::Down, "Down");
    for (int i = 0; i < steps; ++i) press(way, way == GameKey::Left ? "Left" : "Right");
    press(GameKey::Menu, "Escape");
    Frames(1);
    tap(VkEscape);  // the menu closed
  };
  auto period = [&] {
    FrameTimes times;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(run.Step(&times), RunStep::Ran);
    return times.Ticks[2] - times.Ticks[1];
  };
  Frames(2);
  changeSpeed(1, GameKey::Left, 2);  // the title menu's options: 100 to 70
  EXPECT_EQ(stored.Speed, 70);
  EXPECT_EQ(run.Player().Speed, 70);
  EXPECT_EQ(period(), 24);

  tap(VkZ);  // a game of the normal stages
  ASSERT_EQ(run.Player().State.GameMode, ModeStages);
  changeSpeed(2, GameKey::Right, 2);  // the game menu's options: back to 100
  EXPECT_EQ(stored.Speed, 100);
  EXPECT_EQ(period(), 17);
  EXPECT_EQ(run.Player().Speed, 70) << "the game was played with the assist";
  changeSpeed(2, GameKey::Left, 3);  // down to 55
  EXPECT_EQ(run.Player().Speed, 55);
  EXPECT_EQ(period(), 31);
  changeSpeed(2, GameKey::Right, 1);  // up to 70 again
  EXPECT_EQ(run.Player().Speed, 55);

  // To the title through the game's menu: the speed chosen counts again.
  tap(VkEscape);
  tap(VkDown);
  tap(VkZ);
  Frames(2);
  ASSERT_EQ(run.Player().State.GameMode, ModeTitle);
  EXPECT_EQ(run.Player().Speed, 70);
}

TEST_F(RunTest, ClosingTheWindowWhilePausedEndsTheRun) {
  Start(Options());
  IntoAGame();
  host.Press(GameKey::Pause);
  ASSERT_EQ(run.Step(), RunStep::Paused);
  host.Open = false;
  EXPECT_EQ(run.Step(), RunStep::Ended);
  EXPECT_TRUE(run.Ended());
  EXPECT_EQ(run.Step(), RunStep::Ended);
}

TEST_F(RunTest, TheMuteKeyTurnsTheSoundOffAndOnAndSaysSoEachTime) {
  Start(Options());
  host.Press(GameKey::Mute);
  Frames(1);
  EXPECT_TRUE(sound.Muted);
  // Twice between two looks: twice toggled.
  host.Press(GameKey::Mute);
  host.Press(GameKey::Mute);
  Frames(1);
  EXPECT_TRUE(sound.Muted);
  // While paused too.
  IntoAGame();
  host.Press(GameKey::Pause);
  ASSERT_EQ(run.Step(), RunStep::Paused);
  host.Press(GameKey::Mute);
  ASSERT_EQ(run.Step(), RunStep::Paused);
  EXPECT_FALSE(sound.Muted);
  EXPECT_EQ(muteTold, (std::vector<bool>{true, false, true, false}));
}

// The title's demos, stepped by the same run: heard as the game they show,
// never paused, and back to the player's title at their end.
TEST_F(RunTest, TheTitlesDemoRunsBesideThePlayersGameAndIsHeardButNeverPaused) {
  StartWithADemo();
  Frames(30);
  ASSERT_TRUE(run.PlayingDemo());
  EXPECT_EQ(run.DemoNumber(), 1);
  const int64_t playerFrames = run.Player().FrameCount;
  Frames(10);
  EXPECT_EQ(run.Shown().State.GameMode, ModeStages);
  host.Press(GameKey::Pause);
  Frames(1);
  EXPECT_FALSE(run.Paused());
  Frames(109);
  EXPECT_FALSE(run.PlayingDemo());
  EXPECT_EQ(run.Player().FrameCount, playerFrames);
  EXPECT_EQ(run.Shown().State.GameMode, ModeTitle);
  // The player's 30 title frames, then the demo's 120, each heard with
  // the game that ran it.
  ASSERT_EQ(heard.Frames.size(), 150u);
  EXPECT_EQ(heard.Frames.front(), &run.Player());
  EXPECT_NE(heard.Frames[30], &run.Player());
  EXPECT_EQ(heard.Frames[30], heard.Frames.back());
  EXPECT_EQ(heard.Pauses, 0);
}

TEST_F(RunTest, AFailedStartSaysWhyWithTheStatusToExitWith) {
  struct Case {
    const char* Name;
    std::filesystem::path ProgramDir;
    std::filesystem::path RecordFile;
    int Status;
    const char* Said;
  };
  const Case cases[] = {
      {"no data", dir.Path() / "nothing", "", 1, "ビットマップ"},
      {"recording", POMUTE_DATA_DIR, dir.Path() / "a file" / "rec.txt", 2, "--record: "},
  };
  WriteFile(dir.Path() / "a file", "not a folder\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    FakeHost fresh;
    pomute::Run played(fresh);
    RunSetup setup = Options();
    setup.ProgramDir = c.ProgramDir;
    setup.RecordFile = c.RecordFile;
    std::string error;
    EXPECT_EQ(played.Start(std::move(setup), error), c.Status);
    EXPECT_NE(error.find(c.Said), std::string::npos) << error;
  }
}

// Each speed of the assist spaces the frames by its own period on the
// host's clock and changes nothing else: a game played through a script
// ends in the same state at every speed, the limiter's clock aside. The
// page's kind of host sees the frame as not due until the period is up.
TEST_F(RunTest, TheGameSpeedSpacesTheFramesAndChangesNothingElse) {
  const std::filesystem::path script = dir.Path() / "play.txt";
  WriteFile(script, "5 -\n3 Z\n20 -\n40 X\n30 LEFT+X\n40 RIGHT\n60 X\n");
  const struct {
    int16_t Speed;
    int32_t Period;
  } speeds[] = {{100, 17}, {85, 20}, {70, 24}, {55, 31}};
  std::optional<nlohmann::json> atRulesPace;
  for (const auto& c : speeds) {
    SCOPED_TRACE(c.Speed);
    FakeHost fresh;
    fresh.ClockValue = INT32_MAX - 2000;  // the clock wraps on the way
    pomute::Run played(fresh);
    RunSetup setup = Options();
    setup.Speed = c.Speed;
    setup.PaceSpeed = c.Speed;
    std::string error;
    InputScript keys;
    ASSERT_TRUE(keys.Load(script, error)) << error;
    setup.Script = std::move(keys);
    ASSERT_EQ(played.Start(std::move(setup), error), 0) << error;
    FrameTimes times;
    for (int i = 0; i < 198; ++i) ASSERT_EQ(played.Step(&times), RunStep::Ran);
    ASSERT_EQ(times.Ticks.size(), 198u);
    for (size_t i = 1; i < times.Ticks.size(); ++i)
      ASSERT_EQ(static_cast<uint32_t>(times.Ticks[i]) - static_cast<uint32_t>(times.Ticks[i - 1]),
                static_cast<uint32_t>(c.Period))
          << "frame " << i;

    // A host that calls back: not due before the period is up.
    const int32_t last = times.Ticks.back();
    ASSERT_LT(last, 0) << "past the wrap";
    EXPECT_EQ(played.NextFrameDue(), last + c.Period);
    fresh.ClockValue = last + c.Period - 1;
    EXPECT_EQ(played.StepIfDue(), RunStep::NotDue);
    fresh.ClockValue = last + c.Period;
    EXPECT_EQ(played.StepIfDue(), RunStep::Ran);

    nlohmann::json state = DumpState(played.Player());
    EXPECT_NE(state["GameMode"], ModeTitle) << "the script plays a game";
    state.erase("FrameLimiter");
    if (!atRulesPace) {
      atRulesPace = state;
    } else {
      EXPECT_EQ(state, *atRulesPace);
    }
  }
}

// ------------------------------------------------------------ host input

TEST(HostInput, ATapCountsForTheNextFrameOnlyAndOnlyWithTheFocus) {
  struct Case {
    const char* Name;
    bool Focused;
    bool ForgetBeforeTheFrame;
    bool HeldInTheFrame;
  };
  const Case cases[] = {
      {"a tap", true, false, true},
      {"a tap made elsewhere", false, false, false},
      {"a tap while paused", true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    FakeHost host;
    HostInput input(host);
    const Screen screen;
    host.HasFocus = c.Focused;
    host.Press(GameKey::Down);
    input.TakeEvents();
    if (c.ForgetBeforeTheFrame) input.ForgetTaps();
    ASSERT_TRUE(input.BeginFrame());
    EXPECT_EQ(input.KeyState(VkDown) < 0, c.HeldInTheFrame);
    EXPECT_EQ(input.KeyState(VkUp), 0);
    input.Present(screen);
    ASSERT_TRUE(input.BeginFrame());
    EXPECT_EQ(input.KeyState(VkDown), 0);  // let go before the frame after
  }
}

TEST(HostInput, HandedKeysAreHeldOneListAFrameOverTheHostsOwn) {
  FakeHost host;
  HostInput input(host);
  const Screen screen;
  host.Keys[VkLeft] = true;
  input.Hand({{VkEscape}, {}, {VkDown, VkZ}});
  auto held = [&] {
    std::string keys;
    for (const int vk : {VkEscape, VkDown, VkZ, VkLeft}) keys += input.KeyState(vk) < 0 ? '1' : '0';
    return keys;
  };
  auto frame = [&] {
    const std::string keys = (input.BeginFrame(), held());
    input.Present(screen);
    return keys;
  };
  EXPECT_EQ(frame(), "1001");
  EXPECT_EQ(frame(), "0001");
  EXPECT_EQ(frame(), "0111");
  EXPECT_EQ(frame(), "0001");
}

}  // namespace
}  // namespace pomute

namespace pomute {
namespace {

// A set whose first normal board holds `kind` in its top left cell alone.
PlayedSet SetOfOne(const std::string& name, int16_t kind, const std::filesystem::path& saveDir) {
  PlayedSet set;
  set.Name = name;
  for (int i = 0; i < SetSeries; ++i) set.Boards.Series[static_cast<size_t>(i)].resize(static_cast<size_t>(SeriesBoards[i]));
  set.Boards.Series[0][0].Kind[0] = kind;
  set.Digest = DigestOfBoards(set.Boards);
  set.SaveDir = saveDir;
  return set;
}

struct BoardSetRun : RunTest {
  RunSetup WithSets() {
    RunSetup setup = Options();
    setup.Sets = {PlayedSet{}, SetOfOne("one", 2, dir.Path() / "one"), SetOfOne("two", 3, dir.Path() / "two")};
    return setup;
  }
};

TEST_F(BoardSetRun, TheSetKeyStepsThroughTheSetsOnTheTitleAlone) {
  Start(WithSets());
  const GameState shipped = run.Player().State;
  EXPECT_TRUE(run.Player().ChoosesBoardSet);
  host.Press(GameKey::Sets);
  Frames(1);
  EXPECT_EQ(run.SetName(), "one");
  EXPECT_EQ(run.Player().State.Stages[0].Kind[0], 2);
  EXPECT_EQ(run.Player().SaveDir, dir.Path() / "one");
  host.Press(GameKey::Sets);
  host.Press(GameKey::Sets);
  Frames(1);
  // Round past the last: the shipped set, its boards and folder as they were.
  EXPECT_EQ(run.SetName(), "");
  for (size_t b = 0; b < shipped.Stages.size(); ++b) EXPECT_EQ(run.Player().State.Stages[b].Kind, shipped.Stages[b].Kind);
  EXPECT_EQ(run.Player().SaveDir, dir.Path());

  host.Press(GameKey::Sets);
  Frames(1);
  IntoAGame();
  // A game under way keeps its boards.
  host.Press(GameKey::Sets);
  Frames(3);
  EXPECT_EQ(run.SetName(), "one");
  EXPECT_EQ(run.Player().State.Grid.Kind[0], 2);
}

TEST_F(BoardSetRun, TheTitlesMenuStepsToTheNextSetToo) {
  Start(WithSets());
  Frames(2);
  const auto tap = [&](int key) {
    host.Keys[key] = true;
    Frames(1);
    host.Keys.clear();
    Frames(1);
  };
  tap(VkEscape);
  size_t row = 0;
  while (TitleMenu()[row].Choice != MenuChoice::NextBoardSet) {
    tap(VkDown);
    ++row;
  }
  tap(VkZ);
  EXPECT_EQ(run.SetName(), "one");
  EXPECT_EQ(run.Player().State.GameMode, ModeTitle);
  EXPECT_FALSE(run.TheOverlay().HoldsGame());
}

TEST_F(BoardSetRun, ARecordingNotesTheSetChosenAndItsReplayChoosesItOnTheSameFrame) {
  const auto recording = dir.Path() / "recording.txt";
  RunSetup setup = WithSets();
  setup.SetInPlay = 2;
  setup.RecordFile = recording;
  Start(std::move(setup));
  Frames(3);
  host.Press(GameKey::Sets);  // round to the shipped set
  Frames(2);
  host.Press(GameKey::Sets);  // and on to "one"
  Frames(1);
  IntoAGame();
  const int64_t frames = run.Player().FrameCount;
  const GameState live = run.Player().State;
  std::string error;
  ASSERT_TRUE(run.FinishRecording(error)) << error;
  const std::string text = ReadFile(recording);
  EXPECT_NE(text.find("\n# board set: " + SetOfOne("two", 3, {}).Digest + " two\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\n# board set: shipped\n"), std::string::npos) << text;
  // The tape a table's entry is cut from reads the same.
  ASSERT_NE(run.Tape(), nullptr);
  const std::string tape = run.Tape()->Text();
  const auto notes = [](const std::string& script) {
    std::vector<std::string> lines;
    for (size_t at = script.find("# board set: "); at != std::string::npos; at = script.find("# board set: ", at + 1))
      lines.push_back(script.substr(at, script.find('\n', at) - at));
    return lines;
  };
  EXPECT_EQ(notes(tape), notes(text)) << tape;
  EXPECT_EQ(notes(text).size(), 3u) << text;

  // The replay starts with the head's set (as the program picks it from
  // the head) and follows the notes.
  FakeHost replayHost;
  pomute::Run replay(replayHost);
  RunSetup again = WithSets();
  again.SetInPlay = 2;
  InputScript script;
  ASSERT_TRUE(script.Parse(text, error)) << error;
  ASSERT_EQ(script.Notes().size(), 6u);
  EXPECT_EQ(script.Notes()[0].Frame, 4);
  again.Script = std::move(script);
  ASSERT_EQ(replay.Start(std::move(again), error), 0) << error;
  EXPECT_FALSE(replay.Player().ChoosesBoardSet);
  while (replay.Player().FrameCount < frames) ASSERT_EQ(replay.Step(), RunStep::Ran);
  EXPECT_EQ(replay.SetName(), "one");
  EXPECT_EQ(replay.Player().State.Grid.Kind, live.Grid.Kind);
  EXPECT_EQ(replay.Player().State.GameMode, ModeStages);

  // Without the set a note names, the replay stops there and says why.
  FakeHost lostHost;
  pomute::Run lost(lostHost);
  RunSetup without = Options();
  without.Sets = {PlayedSet{}, SetOfOne("two", 3, dir.Path() / "two")};
  without.SetInPlay = 1;
  ASSERT_TRUE(script.Parse(text, error)) << error;
  without.Script = std::move(script);
  ASSERT_EQ(lost.Start(std::move(without), error), 0) << error;
  RunStep step = RunStep::Ran;
  while (step == RunStep::Ran) step = lost.Step();
  EXPECT_EQ(step, RunStep::Ended);
  EXPECT_NE(lost.Player().FatalError.find("'one'"), std::string::npos) << lost.Player().FatalError;
  EXPECT_LT(lost.Player().FrameCount, frames);
}

}  // namespace
}  // namespace pomute

namespace pomute {
namespace {

// The title's own keys ask the host for what they open, once a press, on
// the title of the player's own game alone.
TEST_F(RunTest, TheTitlesOwnKeysAskOnceOnTheTitleAlone) {
  struct Case {
    const char* Name;
    GameKey Key;
    bool (pomute::Run::*Asked)();
  };
  const Case cases[] = {
      {"the editor", GameKey::Editor, &pomute::Run::TakeEditorAsked},
      {"the score tables", GameKey::Tables, &pomute::Run::TakeTablesAsked},
      {"the day's game", GameKey::Daily, &pomute::Run::TakeDailyAsked},
  };
  Start(Options());
  run.OfferDailyGames(true);
  Frames(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    host.Press(c.Key);
    Frames(1);
    EXPECT_TRUE((run.*c.Asked)());
    EXPECT_FALSE((run.*c.Asked)()) << "asked once";
  }
  EXPECT_EQ(run.TheOverlay().TitleNote(), "");
  IntoAGame();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    host.Press(c.Key);
    Frames(2);
    EXPECT_FALSE((run.*c.Asked)()) << "a game under way";
  }
}

// A screen between two frames (as the score tables and the name entry
// are) that Esc closes.
class ClosedByEsc final : public Interlude {
 public:
  bool Up = true;
  bool Standing() const override { return Up; }
  const Screen& Step(const HostEvents& events, RunHost&, const Screen& last, bool& fresh) override {
    if (events.Pressed(GameKey::Menu) > 0) Up = false;
    fresh = false;
    return last;
  }
};

// The Esc that closes such a screen is still held on the frames after it:
// it opens no menu there, over the title or over a game, and the next
// press does.
TEST_F(RunTest, TheEscThatClosesAScreenBetweenFramesOpensNoMenu) {
  Start(Options());
  ClosedByEsc screens[2];
  for (const bool inGame : {false, true}) {
    SCOPED_TRACE(inGame ? "over a game" : "over the title");
    if (inGame) IntoAGame();
    Frames(2);
    ClosedByEsc& screen = screens[inGame];
    run.StandBetweenFrames(&screen);
    ASSERT_EQ(run.Step(), RunStep::Paused);
    host.Keys[VkEscape] = true;
    host.Press(GameKey::Menu);
    ASSERT_EQ(run.Step(), RunStep::Paused);
    ASSERT_FALSE(screen.Standing());
    Frames(4);
    EXPECT_EQ(run.TheOverlay().Stands(), Standing::Nothing) << "the held Esc";
    host.Keys.clear();
    Frames(1);
    host.Keys[VkEscape] = true;
    Frames(1);
    host.Keys.clear();
    EXPECT_EQ(run.TheOverlay().Stands(), Standing::Menu) << "a new press";
    Frames(1);
    host.Keys[VkEscape] = true;  // and closes it
    Frames(1);
    host.Keys.clear();
    Frames(1);
    ASSERT_EQ(run.TheOverlay().Stands(), Standing::Nothing);
  }
}

TEST(DailyKey, TheDateIsTheUtcDayOfTheSecond) {
  const std::pair<int64_t, const char*> cases[] = {
      {0, "1970-01-01"},           {86399, "1970-01-01"},          {86400, "1970-01-02"},
      {-1, "1969-12-31"},          {951782400, "2000-02-29"},      {1798761599, "2026-12-31"},
      {1798761600, "2027-01-01"},  {4107542400, "2100-03-01"},
  };
  for (const auto& [seconds, date] : cases) EXPECT_EQ(UtcDate(seconds), date) << seconds;
}

TEST_F(RunTest, TheDailyKeyWithoutTheOnlineBoardSaysItNeedsIt) {
  Start(Options());
  Frames(2);
  host.Press(GameKey::Daily);
  Frames(1);
  EXPECT_FALSE(run.TakeDailyAsked());
  EXPECT_EQ(run.TheOverlay().TitleNote(), Say(Words::DailyNeedsBoard, Language::Japanese));
  // For a few seconds, then the title is as it was.
  Frames(TitleNoteFrames);
  EXPECT_EQ(run.TheOverlay().TitleNote(), "");
}

// The title menu's row of the day's game asks for it as the key does, and
// without the online board says it needs it.
TEST_F(RunTest, TheTitleMenusDailyRowAsksAsTheDailyKeyDoes) {
  Start(Options());
  Frames(2);
  const auto tap = [&](int key) {
    host.Keys[key] = true;
    Frames(1);
    host.Keys.clear();
    Frames(1);
  };
  const auto choose = [&] {
    tap(VkEscape);
    for (size_t row = 0; TitleMenu()[row].Choice != MenuChoice::Daily; ++row) tap(VkDown);
    tap(VkZ);
    EXPECT_FALSE(run.TheOverlay().HoldsGame()) << "the menu goes";
  };
  choose();
  EXPECT_FALSE(run.TakeDailyAsked());
  EXPECT_EQ(run.TheOverlay().TitleNote(), Say(Words::DailyNeedsBoard, Language::Japanese));
  run.OfferDailyGames(true);
  choose();
  EXPECT_TRUE(run.TakeDailyAsked());
  EXPECT_EQ(run.Player().State.GameMode, ModeTitle);
}

// Follows the player's game to the end of its first game.
struct GameEnd final : FrameFollower {
  explicit GameEnd(const Game& player) : Player(player) {}
  void AfterFrame(const Game& game) override {
    if (&game != &Player || Ended) return;
    Ended = Watch.AfterFrame(game);
    if (Ended) DailyAtEnd = Date ? Date() : "";
  }
  const Game& Player;
  GameWatch Watch;
  std::optional<FinishedGame> Ended;
  std::function<std::string()> Date;
  std::string DailyAtEnd;
};

// The day's game starts afresh on the day's seed with the shipped boards,
// plays the mode under the cursor, and its tape replays it from the title
// to the same end; once it is over the title offers the player's stages.
TEST_F(BoardSetRun, TheDaysGameStartsAfreshOnItsSeedAndItsTapeReplaysIt) {
  WriteFile(dir.Path() / "user_data" / "つづき.txt", "stages 13\r\nhighest stages 13\r\n");
  RunSetup setup = WithSets();
  setup.SetInPlay = 1;
  setup.Reached = ReadStagesReached(dir.Path());
  setup.Highest = ReadHighestStages(dir.Path());
  Start(std::move(setup));
  GameEnd end(run.Player());
  end.Date = [this] { return run.DailyDate(); };
  run.Follow(&end);
  Frames(40);
  host.Keys[VkDown] = true;  // the block count's row
  Frames(1);
  host.Keys.clear();
  Frames(5);
  ASSERT_EQ(run.Player().State.Title.Cursor, 1);

  std::string why;
  const uint32_t seed = 4242;
  ASSERT_TRUE(run.StartDailyGame(seed, "2027-03-04", why)) << why;
  EXPECT_EQ(run.DailyDate(), "2027-03-04");
  EXPECT_EQ(run.SetName(), "") << "the shipped boards";
  EXPECT_EQ(run.Player().Highest, StagesReached{}) << "no stage to choose";
  EXPECT_EQ(run.Player().Reached, StagesReached{}) << "none to continue from";
  // The state is start-up's on that seed, but for the frame limiter's pace.
  {
    FakeHost freshHost;
    pomute::Run fresh(freshHost);
    RunSetup freshSetup = Options();
    freshSetup.Seed = seed;
    std::string error;
    ASSERT_EQ(fresh.Start(std::move(freshSetup), error), 0) << error;
    nlohmann::json restarted = DumpState(run.Player()), started = DumpState(fresh.Player());
    restarted.erase("FrameLimiter");
    started.erase("FrameLimiter");
    EXPECT_EQ(restarted, started);
  }
  ASSERT_NE(run.Tape(), nullptr);
  EXPECT_EQ(run.Tape()->Frames(), 0);
  EXPECT_EQ(run.Tape()->Seed(), seed);

  // The handed keys choose the row and start it; then a player of sorts.
  Frames(4);
  ASSERT_EQ(run.Player().State.GameMode, ModeBlockCount);
  for (int f = 0; f < 40000 && !end.Ended; ++f) {
    // Under the ball, bunting as it comes down.
    const GameState& s = run.Player().State;
    const double middle = (s.Player.X + s.Player.Right) / 2.0;
    host.Keys[VkLeft] = s.Ball.X < middle - 12;
    host.Keys[VkRight] = s.Ball.X > middle + 12;
    host.Keys[VkZ] = f % 4 < 2;
    Frames(1);
  }
  host.Keys.clear();
  ASSERT_TRUE(end.Ended) << "the day's game never ended";
  EXPECT_EQ(end.DailyAtEnd, "2027-03-04") << "its end still carries the date";
  EXPECT_EQ(run.DailyDate(), "") << "and the next game does not";
  EXPECT_EQ(ContinueStage(run.Player().Highest, ModeStages), 13) << "the player's stages again";

  const std::string tape = run.Tape()->Text();
  EXPECT_EQ(tape.rfind("# pomute ", 0), 0u);
  EXPECT_NE(tape.find("--seed 4242 --input"), std::string::npos) << tape.substr(0, 300);
  EXPECT_NE(tape.find("\n# daily game of 2027-03-04\n"), std::string::npos);
  EXPECT_EQ(tape.find("# board set:"), std::string::npos);
  std::string error;
  const auto replayed = ReplayRecording(POMUTE_DATA_DIR, dir.Path() / "elsewhere", tape, seed, error);
  ASSERT_TRUE(replayed) << error;
  EXPECT_EQ(*replayed, *end.Ended);
  EXPECT_EQ(replayed->Mode, ModeBlockCount);
}

TEST_F(RunTest, TheDaysGameStartsOnlyOnThePlayersTitleAndNeverIntoARecordingsFile) {
  RunSetup setup = Options();
  setup.RecordFile = dir.Path() / "recording.txt";
  Start(std::move(setup));
  Frames(2);
  std::string why;
  EXPECT_FALSE(run.StartDailyGame(1, "2027-03-04", why));
  EXPECT_EQ(why, Say(Words::DailyRecording, Language::Japanese));
  EXPECT_EQ(run.DailyDate(), "");

  FakeHost otherHost;
  pomute::Run other(otherHost);
  std::string error;
  ASSERT_EQ(other.Start(Options(), error), 0) << error;
  other.Step();
  otherHost.Keys[VkZ] = true;
  other.Step();
  otherHost.Keys.clear();
  for (int i = 0; i < 3; ++i) other.Step();
  ASSERT_EQ(other.Player().State.GameMode, ModeStages);
  EXPECT_FALSE(other.StartDailyGame(1, "2027-03-04", why)) << "a game under way goes on";
  EXPECT_EQ(why, "");
}

}  // namespace
}  // namespace pomute

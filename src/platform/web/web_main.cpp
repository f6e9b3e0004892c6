// pomute in the browser: starts the game once the page has its data folder
// and saved best scores, then runs a frame whenever the game's own limiter
// says one is due, from the page's timers.
#include <emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "overlay/overlay.h"
#include "demo/attract.h"
#include "platform/command_line.h"
#include "platform/web/web_platform.h"
#include "platform/web/web_sound.h"
#include "settings/browser_key_codes.h"
#include "settings/settings_store.h"
#include "shell/best_score.h"
#include "shell/frame_loop.h"
#include "shell/stages_reached.h"
#include "shell/state_dump.h"

using namespace pomute;

namespace {

// The preloaded data folder; the best scores live in its user_data, which
// the page keeps in the browser's storage.
constexpr char kProgramDir[] = "/data";
// The player's settings, the same file as the window's, kept in the
// browser's storage too.
constexpr char kSettingsFile[] = "/config/pomute/settings.ini";

// Shows a problem on the page, under the canvas.
EM_JS(void, ShowProblemOnPage, (const char* text), {
  const box = document.getElementById('problem');
  if (box) {
    box.textContent = UTF8ToString(text);
    box.hidden = false;
  }
});

// The page's help line in the language the game chose (the page guessed
// it before the settings were read).
EM_JS(void, ShowHelpInLanguage, (const char* language), {
  if (typeof window.pomuteShowHelp === 'function') window.pomuteShowHelp(UTF8ToString(language));
});

// What the page's tests and curious players can read: when the latest
// frames started and what they cost.
struct FrameRecord {
  int32_t Tick;      // the limiter's clock reading that released it
  double Start;      // page time when it was released, ms
  double FrameMs;    // the whole frame: driver and upload
  double UploadMs;   // the picture to the canvas
};
constexpr size_t kRecords = 4096;

struct Runner {
  SettingsStore Settings;
  std::unique_ptr<WebPlatform> Machine;
  std::unique_ptr<InputGate> Gate;
  std::unique_ptr<Game> TheGame;
  std::unique_ptr<Overlay> TheOverlay;
  std::unique_ptr<Overlay> DemoOverlay;  // marks the demos
  std::unique_ptr<Attract> Demos;
  std::vector<FrameRecord> Records = std::vector<FrameRecord>(kRecords);
  bool TickPending = false;
  bool Stopped = false;
  bool Paused = false;
  SoundSettings Sound;
  std::unique_ptr<WebSound> Speaker;
  double TimerDue = 0;         // when the pending timer should fire; 0 for a poll
  double TimerLateness = 0.5;  // how late timers have been firing lately, ms
};
Runner* runner = nullptr;

void Stop(const std::string& problem) {
  runner->Stopped = true;
  std::fprintf(stderr, "pomute: %s\n", problem.c_str());
  ShowProblemOnPage(problem.c_str());
}

void Tick(void*);

// Milliseconds until the frame limiter's clock reaches the time the next
// frame is due; 0 or less once it has.
double MsUntilDue() {
  const double now = emscripten_get_now();
  const double wholeMs = std::floor(now);
  const auto clock = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(wholeMs)));
  const FrameLimiterState& limiter = runner->Demos->Shown().State.FrameLimiter;
  return static_cast<double>(static_cast<int32_t>(static_cast<uint32_t>(limiter.NextDue) - static_cast<uint32_t>(clock))) -
         (now - wholeMs);
}

// Comes back when the next frame is due. The limiter's clock counts whole
// milliseconds, so a frame released anywhere within the millisecond it is
// due keeps the pace exactly. The page's timers take whole milliseconds
// and fire late, by a fraction of one on a quiet machine and by more on a
// busy one: the timer is set for the whole milliseconds that bring it into
// that millisecond after the lateness seen lately. One that still comes
// early polls the rest through the page's message queue, which has no
// timer's delay; one that comes too late costs the frame a millisecond.
void ScheduleTick() {
  if (runner->TickPending || runner->Stopped) return;
  EmscriptenVisibilityChangeEvent visibility;
  if (emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS && visibility.hidden) {
    return;  // a hidden page stands still; it goes on when shown again
  }
  runner->TickPending = true;
  if (runner->Paused) {
    // Nothing to be on time for: a look now and then for the key that resumes.
    runner->TimerDue = 0;
    emscripten_set_timeout(Tick, 50, nullptr);
    return;
  }
  const double left = MsUntilDue();
  if (left > 1.0) {
    const double delay = std::max(1.0, std::ceil(left - runner->TimerLateness));
    runner->TimerDue = emscripten_get_now() + delay;
    emscripten_set_timeout(Tick, delay, nullptr);
  } else {
    runner->TimerDue = 0;
    emscripten_set_immediate(Tick, nullptr);
  }
}

void Tick(void*) {
  runner->TickPending = false;
  if (runner->TimerDue > 0) {
    // The upper quartile of the timers' lateness, followed in small steps
    // (up three times the size of those down), so that one long delay on
    // a busy machine moves it little.
    const double late = emscripten_get_now() - runner->TimerDue;
    const double step = late > runner->TimerLateness ? 0.06 : -0.02;
    runner->TimerLateness = std::clamp(runner->TimerLateness + step, 0.0, 8.0);
  }
  // Early still: nothing else is done until the frame is due.
  if (!runner->Paused && MsUntilDue() > 0) {
    ScheduleTick();
    return;
  }
  Game& game = runner->Demos->Shown();
  // A pause sits between two frames and is no part of either; a demo
  // never pauses (any key ends it).
  const bool inGame = !runner->Demos->PlayingDemo() && game.State.GameMode != ModeTitle;
  const bool wasPaused = runner->Paused;
  runner->Paused = runner->Machine->Paused(game.Picture, inGame);
  if (runner->Paused != wasPaused) {
    if (runner->Paused) {
      runner->Speaker->Paused();
    } else {
      runner->Speaker->Resumed();
    }
  }
  if (runner->Paused) {
    ScheduleTick();
    return;
  }
  const double start = emscripten_get_now();
  const FrameTick result = runner->Demos->RunFrameIfDue();
  if (result == FrameTick::Closed) {
    Stop(game.FatalError.empty() ? "the game has ended" : game.FatalError);
    return;
  }
  if (result == FrameTick::Ran && &game == runner->TheGame.get()) {
    FrameRecord& r = runner->Records[static_cast<size_t>(game.FrameCount - 1) % kRecords];
    r.Tick = game.State.FrameLimiter.Now;
    r.Start = start;
    r.FrameMs = emscripten_get_now() - start;
    r.UploadMs = runner->Machine->LastUploadMs();
  }
  ScheduleTick();
}

EM_BOOL OnVisibilityChange(int, const EmscriptenVisibilityChangeEvent* event, void*) {
  // Back in view: the next frame runs at once and the pace counts on from
  // there; the frames of the time away are not made up.
  if (!event->hidden) ScheduleTick();
  return EM_FALSE;
}

}  // namespace

// What the page's tests read and do; built into the test page only.
#ifdef POMUTE_TEST_HOOKS
extern "C" {

// The whole game state as JSON, under the game's own names.
EMSCRIPTEN_KEEPALIVE const char* pomute_state_json() {
  static std::string text;
  text = runner != nullptr && runner->TheGame ? DumpState(*runner->TheGame).dump() : "null";
  return text.c_str();
}

// The number of the demo playing on the title (1 for the first), or 0.
EMSCRIPTEN_KEEPALIVE int pomute_demo_playing() {
  return runner != nullptr && runner->Demos ? runner->Demos->DemoNumber() : 0;
}

// The latest frames (at most `count`, oldest first) as JSON arrays of their
// limiter ticks, start times, costs and upload costs.
EMSCRIPTEN_KEEPALIVE const char* pomute_frames_json(int count) {
  static std::string text;
  if (runner == nullptr || !runner->TheGame) return "null";
  const int64_t frames = runner->TheGame->FrameCount;
  const int64_t n = std::min<int64_t>({count, frames, static_cast<int64_t>(kRecords)});
  std::string ticks, starts, costs, uploads;
  char number[32];
  for (int64_t f = frames - n; f < frames; ++f) {
    const FrameRecord& r = runner->Records[static_cast<size_t>(f) % kRecords];
    const char* comma = f + 1 < frames ? "," : "";
    std::snprintf(number, sizeof number, "%d%s", r.Tick, comma);
    ticks += number;
    std::snprintf(number, sizeof number, "%.3f%s", r.Start, comma);
    starts += number;
    std::snprintf(number, sizeof number, "%.3f%s", r.FrameMs, comma);
    costs += number;
    std::snprintf(number, sizeof number, "%.3f%s", r.UploadMs, comma);
    uploads += number;
  }
  text = "{\"FrameCount\":" + std::to_string(frames) + ",\"Ticks\":[" + ticks + "],\"Starts\":[" +
         starts + "],\"FrameMs\":[" + costs + "],\"UploadMs\":[" + uploads + "]}";
  return text.c_str();
}

// Ends a game of `mode` with `score` as the game does, saving the score
// when it beats the best held (0 here): lets a test check that saves
// outlive a reload. Returns 1 when the save went through.
EMSCRIPTEN_KEEPALIVE int pomute_end_game_with_score(int mode, int score) {
  if (runner == nullptr || !runner->TheGame) return 0;
  GameState s;
  s.GameMode = static_cast<int16_t>(mode);
  s.Player.Score = score;
  return SaveBestScore(s, runner->TheGame->SaveDir) ? 1 : 0;
}

}  // extern "C"
#endif

int main(int argc, char** argv) {
  // Emscripten starts with a umask of 0777, which would leave every file
  // the game creates (the best scores) without read permission once it
  // comes back from the browser's storage; a process's usual one instead.
  ::umask(022);
  runner = new Runner;
  std::string error;
  // The page passes its query (?seed=N, ?data=DIR, ?lang=en) on as arguments.
  const auto cl = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!cl) {
    Stop(error);
    return 1;
  }
  runner->Settings = SettingsStore(
      kSettingsFile, [](const std::string& name) { return !BrowserKeyCode(name).empty(); }, error);
  if (runner->Settings.Broken()) std::fprintf(stderr, "pomute: %s; the default settings are used\n", error.c_str());
  error.clear();
  runner->Machine = CreateWebPlatform(runner->Settings.Stored().Keys);
  // The player's sound settings, the page's query winning (?mute=1, ?volume=N).
  runner->Sound = runner->Settings.Stored().Sound;
  runner->Sound.Muted = runner->Sound.Muted || cl->Mute;
  runner->Sound.Volume = cl->Volume.value_or(runner->Sound.Volume);
  runner->Sound.MusicVolume = cl->MusicVolume.value_or(runner->Sound.MusicVolume);
  // M writes the new state into the settings kept in the browser's storage.
  runner->Machine->ControlSound(&runner->Sound, [](bool muted) {
    runner->Settings.Change([muted](Settings& s) { s.Sound.Muted = muted; });
  });
  runner->Speaker = std::make_unique<WebSound>(runner->Sound);
  runner->Gate = std::make_unique<InputGate>(*runner->Machine);
  const std::string programDir = cl->DataDir.empty() ? std::string(kProgramDir) : cl->DataDir;
  runner->TheGame = std::make_unique<Game>(*runner->Gate, programDir);
  // The page's ?lang=, else the settings' language, else the browser's
  // (which the page's environment holds as LANG).
  std::optional<Language> language = ParseLanguage(cl->Language);
  if (!language) language = ParseLanguage(runner->Settings.Stored().Language);
  const Language chosen = PickLanguage(language, ProcessEnvironment());
  runner->TheGame->Words = chosen;
  if (!StartUp(*runner->TheGame, cl->Seed ? *cl->Seed : SeedFromTimeOfDay(), error)) {
    Stop(error);
    return 1;
  }
  BitmapFont font;
  if (!font.Load(runner->TheGame->ProgramDir / "データ" / "フォント.txt", error)) {
    Stop(error);
    return 1;
  }
  runner->TheOverlay = std::make_unique<Overlay>(chosen, std::move(font));
  ShowHelpInLanguage(chosen == Language::English ? "en" : "ja");
  runner->TheOverlay->WatchSound(&runner->Sound);
  runner->TheOverlay->TellSkippedSettings(runner->Settings.Skipped());
  runner->TheGame->Companion = runner->TheOverlay.get();
  std::string warning;
  runner->Speaker->Start(runner->TheGame->ProgramDir, warning);
  if (!warning.empty()) std::fprintf(stderr, "pomute: %s\n", warning.c_str());
  runner->TheGame->Reached = ReadStagesReached(runner->TheGame->SaveDir);
  runner->Demos = std::make_unique<Attract>(*runner->TheGame, *runner->Machine, *runner->Gate, ListDemos(programDir),
                                            static_cast<int64_t>(cl->DemoIdle) * 1000 / 17);
  // A demo is heard as the game it shows, and marked by an overlay of its own.
  runner->Demos->SetFrameListener([](const Game& played) { runner->Speaker->AfterFrame(played); });
  runner->DemoOverlay = std::make_unique<Overlay>(runner->TheOverlay->Speaks(), runner->TheOverlay->Font());
  runner->Demos->SetDemoCompanion(runner->DemoOverlay.get());
  emscripten_set_visibilitychange_callback(nullptr, false, OnVisibilityChange);
  ScheduleTick();
  // The page goes on running the frames after main returns.
  return 0;
}

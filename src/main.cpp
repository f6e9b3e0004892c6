// pomute: parses the command line, picks the window or the headless runner,
// starts the game and runs its frames.
#include <sys/resource.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "gfx/compose.h"
#include "overlay/overlay.h"
#include "demo/attract.h"
#include "demo/demo_file.h"
#include "demo/demo_replay.h"
#include "platform/command_line.h"
#include "platform/editor_window.h"
#include "platform/frame_sound.h"
#include "platform/headless_platform.h"
#include "platform/input_recorder.h"
#include "platform/png_writer.h"
#include "platform/scripted_input.h"
#include "platform/sdl_platform.h"
#include "platform/stop_signals.h"
#include "settings/settings_store.h"
#include "shell/atomic_file.h"
#include "shell/folders.h"
#include "shell/frame_loop.h"
#include "shell/stages_reached.h"
#include "shell/state_dump.h"

using namespace pomute;

namespace {

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Where the player's settings are kept.
std::filesystem::path SettingsFileOfProcess() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  return SettingsFilePath(xdg != nullptr ? xdg : "", FolderEnvironmentOfProcess().Home);
}

// The player's settings file, read; a broken one is named on stderr.
SettingsStore ReadSettings() {
  std::string error;
  SettingsStore settings(SettingsFileOfProcess(), SdlKnowsKeyName, error);
  if (settings.Broken()) std::fprintf(stderr, "pomute: %s; the default settings are used\n", error.c_str());
  return settings;
}

// The window as the settings have it, the command line winning.
WindowOptions WindowFromSettings(const CommandLine& cl, const Settings& stored, const GameFolders& folders) {
  WindowOptions window;
  window.Scale = cl.ScaleGiven ? cl.Scale : stored.Scale;
  window.Fullscreen = cl.Fullscreen || (stored.Fullscreen && !cl.Windowed);
  window.Fit = cl.Fit || stored.Fit;
  window.Keys = stored.Keys;
  window.MappingFiles = {folders.Program / "gamecontrollerdb.txt", folders.Save / "user_data" / "gamecontrollerdb.txt"};
  return window;
}

// The game's language: --lang, else the settings file's, else the locale's.
// A headless run depends on its command line alone: Japanese unless --lang.
Language GameLanguage(const CommandLine& cl, const Settings& stored) {
  std::optional<Language> language = ParseLanguage(cl.Language);
  if (cl.Headless) return language.value_or(Language::Japanese);
  if (!language) language = ParseLanguage(stored.Language);
  return PickLanguage(language, ProcessEnvironment());
}

void PrintHelp(const GameFolders& folders) {
  std::printf("pomute %s: the batter's block-breaking game\n%s", POMUTE_VERSION, UsageText().c_str());
  std::printf("\nKeys: arrows move, Z bunts and chooses, X swings, P pauses, M mutes, Esc opens the\n"
              "menu, F1 the help, F11 fullscreen.\n");
  std::printf("Best scores are kept in %s\n", (folders.Save / "user_data").c_str());
  std::printf("Settings and key bindings are read from %s\n", SettingsFileOfProcess().c_str());
}

}  // namespace

int main(int argc, char** argv) {
  // Past a file-size limit a write then fails with an error the game
  // reports, instead of the signal ending the game mid-save.
  std::signal(SIGXFSZ, SIG_IGN);
  std::string error;
  const auto cl = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!cl) {
    std::fprintf(stderr, "pomute: %s\n%s", error.c_str(), UsageText().c_str());
    return 2;
  }
  const GameFolders folders =
      FindGameFolders(ExecutableFolder(argv[0]), cl->DataDir, FolderEnvironmentOfProcess());
  if (cl->Help) {
    PrintHelp(folders);
    return 0;
  }
  if (cl->Version) {
    std::printf("pomute %s\n", POMUTE_VERSION);
    return 0;
  }

  if (cl->Edit) {
    // The editor keeps SDL's own handling of the stop signals: they ask
    // to close the window, as its close button does.
    const SettingsStore settings = ReadSettings();
    WindowOptions window = WindowFromSettings(*cl, settings.Stored(), folders);
    // Test play sounds as the game does.
    SoundSettings soundSettings = settings.Stored().Sound;
    soundSettings.Muted = soundSettings.Muted || cl->Mute;
    soundSettings.Volume = cl->Volume.value_or(soundSettings.Volume);
    soundSettings.MusicVolume = cl->MusicVolume.value_or(soundSettings.MusicVolume);
    FrameSound sound(soundSettings);
    std::string warning;
    sound.Load(folders.Program, warning);
    if (!warning.empty()) std::fprintf(stderr, "pomute: %s\n", warning.c_str());
    window.Sound = &soundSettings;
    window.Pauses = &sound;
    // The kinds are described in the overlay's language.
    const bool japanese = GameLanguage(*cl, settings.Stored()) == Language::Japanese;
    const int status = RunEditorWindow(window, folders, japanese, sound, error);
    if (status != 0 && !error.empty()) std::fprintf(stderr, "pomute: %s\n", error.c_str());
    return status;
  }

  // Before the window starts: SDL then leaves these signals to the game.
  CatchStopSignals();

  InputScript script;
  bool scripted = !cl->InputFile.empty();
  if (scripted && !script.Load(cl->InputFile, error, [] { return StopSignal() != 0; })) {
    // Stopped while a pipe kept the script coming: ended as the signal ends it.
    if (const int signal = StopSignal(); signal != 0) EndBySignal(signal);
    std::fprintf(stderr, "pomute: --input %s\n%s", error.c_str(), UsageText().c_str());
    return 2;
  }
  // A shipped demo plays as its recording with its seed would, keeping no
  // records.
  const std::vector<std::filesystem::path> demos = ListDemos(folders.Program);
  Demo demoFile;
  if (cl->Demo) {
    if (static_cast<size_t>(*cl->Demo) > demos.size()) {
      std::fprintf(stderr, "pomute: --demo %d: there are %zu demos in %s\n", *cl->Demo, demos.size(),
                   (folders.Program / "デモ").c_str());
      return 2;
    }
    if (!LoadDemo(demos[static_cast<size_t>(*cl->Demo - 1)], demoFile, error)) {
      std::fprintf(stderr, "pomute: %s\n", error.c_str());
      return 1;
    }
    script = demoFile.Script;
    scripted = true;
  }
  // A recording replayed continues from where its own game could.
  const std::optional<StagesReached> reachedInScript = StagesReachedInHead(script.LeadingComments());
  // A script, headless or played in the window, ends the run when it ends.
  const int64_t frameLimit = cl->Frames ? *cl->Frames : (scripted ? script.TotalFrames() : -1);

  // A recording that cannot be made is said before the window opens (the
  // file is made again, for good, once the game's input is there to record).
  if (!cl->RecordFile.empty()) {
    if (!InputRecorder::CanRecordTo(cl->RecordFile, error)) {
      std::fprintf(stderr, "pomute: --record: %s\n", error.c_str());
      return 2;
    }
  }

  // The sound: heard in the window, written to a file by a headless run
  // that asks for one, not made at all otherwise.
  SoundSettings soundSettings;
  FrameSound sound(soundSettings);
  const bool audible = !cl->Headless || !cl->AudioOutFile.empty();
  if (audible) {
    std::string warning;
    sound.Load(folders.Program, warning);
    if (!warning.empty()) std::fprintf(stderr, "pomute: %s\n", warning.c_str());
  }
  if (!cl->AudioOutFile.empty() && !sound.WriteTo(cl->AudioOutFile, error)) {
    // Stopped while a named pipe waited for its reader.
    if (const int signal = StopSignal(); signal != 0) EndBySignal(signal);
    std::fprintf(stderr, "pomute: cannot write the sound: %s\n", error.c_str());
    return 1;
  }

  std::unique_ptr<Platform> machine;
  std::unique_ptr<Platform> playback;
  // The player's settings, for the window only: a headless run is the same
  // on every machine. The command line wins over them for this run.
  SettingsStore settings;
  if (cl->Headless) {
    machine = std::make_unique<HeadlessPlatform>(std::move(script), cl->ClockStart.value_or(0));
  } else {
    settings = ReadSettings();
    soundSettings = settings.Stored().Sound;
    WindowOptions window = WindowFromSettings(*cl, settings.Stored(), folders);
    window.FullscreenChanged = [&settings](bool on) { settings.Change([on](Settings& s) { s.Fullscreen = on; }); };
    window.MuteChanged = [&settings](bool on) { settings.Change([on](Settings& s) { s.Sound.Muted = on; }); };
    window.PauseOnFocusLoss = !scripted;
    window.Sound = &soundSettings;
    window.Pauses = &sound;
    machine = CreateSdlPlatform(window, error);
    if (!machine) {
      std::fprintf(stderr, "pomute: cannot open the window: %s\n", error.c_str());
      return 1;
    }
    sound.OpenDevice();
    if (scripted) playback = std::make_unique<ScriptedInput>(*machine, std::move(script));
  }
  soundSettings.Muted = soundSettings.Muted || cl->Mute;
  soundSettings.Volume = cl->Volume.value_or(soundSettings.Volume);
  soundSettings.MusicVolume = cl->MusicVolume.value_or(soundSettings.MusicVolume);
  Platform* input = playback ? playback.get() : machine.get();
  // The player's own game in the window plays the demos on the title.
  std::unique_ptr<InputGate> gate;
  if (!cl->Headless && !scripted && cl->DemoIdle > 0 && !demos.empty()) {
    gate = std::make_unique<InputGate>(*input);
    input = gate.get();
  }
  const uint32_t seed = cl->Demo ? demoFile.Seed : (cl->Seed ? *cl->Seed : SeedFromTimeOfDay());
  // Where the stage games last ended: a replayed recording's own, else the
  // player's (a demo starts with none).
  StagesReached reached;
  if (!cl->Demo) reached = reachedInScript ? *reachedInScript : ReadStagesReached(folders.Save);
  std::unique_ptr<InputRecorder> recorder;
  if (!cl->RecordFile.empty()) {
    recorder = std::make_unique<InputRecorder>(*input);
    if (!recorder->Open(cl->RecordFile, seed, error, {StagesReachedHeadLine(reached)})) {
      std::fprintf(stderr, "pomute: --record: %s\n", error.c_str());
      return 2;
    }
    input = recorder.get();
  }

  auto game = std::make_unique<Game>(*input, folders.Program);
  game->SaveDir = folders.Save;
  game->WritesRecords = WritesRecords(*cl);
  game->WritesStagesReached = !scripted;  // a replay keeps the player's continue points
  // The command line's language, else the settings file's, else the locale's.
  const Language language = GameLanguage(*cl, settings.Stored());
  game->Words = language;
  if (cl->Demo) {
    if (!StartDemoGame(*game, demoFile, error)) {
      std::fprintf(stderr, "pomute: %s\n", error.c_str());
      return 1;
    }
  } else if (!StartUp(*game, seed, error)) {
    std::fprintf(stderr, "pomute: %s\n", error.c_str());
    return 1;
  }
  BitmapFont font;
  if (!font.Load(folders.Program / "データ" / "フォント.txt", error)) {
    std::fprintf(stderr, "pomute: %s\n", error.c_str());
    return 1;
  }
  Overlay overlay(language, std::move(font));
  overlay.WatchSound(&soundSettings);
  overlay.TellSkippedSettings(settings.Skipped());
  game->Companion = &overlay;
  game->Reached = reached;
  Overlay demoOverlay(overlay.Speaks(), overlay.Font());
  std::unique_ptr<Attract> attract;
  if (gate) {
    attract = std::make_unique<Attract>(*game, *machine, *gate, demos,
                                        static_cast<int64_t>(cl->DemoIdle) * 1000 / 17);
    // A demo is heard as the game it shows, and marked by an overlay of its own.
    attract->SetFrameListener([&sound](const Game& played) { sound.AfterFrame(played); });
    attract->SetDemoCompanion(&demoOverlay);
  }

  FrameTimes times;
  const auto wallStart = std::chrono::steady_clock::now();
  const double cpuStart = CpuSeconds();
  bool closed = false;
  while (!closed && (frameLimit < 0 || game->FrameCount < frameLimit)) {
    if (StopSignal() != 0) break;
    // A pause sits between two frames and is no part of either.
    // A demo never pauses: any key ends it.
    Game& shown = attract ? attract->Shown() : *game;
    const bool inGame = &shown == game.get() && shown.State.GameMode != ModeTitle;
    FrameTimes* stats = cl->Stats ? &times : nullptr;
    closed = !input->HoldWhilePaused(shown.Picture, inGame) ||
             !(attract ? attract->RunFrame(stats) : RunFrame(*game, stats));
    if (!closed && !attract) sound.AfterFrame(*game);
  }
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  const double cpu = CpuSeconds() - cpuStart;

  int status = 0;
  if (recorder && !recorder->Finish(error)) {
    std::fprintf(stderr, "pomute: cannot write the recording: %s\n", error.c_str());
    status = 1;
  }
  if (!sound.Finish(error)) {
    std::fprintf(stderr, "pomute: cannot write the sound: %s\n", error.c_str());
    status = 1;
  }
  // Stopped by a signal: with the recording and the sound in place, it ends as
  // the signal would have ended it, without the end-of-run files.
  if (const int signal = StopSignal(); signal != 0) EndBySignal(signal);
  if (!game->FatalError.empty()) {
    std::fprintf(stderr, "pomute: %s\n", game->FatalError.c_str());
    return 1;
  }
  if (closed) return status;  // the player closed the window
  if (!cl->ScreenshotFile.empty()) {
    Surface picture;
    game->Picture.Compose(picture);
    if (!WritePng(cl->ScreenshotFile, picture, error)) {
      std::fprintf(stderr, "pomute: cannot write the screenshot: %s\n", error.c_str());
      status = 1;
    }
  }
  if (!cl->ScreenshotOverlayFile.empty()) {
    Surface picture;
    ComposeShown(game->Picture, picture);
    if (!WritePng(cl->ScreenshotOverlayFile, picture, error)) {
      std::fprintf(stderr, "pomute: cannot write the screenshot: %s\n", error.c_str());
      status = 1;
    }
  }
  if (!cl->DumpStateFile.empty() && !WriteStateDump(*game, cl->DumpStateFile, error)) {
    std::fprintf(stderr, "pomute: cannot write the state dump: %s\n", error.c_str());
    status = 1;
  }
  if (cl->Stats) std::printf("%s\n", DescribeFrameTimes(times, game->FrameCount, wall, cpu).c_str());
  return status;
}

// pomute: parses the command line, picks the window or the headless runner,
// starts the game and runs its frames.
#include <sys/resource.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>

#include "boardsets/board_set.h"
#include "editor/set_import.h"
#include "demo/demo_file.h"
#include "platform/command_line.h"
#include "platform/editor_window.h"
#include "platform/frame_sound.h"
#include "platform/headless_platform.h"
#include "platform/sdl_platform.h"
#include "platform/stop_signals.h"
#include "run/end_files.h"
#include "run/recorded_start.h"
#include "run/run.h"
#include "run/run_options.h"
#include "settings/settings_store.h"
#include "shell/folders.h"
#include "shell/game_speed.h"
#include "shell/quoted.h"
#include "shell/stages_reached.h"
#include "shell/title.h"
#ifdef POMUTE_ONLINE
#include "online/board_reads.h"
#include "online/daily_seed.h"
#include "online/online_client.h"
#include "online/online_offer.h"
#endif
#include "tables/entry_replay.h"
#include "tables/name_entry.h"
#include "tables/score_bundle.h"
#include "tables/scores_command.h"
#include "tables/table_files.h"
#include "tables/table_keeper.h"
#include "tables/tables_screen.h"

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
  window.WholeMultiples = !window.Fit && stored.WholeMultiples;
  window.Keys = stored.Keys;
  window.Pad = stored.Pad;
  window.MappingFiles = {folders.Program / "gamecontrollerdb.txt", folders.Save / "user_data" / "gamecontrollerdb.txt"};
  return window;
}

// The board editor in the window. It keeps SDL's own handling of the stop
// signals: they ask to close the window, as its close button does.
int RunEditor(const CommandLine& cl, const GameFolders& folders) {
  const SettingsStore settings = ReadSettings();
  WindowOptions window = WindowFromSettings(cl, settings.Stored(), folders);
  // Test play sounds as the game does.
  SoundSettings soundSettings = SoundOfRun(settings.Stored().Sound, cl);
  FrameSound sound(soundSettings);
  std::string warning;
  sound.Load(folders.Program, warning);
  if (!warning.empty()) std::fprintf(stderr, "pomute: %s\n", warning.c_str());
  // The kinds are described in the overlay's language.
  const bool japanese = LanguageOfRun(cl, settings.Stored()) == Language::Japanese;
  std::string error;
  const int status = RunEditorWindow(window, folders, cl.BoardSet, japanese, sound, soundSettings, error);
  if (status != 0 && !error.empty()) std::fprintf(stderr, "pomute: %s\n", error.c_str());
  return status;
}

// The keys a run plays in place of the player's: --input's script, or
// --demo's shipped demo, which plays as its recording with its seed would,
// keeping no records.
struct PlayedInput {
  InputScript Script;
  bool Scripted = false;
  std::optional<Demo> ShippedDemo;
};

// 0, or the exit status once the reason is said on stderr.
int ReadPlayedInput(const CommandLine& cl, const std::vector<std::filesystem::path>& demos,
                    const GameFolders& folders, PlayedInput& played) {
  std::string error;
  played.Scripted = !cl.InputFile.empty();
  if (played.Scripted && !played.Script.Load(cl.InputFile, error, [] { return StopSignal() != 0; })) {
    // Stopped while a pipe kept the script coming: ended as the signal ends it.
    if (const int signal = StopSignal(); signal != 0) EndBySignal(signal);
    std::fprintf(stderr, "pomute: --input %s\n%s", error.c_str(), UsageText().c_str());
    return 2;
  }
  if (!cl.Demo) return 0;
  if (static_cast<size_t>(*cl.Demo) > demos.size()) {
    std::fprintf(stderr, "pomute: --demo %d: there are %zu demos in %s\n", *cl.Demo, demos.size(),
                 (folders.Program / "デモ").c_str());
    return 2;
  }
  Demo demo;
  if (!LoadDemo(demos[static_cast<size_t>(*cl.Demo - 1)], demo, error)) {
    std::fprintf(stderr, "pomute: %s\n", error.c_str());
    return 1;
  }
  played.Script = demo.Script;
  played.Scripted = true;
  played.ShippedDemo = std::move(demo);
  return 0;
}

// After the last frame: the recording and the sound put in place, then,
// unless a signal, a fatal error or the player's closing the window ended
// the run, the files it was asked for. Returns the exit status.
int EndRun(Run& run, const CommandLine& cl, const std::string& stats) {
  int status = 0;
  std::string error;
  if (!run.FinishRecording(error)) {
    std::fprintf(stderr, "pomute: %s\n", error.c_str());
    status = 1;
  }
  if (!run.FinishSound(error)) {
    std::fprintf(stderr, "pomute: %s\n", error.c_str());
    status = 1;
  }
  // Stopped by a signal: with the recording and the sound in place, it ends as
  // the signal would have ended it, without the end-of-run files.
  if (const int signal = StopSignal(); signal != 0) EndBySignal(signal);
  const Game& game = run.Player();
  if (!game.FatalError.empty()) {
    std::fprintf(stderr, "pomute: %s\n", game.FatalError.c_str());
    return 1;
  }
  // The player closed the window, or quit from the title's menu there (a
  // headless run that quits ends as when its frames run out).
  if (run.Ended() && !(cl.Headless && run.QuitChosen())) return status;
  std::vector<std::string> errors;
  if (!WriteEndFiles(game, {cl.ScreenshotFile, cl.ScreenshotOverlayFile, cl.DumpStateFile}, errors)) {
    for (const std::string& line : errors) std::fprintf(stderr, "pomute: %s\n", line.c_str());
    status = 1;
  }
  if (cl.Stats) std::printf("%s\n", stats.c_str());
  return status;
}

// --replay-entry: the entry's recording played as --input with its seed,
// once it is found to replay to its game. 0, or the exit status once the
// reason is said.
int ChooseEntryToReplay(CommandLine& cl, const GameFolders& folders, const std::filesystem::path& tables,
                        const std::vector<PlayedSet>& own) {
  std::string error;
  const auto found = FindEntry(tables, cl.ReplayEntryMode, cl.ReplayEntry, error);
  if (!found) {
    std::fprintf(stderr, "pomute: --replay-entry: %s\n", error.c_str());
    return 2;
  }
  const TableEntry& e = found->Entry;
  std::string why;
  const auto recording = ReadRecording(tables, e, why);
  const Reproduces check = CheckEntry(folders.Program, tables, found->Mode, e, recording, why, own);
  if (check != Reproduces::Yes) {
    std::fprintf(stderr, "pomute: --replay-entry %s %d: %s: %s\n", cl.ReplayEntryMode.c_str(), cl.ReplayEntry,
                 check == Reproduces::Missing ? "the game's recording is missing" : "the game's recording does not replay to it",
                 why.c_str());
    return 1;
  }
  std::printf("%s's game, %s, %s\n", e.Name.c_str(), ScoreWords(found->Mode, e).c_str(), LocalTimeText(e.When).c_str());
  cl.InputFile = found->Recording.string();
  cl.Seed = e.Seed;
  // The recording chooses its own sets, as it did when it was played.
  cl.BoardSet.clear();
  return 0;
}

// The folder holding the score tables the tables' commands work on: the
// shipped set's, or with --set those of the player's set of that name.
// 0, or the exit status once the reason is said.
int TablesOfCommand(const CommandLine& cl, const GameFolders& folders, const std::vector<BoardSet>& sets,
                    std::filesystem::path& tables) {
  tables = folders.Save;
  if (cl.BoardSet.empty()) return 0;
  for (const BoardSet& set : sets) {
    if (set.Name == cl.BoardSet) {
      tables = SaveFolderForSet(folders.Save, folders.Boards, set.Name);
      return 0;
    }
  }
  std::fprintf(stderr, "pomute: --set: there is no board set %s in %s (pomute --list-sets lists them)\n",
               Quoted(cl.BoardSet).c_str(), folders.Boards.c_str());
  return 2;
}

// --export-set and --import-set: one of the player's board sets written
// as one file, or such a file taken in as a new set. The exit status.
int ShareBoardSet(const CommandLine& cl, const GameFolders& folders) {
  std::string error;
  if (folders.Boards.empty()) {
    std::fprintf(stderr, "pomute: no home folder (HOME, XDG_DATA_HOME): the board sets have nowhere to live\n");
    return 1;
  }
  if (!cl.ExportSetName.empty()) {
    if (!ExportBoardSet(folders.Boards, cl.ExportSetName, cl.ExportSetFile, error)) {
      std::fprintf(stderr, "pomute: --export-set: %s\n", error.c_str());
      return 1;
    }
    std::printf("pomute: the board set %s is written to %s\n", Quoted(cl.ExportSetName).c_str(),
                cl.ExportSetFile.c_str());
    return 0;
  }
  std::string made;
  if (!ImportBoardSet(cl.ImportSetFile, folders.Boards, made, error)) {
    std::fprintf(stderr, "pomute: --import-set: %s\n", error.c_str());
    return 1;
  }
  std::printf("pomute: the board set %s is added, in %s\n", Quoted(made).c_str(), (folders.Boards / made).c_str());
  return 0;
}

// --list-sets: each of the player's board sets, playable or not.
int ListSets(const GameFolders& folders) {
  if (folders.Boards.empty()) {
    std::fprintf(stderr, "pomute: no home folder (HOME, XDG_DATA_HOME): the board sets have nowhere to live\n");
    return 1;
  }
  const std::vector<BoardSet> sets = ListBoardSets(folders.Boards);
  std::printf("Board sets in %s:\n", folders.Boards.c_str());
  if (sets.empty()) std::printf("  none yet (pomute --edit makes one)\n");
  for (const BoardSet& set : sets) {
    if (set.Playable()) {
      std::printf("  %s  %s%s%s\n", set.Digest.c_str(), set.Name.c_str(), set.Author.empty() ? "" : ", by ",
                  set.Author.c_str());
    } else {
      std::printf("  cannot be played: %s\n", set.Error.c_str());
    }
  }
  return 0;
}

// The player's own board sets that can be played, as a run plays them; a
// damaged one is named on stderr when `say`.
std::vector<PlayedSet> PlayableSets(const std::vector<BoardSet>& sets, const GameFolders& folders, bool say) {
  std::vector<PlayedSet> playable;
  for (const BoardSet& set : sets) {
    if (!set.Playable()) {
      if (say) std::fprintf(stderr, "pomute: the board set %s cannot be played: %s\n", Quoted(set.Name).c_str(),
                            set.Error.c_str());
      continue;
    }
    playable.push_back(PlayedSet{set.Name, set.Digest, set.Boards, SaveFolderForSet({}, folders.Boards, set.Name)});
  }
  return playable;
}

// The board sets a run may play (the shipped one first, then each of the
// player's that can be played; a damaged one is named on stderr) and the
// one it starts with: a replayed recording's own, else --set's, else the
// shipped one. 0, or the exit status once the reason is said.
int ChooseBoardSets(const CommandLine& cl, const GameFolders& folders, const InputScript& script, bool scripted,
                    RunSetup& setup) {
  setup.Sets.assign(1, PlayedSet{});
  setup.SetInPlay = 0;
  if (folders.Boards.empty() || cl.Demo) return 0;
  const std::vector<BoardSet> sets = ListBoardSets(folders.Boards);
  for (PlayedSet& set : PlayableSets(sets, folders, !scripted)) setup.Sets.push_back(std::move(set));
  auto indexOf = [&](const std::string& name) {
    for (size_t i = 1; i < setup.Sets.size(); ++i) {
      if (setup.Sets[i].Name == name) return i;
    }
    return size_t{0};
  };
  // A recording that names its set plays with it; a script that names
  // none (the shipped set's recordings, a script of one's own) plays with
  // --set's, if given.
  const auto recorded = scripted ? BoardSetInHead(script.LeadingComments()) : std::nullopt;
  if (recorded && !recorded->Name.empty()) {
    if (!cl.BoardSet.empty() && cl.BoardSet != recorded->Name) {
      std::fprintf(stderr, "pomute: --set %s: the recording was played with the board set %s\n",
                   Quoted(cl.BoardSet).c_str(), Quoted(recorded->Name).c_str());
      return 2;
    }
    std::string error;
    const BoardSet* found = FindRecordedSet(sets, *recorded, folders.Boards, error);
    if (found == nullptr) {
      std::fprintf(stderr, "pomute: --input %s: %s\n", cl.InputFile.c_str(), error.c_str());
      return 1;
    }
    setup.SetInPlay = indexOf(found->Name);
    return 0;
  }
  if (cl.BoardSet.empty()) return 0;
  setup.SetInPlay = indexOf(cl.BoardSet);
  if (setup.SetInPlay != 0) return 0;
  for (const BoardSet& set : sets) {
    if (set.Name == cl.BoardSet) {
      std::fprintf(stderr, "pomute: --set: the board set %s cannot be played: %s\n", Quoted(set.Name).c_str(),
                   set.Error.c_str());
      return 1;
    }
  }
  std::fprintf(stderr, "pomute: --set: there is no board set %s in %s (pomute --list-sets lists them)\n",
               Quoted(cl.BoardSet).c_str(), folders.Boards.c_str());
  return 2;
}

// An interlude made the first time it is needed: until then it stands
// nowhere and costs nothing at start-up (each keeps a whole picture of
// its own).
template <typename T>
class MadeWhenNeeded final : public Interlude {
 public:
  explicit MadeWhenNeeded(std::function<std::unique_ptr<T>()> make) : make_(std::move(make)) {}
  T& operator*() {
    if (made_ == nullptr) {
      made_ = make_();
      made_->NameKeys(labels_);
    }
    return *made_;
  }
  T* operator->() { return &**this; }
  bool Made() const { return made_ != nullptr; }

  bool Standing() const override { return made_ != nullptr && made_->Standing(); }
  bool Busy() const override { return made_ != nullptr && made_->Busy(); }
  void NameKeys(const KeyLabels& labels) override {
    labels_ = labels;
    if (made_ != nullptr) made_->NameKeys(labels);
  }
  const Screen& Step(const HostEvents& events, RunHost& host, const Screen& last, bool& fresh) override {
    return (**this).Step(events, host, last, fresh);
  }

 private:
  std::function<std::unique_ptr<T>()> make_;
  std::unique_ptr<T> made_;
  KeyLabels labels_;  // the keys its texts name, for it once made
};

void PrintHelp(const GameFolders& folders) {
  std::printf("pomute %s: the batter's block-breaking game\n%s", POMUTE_VERSION, UsageText().c_str());
  std::printf("\nKeys: arrows move, Z bunts and chooses, X swings, P pauses, M mutes, Esc opens the\n"
              "menu, F1 the help, F11 fullscreen. On the title: T the top ten, G the daily game,\n"
              "Tab the board set, E the board editor (the settings file may bind others).\n");
  std::printf("Best scores are kept in %s\n", (folders.Save / "user_data").c_str());
  std::printf("Score tables and their recordings are kept in %s\n", TablesFolder(folders.Save).c_str());
  std::printf("Settings and key bindings are read from %s\n", SettingsFileOfProcess().c_str());
  if (!folders.Boards.empty()) std::printf("Your own board sets are kept in %s\n", folders.Boards.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  // Past a file-size limit a write then fails with an error the game
  // reports, instead of the signal ending the game mid-save.
  std::signal(SIGXFSZ, SIG_IGN);
  // Likewise a write to a pipe whose reader has gone (--audio-out into
  // a player's pipe): said in one line, the run ending with its files kept.
  std::signal(SIGPIPE, SIG_IGN);
  std::string error;
  auto cl = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), error);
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
  if (!cl->ExportSetName.empty() || !cl->ImportSetFile.empty()) return ShareBoardSet(*cl, folders);
  if (cl->ListSets) return ListSets(folders);
  if (cl->Edit) return RunEditor(*cl, folders);
  if (cl->Scores || !cl->ExportScoresFile.empty() || !cl->ImportScoresFile.empty() || !cl->ReplayEntryMode.empty()) {
    // The tables of the shipped set, or of --set's; their recordings may
    // have chosen any of the player's sets on their titles.
    const std::vector<BoardSet> sets = folders.Boards.empty() ? std::vector<BoardSet>{} : ListBoardSets(folders.Boards);
    const std::vector<PlayedSet> own = PlayableSets(sets, folders, false);
    std::filesystem::path tables;
    if (const int status = TablesOfCommand(*cl, folders, sets, tables); status != 0) return status;
    if (cl->Scores) return PrintScores(folders.Program, tables, cl->ScoresMode, stdout, own);
    if (!cl->ExportScoresFile.empty()) return ExportScoresCommand(tables, cl->ExportScoresFile);
    if (!cl->ImportScoresFile.empty()) return ImportScoresCommand(folders.Program, tables, cl->ImportScoresFile, own);
    if (const int status = ChooseEntryToReplay(*cl, folders, tables, own); status != 0) return status;
  }

  // Before the window starts: SDL then leaves these signals to the game.
  CatchStopSignals();

  RunSetup setup;
  const std::vector<std::filesystem::path> demos = ListDemos(folders.Program);
  PlayedInput played;
  if (const int status = ReadPlayedInput(*cl, demos, folders, played); status != 0) return status;
  InputScript& script = played.Script;
  const bool scripted = played.Scripted;
  if (const int status = ChooseBoardSets(*cl, folders, script, scripted, setup); status != 0) return status;
  // A replay chooses the sets its recording noted, on the frames it noted them.
  setup.Replaying = scripted;
  setup.Notes = script.Notes();
  if (played.ShippedDemo) setup.PlayDemo = &*played.ShippedDemo;
  // A recording replayed continues from where its own game could, offers
  // the stages its title did, and is the game it was at the speed it was
  // played at, whatever the pace.
  const RecordedStart recordedStart = RecordedStartInHead(script.LeadingComments());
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
  if (!cl->Headless || !cl->AudioOutFile.empty()) {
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

  // The player's settings, for the window only: a headless run is the same
  // on every machine. The command line wins over them for this run.
  SettingsStore settings;
  std::unique_ptr<RunHost> host;
  bool fit = false;  // the window's, which the board editor shares
  if (cl->Headless) {
    host = std::make_unique<HeadlessPlatform>(std::move(script), cl->ClockStart.value_or(0));
  } else {
    settings = ReadSettings();
    soundSettings = settings.Stored().Sound;
    WindowOptions window = WindowFromSettings(*cl, settings.Stored(), folders);
    fit = window.Fit;
    window.FullscreenChanged = [&settings](bool on) { settings.Change([on](Settings& s) { s.Fullscreen = on; }); };
    host = CreateSdlPlatform(window, error);
    if (!host) {
      std::fprintf(stderr, "pomute: cannot open the window: %s\n", error.c_str());
      return 1;
    }
    // Opened once the first picture is on the screen (at once when the
    // sound also goes to a file).
    if (cl->AudioOutFile.empty()) {
      sound.OpenDeviceSoon();
    } else {
      sound.OpenDevice();
    }
    if (scripted) setup.Script = std::move(script);
    setup.MuteChanged = [&settings](bool on) { settings.Change([on](Settings& s) { s.Sound.Muted = on; }); };
    // The options screen changes them in place, each change written at once.
    setup.PlayerSettings = [&settings] { return settings.Stored(); };
    setup.SettingsChanged = [&settings](const Settings& now) { settings.Change([&now](Settings& s) { s = now; }); };
    setup.LanguageOf = [](const std::string& setting) {
      return PickLanguage(ParseLanguage(setting), ProcessEnvironment());
    };
    // The player's own game in the window plays the demos on the title;
    // a script playing there is nobody's, and no lost focus pauses it.
    if (!scripted) {
      setup.Demos = demos;
      // As many seconds at the game speed's pace.
      setup.DemoIdleFrames =
          DemoIdleFrames(cl->DemoIdleGiven ? cl->DemoIdle : settings.Stored().DemoIdle,
                         FramePeriodOfSpeed(static_cast<int16_t>(cl->Speed.value_or(settings.Stored().Speed))));
    }
    setup.PauseOnFocusLoss = !scripted;
    // The mouse steers only when the player asks for it.
    setup.Pointer = !scripted && settings.Stored().Pointer.value_or(false);
  }
  soundSettings = SoundOfRun(soundSettings, *cl);
  setup.Sound = &soundSettings;
  setup.ProgramDir = folders.Program;
  setup.SaveDir = folders.Save;
  setup.Seed = played.ShippedDemo ? played.ShippedDemo->Seed : (cl->Seed ? *cl->Seed : SeedFromTimeOfDay());
  // Where the stage games last ended: a replayed recording's own, else the
  // player's (a demo starts with none).
  // Each board set keeps its own, in its own folder.
  const std::filesystem::path saveDir = setup.SetInPlay == 0 ? folders.Save : setup.Sets[setup.SetInPlay].SaveDir;
  if (!cl->Demo) setup.Reached = recordedStart.Reached ? *recordedStart.Reached : ReadStagesReached(saveDir);
  // The stages the title offers to start from: a recording's own (one
  // without any offers stage 1 only), else the player's.
  if (!cl->Demo) {
    setup.Highest = scripted ? recordedStart.Highest.value_or(StagesReached{}) : ReadHighestStages(saveDir);
  }
  setup.RecordFile = cl->RecordFile;
  setup.WritesRecords = WritesRecords(*cl);
  setup.WritesStagesReached = !scripted;  // a replay keeps the player's continue points
  // The command line's language, else the settings file's, else the locale's.
  setup.Speaks = LanguageOfRun(*cl, settings.Stored());
  setup.SkippedSettings = settings.Skipped();
  // The game speed: --speed, else the settings' (the window's). A headless
  // run's simulated clock keeps the rules' pace at any speed.
  const auto runSpeed = static_cast<int16_t>(cl->Speed.value_or(settings.Stored().Speed));
  setup.Speed = recordedStart.Speed.value_or(runSpeed);
  setup.PaceSpeed = cl->Headless ? RulesSpeed : runSpeed;

  Run run(*host);
  if (const int status = run.Start(std::move(setup), error); status != 0) {
    std::fprintf(stderr, "pomute: %s\n", error.c_str());
    return status;
  }
  RunSoundOf<FrameSound> heard(sound);
  run.HearThrough(&heard);
  // The player's games enter the score tables as they end: in the window
  // under the name the player gives between two frames (remembered as the
  // next one offered), headless under the default name.
  TableKeeper tables(run.Player(), folders.Save, run.Tape(),
                     cl->Headless ? std::string(DefaultPlayerName) : settings.Stored().TableName);
  run.Follow(&tables);
  MadeWhenNeeded<NameEntry> names([&] {
    auto made = std::make_unique<NameEntry>(tables, run.TheOverlay().Speaks(), run.TheOverlay().Font());
    made->TellNamesTo([&settings](const std::string& name) {
      settings.Change([&name](Settings& s) { s.TableName = name; });
    });
    return made;
  });
  if (!cl->Headless) {
    tables.AskNamesThrough([&names](PendingEntry pending) { names->Ask(std::move(pending)); });
    run.StandBetweenFrames(&names);
  }
#ifdef POMUTE_ONLINE
  // The online score board, when the settings name one: the run's first
  // game is offered on its result, and what waits in the queue is sent.
  std::unique_ptr<OnlineClient> online;
  std::unique_ptr<OnlineOffer> offer;
  const Settings& stored = settings.Stored();
  if (!cl->Headless && !scripted && !stored.Server.empty() && stored.Submit) {
    if (stored.Secret.empty()) {
      const std::string secret = NewSecret();
      settings.Change([&secret](Settings& s) { s.Secret = secret; });
    }
    online = std::make_unique<OnlineClient>(stored.Server, settings.Stored().Secret, folders.Save / "user_data" / "online_queue");
    offer = std::make_unique<OnlineOffer>(run.Player(), run.Tape(), *online,
                                          [&tables] { return tables.DefaultName(); }, run.TheOverlay().Speaks(),
                                          run.TheOverlay().Font());
    offer->DailyDateBy([&run] { return run.DailyDate(); });
    run.Follow(offer.get());
    run.StandBetweenFrames(offer.get());
  }
  // The title's daily key plays the day's game of the board, on the seed
  // fetched now in the background.
  std::unique_ptr<DailySeedFetch> dailySeed;
  std::unique_ptr<DailyKey> dailyKey;
  if (!cl->Headless && !scripted && !stored.Server.empty()) {
    dailySeed = std::make_unique<DailySeedFetch>([server = stored.Server] { return FetchDailySeed(server); });
    dailyKey = std::make_unique<DailyKey>(run, *dailySeed, [] { return UtcDate(std::time(nullptr)); });
  }
#endif
#ifdef POMUTE_ONLINE
  std::unique_ptr<BoardReads> boardReads;
#endif
  MadeWhenNeeded<TablesScreen> tablesScreen([&] {
    auto made = std::make_unique<TablesScreen>(folders.Program, folders.Save, run.TheOverlay().Speaks(),
                                               run.TheOverlay().Font());
#ifdef POMUTE_ONLINE
    // The online boards beside the tables, read from the server the settings name.
    if (!stored.Server.empty()) {
      boardReads = std::make_unique<BoardReads>(stored.Server);
      made->UseBoards(boardReads.get());
    }
#endif
    return made;
  });
  if (!cl->Headless && !scripted) run.StandBetweenFrames(&tablesScreen);

  FrameTimes times;
  const auto wallStart = std::chrono::steady_clock::now();
  const double cpuStart = CpuSeconds();
  Game& game = run.Player();
  bool deviceToOpen = !cl->Headless && cl->AudioOutFile.empty();
  while (!run.Ended() && (frameLimit < 0 || game.FrameCount < frameLimit)) {
    if (StopSignal() != 0) break;
    // The first frame is on the screen: the sound device now, the first
    // frame's sound played first.
    if (deviceToOpen && game.FrameCount > 0) {
      sound.OpenDevice();
      deviceToOpen = false;
    }
    if (run.Step(cl->Stats ? &times : nullptr) == RunStep::Paused) host->WaitForInput(100);
#ifdef POMUTE_ONLINE
    if (dailyKey) dailyKey->AfterStep();
#endif
    // The title's menu opens the score tables over the title.
    if (run.TakeTablesAsked() && !cl->Headless && !scripted) {
      // Those of the board set in play.
      tablesScreen->ShowSet(run.SetName(), run.Player().SaveDir,
                            folders.Boards.empty() ? std::vector<PlayedSet>{}
                                                   : PlayableSets(ListBoardSets(folders.Boards), folders, false));
      tablesScreen->Open(TitleRowMode(run.Player().State.Title.Cursor));
    }
    // The title's menu lends the window to the board editor; the title
    // stands as it was when the editor is closed.
    if (run.TakeEditorAsked() && !cl->Headless) {
      if (!RunEditorInGameWindow(*host, folders, run.SetName(), run.TheOverlay().Speaks() == Language::Japanese, fit,
                                 sound, soundSettings, error)) {
        break;  // a stop signal
      }
      if (!error.empty()) std::fprintf(stderr, "pomute: the board editor: %s\n", error.c_str());
      error.clear();
      // The editor may have made a set or changed the one in play.
      if (!folders.Boards.empty()) run.ReplaceSets(PlayableSets(ListBoardSets(folders.Boards), folders, false));
      run.BackFromEditor();
    }
  }
  // A window closed (or stopped) while a name was asked keeps the game,
  // under the name offered.
  if (names.Made()) names->SaveWaiting();
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  const double cpu = CpuSeconds() - cpuStart;
  return EndRun(run, *cl, cl->Stats ? DescribeFrameTimes(times, game.FrameCount, wall, cpu) : "");
}

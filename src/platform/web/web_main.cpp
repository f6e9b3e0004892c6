// pomute in the browser: starts the game once the page has its data folder
// and saved best scores, then runs a frame whenever the game's own limiter
// says one is due, from the page's timers.
#include <emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "demo/demo_file.h"
#include "online/online_offer.h"
#include "platform/command_line.h"
#include "platform/web/web_editor.h"
#include "platform/web/web_online.h"
#include "platform/web/web_files.h"
#include "platform/web/web_platform.h"
#include "platform/web/web_sound.h"
#include "run/daily_key.h"
#include "run/run.h"
#include "shell/title.h"
#include "tables/name_entry.h"
#include "tables/table_keeper.h"
#include "tables/tables_screen.h"
#include "run/run_options.h"
#include "settings/browser_key_codes.h"
#include "settings/settings_store.h"
#include "shell/best_score.h"
#include "shell/game_speed.h"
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
EM_JS(void, ShowHelpInLanguage, (const char* language, const char* text), {
  if (typeof window.pomuteShowHelp === 'function') window.pomuteShowHelp(UTF8ToString(language), UTF8ToString(text));
});

// A short buzz of the phone, where it has one: milliseconds on, off, on...
EM_JS(void, Buzz, (int on, int off, int times), {
  if (typeof navigator.vibrate !== 'function') return;
  const pattern = [on];
  for (let i = 1; i < times; ++i) pattern.push(off, on);
  navigator.vibrate(times === 1 ? on : pattern);
});

// The game's sound, and the phone's buzz beside it: a short one when the
// bat meets the ball, a longer double one when a ball is lost; only for
// the player's own game, and never while the sound is muted.
class SoundAndBuzz final : public RunSound {
 public:
  SoundAndBuzz(WebSound& sound, const SoundSettings& settings, Run& run)
      : sound_(sound), settings_(settings), run_(run) {}
  void AfterFrame(const Game& game) override {
    sound_.AfterFrame(game);
    if (settings_.Muted || &game != &run_.Player()) return;
    if (game.Events.Has(GameEvent::BallLost)) {
      Buzz(60, 40, 2);
    } else if (game.Events.Has(GameEvent::BuntContact) || game.Events.Has(GameEvent::SwingContact)) {
      Buzz(15, 0, 1);
    }
  }
  void Paused() override { sound_.Paused(); }
  void Resumed() override { sound_.Resumed(); }

 private:
  WebSound& sound_;
  const SoundSettings& settings_;
  Run& run_;
};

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
  SoundSettings Sound;
  std::unique_ptr<WebSound> Speaker;
  std::unique_ptr<SoundAndBuzz> Heard;
  std::unique_ptr<Run> TheRun;
  // The score tables: the games entering them, the name asked for, the
  // tables looked at from the title's menu.
  std::unique_ptr<TableKeeper> Tables;
  std::unique_ptr<NameEntry> Names;
  std::unique_ptr<TablesScreen> TablesShown;
  std::unique_ptr<WebEditor> Editor;  // the board editor, while the title's menu has lent it the page
  // The online score board, when the page's own server keeps one: the
  // run's first game offered to it on its result, the tables screen's
  // online boards.
  std::unique_ptr<PageBoard> Board;
  std::unique_ptr<OnlineOffer> Offer;
  bool BoardKnown = false;
  // The title's daily key, on the day's seed of that board.
  std::unique_ptr<PageDailySeed> DailySeed;
  std::unique_ptr<DailyKey> Daily;
  std::filesystem::path ProgramDir;
  std::filesystem::path SaveDir;  // the shipped set's, whichever set is in play
  std::filesystem::path Boards;   // the player's board sets
  std::vector<FrameRecord> Records = std::vector<FrameRecord>(kRecords);
  bool TickPending = false;
  bool Stopped = false;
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

// Once the page's own server has said whether it keeps a score board: the
// offer on the result and the online boards when it does, or when it
// could not be reached and did before (its games are then kept and sent
// when it can be). A page served as plain files says nothing of a board.
void PumpBoard() {
  PageBoard& board = *runner->Board;
  board.Pump(emscripten_get_now());
  if (runner->BoardKnown || !board.HealthAnswered()) return;
  runner->BoardKnown = true;
  const Settings& stored = runner->Settings.Stored();
  const std::string origin = PageOrigin();
  if (!board.Served().value_or(stored.Server == origin)) return;
  if (board.Served() && stored.Server != origin)
    runner->Settings.Change([&origin](Settings& s) { s.Server = origin; });
  runner->TablesShown->UseBoards(&board);
  // The day's seed is asked at once, so that the daily key starts the
  // day's game without waiting.
  runner->DailySeed = std::make_unique<PageDailySeed>(board);
  runner->DailySeed->Fetch();
  runner->Daily = std::make_unique<DailyKey>(*runner->TheRun, *runner->DailySeed,
                                             [] { return UtcDate(static_cast<int64_t>(std::time(nullptr))); });
  if (!runner->Settings.Stored().Submit) return;
  // The name's secret on the board: made once, kept in the settings, never shown.
  if (runner->Settings.Stored().Secret.empty()) {
    const std::string secret = NewSecret();
    runner->Settings.Change([&secret](Settings& s) { s.Secret = secret; });
  }
  board.UseSecret(runner->Settings.Stored().Secret);
  Run& run = *runner->TheRun;
  TableKeeper& tables = *runner->Tables;
  runner->Offer = std::make_unique<OnlineOffer>(run.Player(), run.Tape(), board,
                                                [&tables] { return tables.DefaultName(); },
                                                run.TheOverlay().Speaks(), run.TheOverlay().Font());
  runner->Offer->DailyDateBy([&run] { return run.DailyDate(); });
  run.Follow(runner->Offer.get());
  run.StandBetweenFrames(runner->Offer.get());
  board.SendWhenServed(true);
}

// The page's help line, in the game's language, naming the keys bound.
void ShowPageHelp() {
  const Overlay& overlay = runner->TheRun->TheOverlay();
  const Language language = overlay.Speaks();
  const std::string text = WithKeys(Say(Words::PageHelp, language), overlay.KeysNamed(), language);
  ShowHelpInLanguage(language == Language::English ? "en" : "ja", text.c_str());
}

// Milliseconds until the frame limiter's clock reaches the time the next
// frame is due; 0 or less once it has.
double MsUntilDue() {
  const double now = emscripten_get_now();
  const double wholeMs = std::floor(now);
  const auto clock = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(wholeMs)));
  // The frame limiter's due time, or the game speed's when it is later.
  const int32_t due = runner->TheRun->NextFrameDue();
  return static_cast<double>(static_cast<int32_t>(static_cast<uint32_t>(due) - static_cast<uint32_t>(clock))) -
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
  if (runner->Editor) {
    runner->TimerDue = 0;
    emscripten_set_timeout(Tick, std::max(1, runner->Editor->WaitMs()), nullptr);
    return;
  }
  if (runner->TheRun->Paused()) {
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
    // The lateness that nine timers in ten keep within, followed in small
    // steps (up nine times the size of those down), so that one long delay
    // on a busy machine moves it little and a busy spell soon.
    const double late = emscripten_get_now() - runner->TimerDue;
    const double step = late > runner->TimerLateness ? 0.09 : -0.01;
    runner->TimerLateness = std::clamp(runner->TimerLateness + step, 0.0, 8.0);
  }
  if (runner->Editor) {
    // Closed: the title comes back as it stood, with the sets as the
    // editor left them (one made, the one in play changed).
    if (!runner->Editor->Step()) {
      runner->Editor.reset();
      runner->TheRun->ReplaceSets(PlayablePageSets(runner->Boards));
      runner->TheRun->BackFromEditor();
    }
    ScheduleTick();
    return;
  }
  // Early still: nothing else is done until the frame is due.
  if (!runner->TheRun->Paused() && MsUntilDue() > 0) {
    ScheduleTick();
    return;
  }
  Game& game = runner->TheRun->Shown();
  const double start = emscripten_get_now();
  const RunStep step = runner->TheRun->StepIfDue();
  if (step == RunStep::Ended) {
    Stop(game.FatalError.empty() ? "the game has ended" : game.FatalError);
    return;
  }
  if (step == RunStep::Ran && &game == &runner->TheRun->Player()) {
    FrameRecord& r = runner->Records[static_cast<size_t>(game.FrameCount - 1) % kRecords];
    r.Tick = game.State.FrameLimiter.Now;
    r.Start = start;
    r.FrameMs = emscripten_get_now() - start;
    r.UploadMs = runner->Machine->LastUploadMs();
  }
  PumpBoard();
  if (runner->Daily) runner->Daily->AfterStep();
  if (runner->TheRun->TakeTablesAsked()) {
    // Those of the board set in play, kept beside its bests.
    runner->TablesShown->ShowSet(runner->TheRun->SetName(), runner->TheRun->Player().SaveDir,
                                 PlayablePageSets(runner->Boards));
    runner->TablesShown->Open(TitleRowMode(runner->TheRun->Player().State.Title.Cursor));
  }
  if (runner->TheRun->TakeEditorAsked()) {
    auto editor = std::make_unique<WebEditor>(*runner->Machine, runner->ProgramDir, runner->SaveDir, runner->Boards,
                                              runner->TheRun->SetName(), runner->TheRun->TheOverlay().Speaks(),
                                              runner->Heard.get());
    std::string error;
    if (editor->Open(error)) {
      runner->Editor = std::move(editor);
    } else {
      std::fprintf(stderr, "pomute: the board editor: %s\n", error.c_str());
    }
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
  text = runner != nullptr && runner->TheRun ? DumpState(runner->TheRun->Player()).dump() : "null";
  return text.c_str();
}

// The number of the demo playing on the title (1 for the first), or 0.
EMSCRIPTEN_KEEPALIVE int pomute_demo_playing() {
  return runner != nullptr && runner->TheRun ? runner->TheRun->DemoNumber() : 0;
}

// The latest frames (at most `count`, oldest first) as JSON arrays of their
// limiter ticks, start times, costs and upload costs.
EMSCRIPTEN_KEEPALIVE const char* pomute_frames_json(int count) {
  static std::string text;
  if (runner == nullptr || !runner->TheRun) return "null";
  const int64_t frames = runner->TheRun->Player().FrameCount;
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
  if (runner == nullptr || !runner->TheRun) return 0;
  GameState s;
  s.GameMode = static_cast<int16_t>(mode);
  s.Player.Score = score;
  return SaveBestScore(s, runner->TheRun->Player().SaveDir) ? 1 : 0;
}

// The online board as the page sees it: whether its own server keeps
// one, the games waiting for it and its last answer, and the tables
// screen's online board.
EMSCRIPTEN_KEEPALIVE const char* pomute_online_json() {
  static std::string text;
  if (runner == nullptr || !runner->Board) return "null";
  nlohmann::json j;
  const PageBoard& board = *runner->Board;
  j["Known"] = runner->BoardKnown;
  j["Served"] = board.Served() ? nlohmann::json(*board.Served()) : nlohmann::json();
  j["Offering"] = runner->Offer != nullptr;
  j["Waiting"] = board.Waiting();
  j["Daily"] = runner->TheRun->DailyDate();
  if (const auto& a = board.LastAnswer()) {
    const char* kinds[] = {"accepted", "refused", "unreachable"};
    j["Answer"] = {{"Kind", kinds[static_cast<int>(a->What)]}, {"Reason", a->Reason}, {"Id", a->Id},
                   {"Score", a->Score}, {"RankAll", a->RankAll}, {"RankWeek", a->RankWeek}, {"RankDay", a->RankDay}};
  }
  const TablesScreen& tables = *runner->TablesShown;
  j["Tables"] = {{"Open", tables.Standing()},
                 {"Mode", tables.Mode()},
                 {"Board", tables.Board() ? PeriodWord(*tables.Board()) : ""},
                 {"Rows", tables.BoardRows().size()},
                 {"Problem", tables.BoardProblem()},
                 {"Watching", tables.Watching()},
                 {"Note", tables.Note()}};
  text = j.dump();
  return text.c_str();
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
  const Settings& stored = runner->Settings.Stored();
  // The pointer steers on a touch screen unless the settings say not,
  // elsewhere only when they ask for it.
  const bool pointer = stored.Pointer.value_or(OnTouchScreen());
  runner->Machine = CreateWebPlatform(stored.Keys, pointer);
  // The pad's buttons as the settings bind them (the keys were bound above).
  runner->Machine->UseBindings(stored.Keys, stored.Pad);
  // The player's sound settings, the page's query winning (?mute=1, ?volume=N).
  runner->Sound = SoundOfRun(stored.Sound, *cl);
  runner->Speaker = std::make_unique<WebSound>(runner->Sound);
  RunSetup setup;
  setup.ProgramDir = cl->DataDir.empty() ? std::string(kProgramDir) : cl->DataDir;
  setup.SaveDir = setup.ProgramDir;
  setup.Seed = cl->Seed ? *cl->Seed : SeedFromTimeOfDay();
  // The player's own board sets, kept in the browser's storage, after the
  // shipped one; the page's ?set=NAME starts with one of them.
  const std::filesystem::path shippedSave = setup.SaveDir;
  const std::filesystem::path boards = PageBoardsFolder(shippedSave);
  WebEditor::KeepEarlierEdits(shippedSave, boards);
  setup.Sets.assign(1, PlayedSet{});
  for (PlayedSet& set : PlayablePageSets(boards)) setup.Sets.push_back(std::move(set));
  for (size_t i = 1; i < setup.Sets.size() && !cl->BoardSet.empty(); ++i) {
    if (setup.Sets[i].Name == cl->BoardSet) setup.SetInPlay = i;
  }
  if (!cl->BoardSet.empty() && setup.SetInPlay == 0)
    std::fprintf(stderr, "pomute: ?set=: this browser keeps no board set that can be played named %s\n",
                 cl->BoardSet.c_str());
  // Each set keeps its own stages reached, in its own folder.
  const std::filesystem::path startSave = setup.Sets[setup.SetInPlay].SaveDir.empty()
                                              ? shippedSave
                                              : setup.Sets[setup.SetInPlay].SaveDir;
  setup.Reached = ReadStagesReached(startSave);
  setup.Highest = ReadHighestStages(startSave);
  setup.Demos = ListDemos(setup.ProgramDir);
  // The page's ?lang=, else the settings' language, else the browser's
  // (which the page's environment holds as LANG).
  setup.Speaks = LanguageOfRun(*cl, stored);
  setup.SkippedSettings = runner->Settings.Skipped();
  // The game speed: the page's ?speed=, else the settings kept in the browser.
  setup.Speed = static_cast<int16_t>(cl->Speed.value_or(stored.Speed));
  setup.PaceSpeed = setup.Speed;
  // The title's demos after as many seconds at that pace.
  setup.DemoIdleFrames = DemoIdleFrames(cl->DemoIdle, FramePeriodOfSpeed(setup.PaceSpeed));
  setup.Sound = &runner->Sound;
  setup.Pointer = pointer;
  setup.PointerByDefault = OnTouchScreen();
  // M writes the new state into the settings kept in the browser's storage.
  setup.MuteChanged = [](bool muted) { runner->Settings.Change([muted](Settings& s) { s.Sound.Muted = muted; }); };
  // The options screen writes there too, each change at once, and the
  // page's help line names the keys as they are bound now.
  setup.PlayerSettings = [] { return runner->Settings.Stored(); };
  setup.SettingsChanged = [](const Settings& now) {
    runner->Settings.Change([&now](Settings& s) { s = now; });
    ShowPageHelp();
  };
  // The language chosen there wins over the page's ?lang= from then on.
  setup.LanguageOf = [page = *cl](const std::string& setting) mutable {
    page.Language.clear();
    Settings chosen;
    chosen.Language = setting;
    return LanguageOfRun(page, chosen);
  };
  const std::filesystem::path programDir = setup.ProgramDir;
  runner->ProgramDir = programDir;
  runner->SaveDir = shippedSave;
  runner->Boards = boards;
  const Language chosen = setup.Speaks;
  auto run = std::make_unique<Run>(*runner->Machine);
  if (run->Start(std::move(setup), error) != 0) {
    Stop(error);
    return 1;
  }
  runner->TheRun = std::move(run);
  (void)chosen;
  ShowPageHelp();
  std::string warning;
  runner->Speaker->Start(programDir, warning);
  if (!warning.empty()) std::fprintf(stderr, "pomute: %s\n", warning.c_str());
  runner->Heard = std::make_unique<SoundAndBuzz>(*runner->Speaker, runner->Sound, *runner->TheRun);
  runner->TheRun->HearThrough(runner->Heard.get());
  // The player's games enter the score tables, kept in the browser's
  // storage beside the best scores, under the name asked for.
  Run& theRun = *runner->TheRun;
  const Overlay& overlay = theRun.TheOverlay();
  runner->Tables = std::make_unique<TableKeeper>(theRun.Player(), shippedSave, theRun.Tape(), stored.TableName);
  runner->Names = std::make_unique<NameEntry>(*runner->Tables, overlay.Speaks(), overlay.Font());
  runner->Tables->AskNamesThrough([](PendingEntry pending) { runner->Names->Ask(std::move(pending)); });
  runner->Names->TellNamesTo(
      [](const std::string& name) { runner->Settings.Change([&name](Settings& s) { s.TableName = name; }); });
  runner->TablesShown = std::make_unique<TablesScreen>(programDir, shippedSave, overlay.Speaks(), overlay.Font());
  theRun.Follow(runner->Tables.get());
  theRun.StandBetweenFrames(runner->Names.get());
  theRun.StandBetweenFrames(runner->TablesShown.get());
  // Whether the page's own server keeps a score board; the games for it
  // wait beside the tables.
  runner->Board = std::make_unique<PageBoard>(shippedSave / "user_data" / "online_queue");
  runner->Board->AskHealth();
  // The page's downloads and uploads of the tables and of board sets.
  // The set downloaded is the one in play, or the editor's while it is open.
  OfferPageFiles(PageFilesSetup{&theRun,
                                [] { return runner->Editor ? runner->Editor->SetName() : runner->TheRun->SetName(); },
                                programDir, shippedSave, boards});
  emscripten_set_visibilitychange_callback(nullptr, false, OnVisibilityChange);
  ScheduleTick();
  // The page goes on running the frames after main returns.
  return 0;
}

/*
 * Runs the board editor inside the browser page. Handlers on the page put keys and mouse events
 * into a queue, and Step empties it, passing each event to the editor or, during a test play,
 * looking there for Esc alone. Open must have succeeded before Step is called, since it makes the
 * editor and the Game the picture is drawn into. The queue belongs to the page and not to one
 * WebEditor, so two of them alive at once would take each other's events.
 */
#include "platform/web/web_editor.h"

#include <emscripten.h>

#include <cstdio>
#include <optional>
#include <utility>

#include "boardsets/board_set.h"
#include "editor/editor.h"
#include "editor/editor_keys.h"
#include "editor/editor_view.h"
#include "editor/test_play.h"
#include "run/host_input.h"
#include "run/pause.h"
#include "shell/frame_loop.h"

namespace pomute {
namespace {

using editor::EditorKey;

// The page's key codes of the editor's keys, in the order of EditorKey.
constexpr const char* kKeyCodes =
    "ArrowLeft,ArrowRight,ArrowUp,ArrowDown,KeyZ,KeyX,KeyC,KeyV,KeyS,KeyY,BracketLeft,BracketRight,"
    "PageUp,PageDown,Tab,F1,F5,F6,Escape";

// The page's mouse and keys over the canvas, queued while the editor has
// the page (the game's own key handlers go on seeing the keys, as ever).
// An event is [kind, a, b, c, d]: 1 a key (its place in kKeyCodes, Ctrl,
// Shift, held), 2 a button down (button, x, y), 3 a button up (button),
// 4 the mouse moved (x, y, in picture pixels), 5 the wheel (its sign).
// The browser's own use of those keys and of the right button (reload,
// the menu, moving the focus) is kept from it meanwhile.
EM_JS(void, ListenForEditorEvents, (const char* codes), {
  Module['editorActive'] = true;
  Module['editorEvents'] = [];
  if (Module['editorListening']) return;
  Module['editorListening'] = true;
  var keys = UTF8ToString(codes).split(',');
  var canvas = document.getElementById('screen');
  var queue = function (event) {
    // While no editor is active nothing is stored, so the queue cannot fill up with nobody reading
    // it.
    if (Module['editorActive']) Module['editorEvents'].push(event);
  };
  var at = function (e) {
    var box = canvas.getBoundingClientRect();
    // The canvas may be shown at another size than the picture. In a box 1536 wide, a click 301
    // from its left edge gives floor(301 * 768 / 1536) = 150. A button let go or moved outside the
    // canvas can give values below 0 or past the picture.
    return [Math.floor((e.clientX - box.left) * 768 / box.width), Math.floor((e.clientY - box.top) * 512 / box.height)];
  };
  window.addEventListener('keydown', function (e) {
    if (!Module['editorActive']) return;
    // Ctrl+E and Ctrl+I share a set as one file: the page's download of
    // the set and its file chooser for one to take in.
    if ((e.ctrlKey || e.metaKey) && (e.code === 'KeyE' || e.code === 'KeyI')) {
      e.preventDefault();
      // A held key repeats; without this the download or the file chooser would be asked for again
      // at each repeat.
      if (e.repeat) return;
      var button = document.getElementById(e.code === 'KeyE' ? 'download-set' : 'upload-set-file');
      if (button) button.click();
      return;
    }
    var key = keys.indexOf(e.code);
    // Keys the editor has no use for keep their browser meaning, as preventDefault comes after
    // this.
    if (key < 0) return;
    e.preventDefault();
    // The Command key counts as Ctrl. Esc alone, the nineteenth code, is queued as [1, 18, 0, 0,
    // 0].
    queue([1, key, e.ctrlKey || e.metaKey ? 1 : 0, e.shiftKey ? 1 : 0, e.repeat ? 1 : 0]);
  }, true);
  canvas.addEventListener('mousedown', function (e) {
    var p = at(e);
    queue([2, e.button, p[0], p[1], 0]);
  });
  window.addEventListener('mouseup', function (e) { queue([3, e.button, 0, 0, 0]); });
  window.addEventListener('mousemove', function (e) {
    // Moves count just while a button is held, as they serve to draw out a stroke; the rest would
    // fill the queue for nothing.
    if (!Module['editorActive'] || e.buttons === 0) return;
    var p = at(e);
    queue([4, 0, p[0], p[1], 0]);
  });
  canvas.addEventListener('wheel', function (e) {
    if (!Module['editorActive'] || e.deltaY === 0) return;
    e.preventDefault();
    queue([5, e.deltaY > 0 ? 1 : -1, 0, 0, 0]);
  }, {passive: false});
  canvas.addEventListener('contextmenu', function (e) {
    if (Module['editorActive']) e.preventDefault();
  });
});

// The handlers stay on the page and merely fall idle; the next ListenForEditorEvents sets the flag
// again and adds no second set of them.
EM_JS(void, StopListeningForEditorEvents, (), {
  Module['editorActive'] = false;
  Module['editorEvents'] = [];
});

// Takes the oldest event and writes its five numbers to out, which must have room for five ints.
// HEAP32 is indexed by 32-bit words, hence the byte address shifted right by 2. Returns 0 and
// leaves out alone when the queue is empty.
EM_JS(int, TakeEditorEvent, (int* out), {
  var events = Module['editorEvents'];
  if (!events || events.length === 0) return 0;
  var e = events.shift();
  for (var i = 0; i < 5; i++) HEAP32[(out >> 2) + i] = e[i];
  return 1;
});

// The page's own lines about the editor, for a person and the page's tests.
EM_JS(void, TellPage, (const char* line), {
  Module['editorSaid'] = UTF8ToString(line);
  Module['editorLines'] = (Module['editorLines'] || 0) + 1;
});

EM_JS(void, TellPageTestPlay, (int playing), {
  Module['editorTestPlaying'] = playing !== 0;
});

// One queued event; what A to D hold depends on Kind, as listed above ListenForEditorEvents. Both
// mouse kinds with a place keep x in B and y in C.
struct PageEvent {
  int Kind = 0;
  int A = 0, B = 0, C = 0, D = 0;
};

std::optional<PageEvent> NextEvent() {
  int v[5] = {0, 0, 0, 0, 0};
  if (TakeEditorEvent(v) == 0) return std::nullopt;
  return PageEvent{v[0], v[1], v[2], v[3], v[4]};
}

}  // namespace

// What lasts from one Step to the next. View and Ed are null until Open fills them; Play is set
// just while a test play runs, and its being set is what sends Step the other way.
struct WebEditor::State {
  WebPlatform& Host;
  HostInput Machine;
  std::filesystem::path ProgramDir;
  std::filesystem::path SaveDir;
  std::filesystem::path Boards;
  std::string SetName;
  editor::Language Words;
  RunSound* Sound;
  std::unique_ptr<Game> View;
  std::unique_ptr<editor::Editor> Ed;
  editor::ViewExtras Extras;
  std::unique_ptr<Game> Play;  // the test play under way
  int16_t PlayMode = 0;
  int PlaySlot = 0;
  bool PlayOver = false;  // the game-over banner went up
  // The editor's Revision at the last drawing; Redraw asks for a drawing that Revision would not
  // tell of.
  uint64_t Shown = 0;
  bool Redraw = true;
  bool CloseWarned = false;
  int Painting = -1;  // the kind the held button paints, -1 for none
  // The cell the stroke last reached, where the next line starts; empty after the mouse left the
  // board, so no line is drawn across the gap.
  std::optional<std::pair<int, int>> LastCell;
  // The last message passed on to the page, kept to tell a new one.
  std::string Said;

  State(WebPlatform& host, std::filesystem::path programDir, std::filesystem::path saveDir,
        std::filesystem::path boards, std::string setName, Language language, RunSound* sound)
      : Host(host), Machine(host), ProgramDir(std::move(programDir)), SaveDir(std::move(saveDir)),
        Boards(std::move(boards)), SetName(std::move(setName)),
        Words(language == Language::Japanese ? editor::Language::Japanese : editor::Language::English),
        Sound(sound) {}

  // Closing asked: true to stay, once, while edits are unsaved.
  bool StayForUnsaved() {
    if (!Ed->Unsaved() || CloseWarned) return false;
    CloseWarned = true;
    Ed->Say({"Unsaved edits: Esc again drops them, Ctrl+S saves", "未保存の編集があります: もう一度 Esc で捨てます (Ctrl+S で保存)"},
            true);
    return true;
  }

  // Ends a stroke still under way first, because its button-up event will be swallowed by the test
  // play. The new Game takes its sheets and words from View, which Open has already started up.
  void StartTestPlay() {
    Ed->EndStroke();
    Painting = -1;
    Play = std::make_unique<Game>(Machine, ProgramDir);
    Play->Sheets = View->Sheets;
    Play->Words = View->Words;
    Play->SaveDir = SaveDir;  // the panel shows the player's best
    Play->WritesRecords = false;
    const editor::BoardSet& set = Ed->CurrentSet();
    PlayMode = set.Mode;
    PlaySlot = editor::PlaySlot(set, Ed->Board());
    PlayOver = false;
    editor::SetUpTestPlay(*Play, Ed->Sets(), Ed->Set(), Ed->Board(), SeedFromTimeOfDay());
    TellPageTestPlay(1);
  }

  // Destroys Play, so a caller must copy what it needs from it beforehand. The canvas still shows
  // the game, hence the forced redraw.
  void EndTestPlay(editor::Said line, bool warning = false) {
    Play.reset();
    TellPageTestPlay(0);
    Ed->Say(std::move(line), warning);
    Redraw = true;
  }

  // A frame of the test play when one is due; Esc ends it.
  void StepTestPlay() {
    // The queue is emptied even when no frame is due, so clicks and keys made during the play do
    // not reach the editor afterwards.
    bool escaped = false;
    while (const auto e = NextEvent()) {
      if (e->Kind == 1 && e->A == static_cast<int>(EditorKey::Escape)) escaped = true;
    }
    if (escaped) {
      EndTestPlay({"Test play left with Esc", "Esc でテストプレイを終えました"});
      return;
    }
    const FrameTick tick = RunFrameIfDue(*Play);
    if (tick == FrameTick::NotDue) return;
    if (tick == FrameTick::Closed || !Play->FatalError.empty()) {
      // A copy, since EndTestPlay destroys the Game that holds the text.
      const std::string why = Play->FatalError;
      EndTestPlay({"Test play stopped: " + why, "テストプレイが止まりました: " + why}, true);
      return;
    }
    if (Sound != nullptr) Sound->AfterFrame(*Play);
    // Once seen, game over stays noted until the play ends, whatever OverOn holds by the time
    // TestPlayOver says so.
    PlayOver = PlayOver || Play->State.RunStageMode.OverOn == 1;
    if (editor::TestPlayOver(Play->State, PlayMode, PlaySlot)) {
      if (PlayOver) {
        EndTestPlay({"Test play: game over", "テストプレイ: ゲームオーバー"});
      } else {
        EndTestPlay({"Test play: board cleared", "テストプレイ: クリア"});
      }
    }
  }

  void Key(const PageEvent& e) {
    editor::KeyPress press;
    press.Key = static_cast<EditorKey>(e.A);
    press.Ctrl = e.B != 0;
    press.Shift = e.C != 0;
    press.Repeat = e.D != 0;
    const bool help = Extras.Help;
    const editor::KeyAsk ask = editor::PressKey(*Ed, Extras.Help, true, press);
    if (Extras.Help != help) Redraw = true;
    // Any key that does not ask to leave withdraws the warning, so Esc must warn anew before
    // unsaved edits are dropped.
    if (ask != editor::KeyAsk::Leave) CloseWarned = false;
    switch (ask) {
      case editor::KeyAsk::TestPlay: StartTestPlay(); break;
      case editor::KeyAsk::BotCheck:
        Ed->Say({"The bot check runs in the window's editor (pomute --edit), not in the page",
                 "ボットのチェックはウィンドウの編集 (pomute --edit) でだけできます"});
        break;
      case editor::KeyAsk::Leave: LeaveAsked = true; break;
      case editor::KeyAsk::Nothing: break;
    }
  }

  // A stroke runs from a button down on a cell, through moves, to a button up. Painting at 0 or
  // more marks it as open.
  void Mouse(const PageEvent& e) {
    if (e.Kind == 3) {
      if (Painting >= 0) Ed->EndStroke();
      Painting = -1;
      return;
    }
    const int x = e.B, y = e.C;
    if (e.Kind == 4) {
      if (Painting < 0) return;
      const auto cell = editor::CellAt(x, y);
      if (!cell) {
        LastCell.reset();
        return;
      }
      // A fast mouse skips cells between two events, so a line is drawn from the last cell. Back
      // on the board after leaving it, the line starts and ends at the same cell.
      const auto from = LastCell.value_or(*cell);
      Ed->PaintLine(from.first, from.second, cell->first, cell->second, static_cast<int16_t>(Painting));
      LastCell = *cell;
      return;
    }
    // A button down: 0 the left, 2 the right.
    if (e.A != 0 && e.A != 2) return;
    if (Extras.Help) {
      Extras.Help = false;
      Redraw = true;
      // With the help up, a click over the board just closes it and paints nothing; a click on the
      // palette closes it and also picks the kind.
      if (editor::CellAt(x, y)) return;
    }
    if (const auto kind = editor::PaletteKindAt(x, y)) {
      if (e.A == 0) Ed->PickKind(*kind);
      return;
    }
    if (const auto cell = editor::CellAt(x, y)) {
      // The right button paints kind 0, whatever kind is picked.
      Painting = e.A == 0 ? Ed->Kind() : 0;
      Ed->BeginStroke();
      Ed->Paint(cell->first, cell->second, static_cast<int16_t>(Painting));
      LastCell = *cell;
    }
  }

  // Set by Key and taken back by Step, which decides whether leaving is allowed yet.
  bool LeaveAsked = false;
};

WebEditor::WebEditor(WebPlatform& machine, const std::filesystem::path& programDir,
                     const std::filesystem::path& saveDir, const std::filesystem::path& boardsFolder,
                     const std::string& setName, Language language, RunSound* sound)
    : s_(std::make_unique<State>(machine, programDir, saveDir, boardsFolder, setName, language, sound)) {}

WebEditor::~WebEditor() { StopListeningForEditorEvents(); }

std::filesystem::path WebEditor::EditedFolder(const std::filesystem::path& saveDir) {
  return saveDir / "user_data" / "edited-boards";
}

// Turns the folder of earlier edits into a board set of its own. The folder is moved aside last,
// so if loading or creating fails it stays where it was and can be tried again.
void WebEditor::KeepEarlierEdits(const std::filesystem::path& saveDir, const std::filesystem::path& boardsFolder) {
  const std::filesystem::path folder = EditedFolder(saveDir);
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) return;
  editor::BoardSets sets;
  std::string error;
  if (!sets.Load(folder, error)) {
    std::fprintf(stderr, "pomute: the boards edited earlier in this browser stay in %s: %s\n", folder.c_str(),
                 error.c_str());
    return;
  }
  const std::string name = FreshSetName(boardsFolder, "edited boards");
  if (!CreateBoardSet(boardsFolder, name, "", sets.Texts(), error)) {
    std::fprintf(stderr, "pomute: the boards edited earlier in this browser stay in %s: %s\n", folder.c_str(),
                 error.c_str());
    return;
  }
  // Kept aside rather than deleted; a second one replaces nothing.
  std::filesystem::path aside = folder;
  aside += ".kept";
  // Looks for a free name: .kept first, then .kept-2, .kept-3 and so on.
  for (int n = 2; std::filesystem::exists(aside, ec); ++n) {
    aside = folder;
    aside += ".kept-" + std::to_string(n);
  }
  std::filesystem::rename(folder, aside, ec);
  std::printf("pomute: the boards edited earlier in this browser are the board set '%s' now\n", name.c_str());
}

// The editor is held in a local until StartUp has worked, and the page's events are taken over
// last, so a failed Open leaves Ed null and the page's keys alone.
bool WebEditor::Open(std::string& error) {
  State& s = *s_;
  GameFolders folders;
  folders.Program = s.ProgramDir;
  folders.Save = s.SaveDir;
  folders.Boards = s.Boards;
  std::optional<editor::Editor> opened = editor::OpenEditor(folders, s.SetName, false, error);
  if (!opened) return false;
  s.View = std::make_unique<Game>(s.Machine, s.ProgramDir);
  s.View->Words = s.Words == editor::Language::Japanese ? Language::Japanese : Language::English;
  if (!StartUp(*s.View, 1, error)) return false;
  s.Ed = std::make_unique<editor::Editor>(std::move(*opened));
  s.Extras.Words = s.Words;
  s.Extras.FromTitle = true;
  ListenForEditorEvents(kKeyCodes);
  return true;
}

// One turn of the page's loop; returns false when the editor is to be closed. Drawing comes after
// the events, so several edits in one turn cost one drawing.
bool WebEditor::Step() {
  State& s = *s_;
  if (s.Play) {
    s.StepTestPlay();
  } else {
    s.Machine.BeginFrame();  // the mute key and the host's events, as between frames
    while (const auto e = NextEvent()) {
      if (e->Kind == 1) {
        s.Key(*e);
      } else if (e->Kind == 5) {
        s.Ed->StepKind(e->A > 0 ? 1 : -1);
      } else {
        s.Mouse(*e);
      }
      // Events still queued behind the key that started the test play are left for StepTestPlay.
      if (s.Play) break;
      if (s.LeaveAsked) {
        s.LeaveAsked = false;
        if (!s.StayForUnsaved()) return false;
      }
    }
  }
  if (s.Ed->Message() != s.Said) {
    s.Said = s.Ed->Message();
    std::printf("pomute editor: %s\n", s.Said.c_str());
    TellPage(s.Said.c_str());
  }
  if (!s.Play && (s.Ed->Revision() != s.Shown || s.Redraw)) {
    editor::DrawEditor(*s.View, *s.Ed, s.Extras);
    s.Machine.Present(s.View->Picture);
    s.Shown = s.Ed->Revision();
    s.Redraw = false;
  }
  return true;
}

std::string WebEditor::SetName() const { return s_->Ed ? s_->Ed->SetName() : std::string(); }

// How long the page may wait before the next Step. In a test play it wakes a millisecond early, so
// 10 left gives 9, while 1 or less gives 0.
int WebEditor::WaitMs() const {
  if (!s_->Play) return 16;
  const int32_t left = MillisecondsUntilDue(s_->Play->State.FrameLimiter);
  return left > 1 ? left - 1 : 0;
}

}  // namespace pomute

#include "platform/editor_window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <memory>
#include <optional>

#include "autoplay/mode_table.h"
#include "editor/bot_check.h"
#include "editor/editor.h"
#include "editor/editor_keys.h"
#include "editor/editor_view.h"
#include "editor/test_play.h"
#include "platform/letterbox.h"
#include "run/host_input.h"
#include "run/pause.h"
#include "platform/stop_signals.h"
#include "shell/frame_loop.h"

namespace pomute {
namespace {

using editor::Editor;

// The events the editor acts on, gathered as SDL takes them in: the game's
// platform drains SDL's queue itself each frame.
struct EventTap {
  std::deque<SDL_Event> Events;
  bool WindowClosed = false;  // the window's close button, since last cleared

  static int Watch(void* self, SDL_Event* event) {
    switch (event->type) {
      case SDL_KEYDOWN:
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
      case SDL_MOUSEMOTION:
      case SDL_MOUSEWHEEL:
      case SDL_WINDOWEVENT:
        if (event->window.event == SDL_WINDOWEVENT_CLOSE) static_cast<EventTap*>(self)->WindowClosed = true;
        static_cast<EventTap*>(self)->Events.push_back(*event);
        break;
      default:
        break;
    }
    return 0;
  }

  // SDL keeps this address until the destructor removes the watch, so the object must stay where
  // it was made; hence no copies.
  EventTap() { SDL_AddEventWatch(&EventTap::Watch, this); }
  ~EventTap() { SDL_DelEventWatch(&EventTap::Watch, this); }
  EventTap(const EventTap&) = delete;
  EventTap& operator=(const EventTap&) = delete;
};

// Where a point of the window falls on the 768 x 512 picture, which the
// window shows where the game's window would (Letterbox).
bool ToPicture(Uint32 windowId, bool fit, int wx, int wy, int& px, int& py) {
  SDL_Window* window = SDL_GetWindowFromID(windowId);
  if (window == nullptr) return false;
  int w = 0;
  int h = 0;
  SDL_GetWindowSize(window, &w, &h);
  const bool fitted = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0 &&
                      FillsFullscreen(w, h, fit ? FullscreenSize::Fill : FullscreenSize::Auto);
  const PictureRect at = Letterbox(w, h, fitted);
  if (wx < at.X || wy < at.Y || wx >= at.X + at.W || wy >= at.Y + at.H) return false;
  px = (wx - at.X) * Screen::Width / at.W;
  py = (wy - at.Y) * Screen::Height / at.H;
  return true;
}

// The name StartBot looks the mode up by; a mode without a case here goes by "stages".
const char* ModeName(int16_t mode) {
  switch (mode) {
    case ModeExtra: return "extra";
    case ModeHybrid: return "hybrid";
    default: return "stages";
  }
}

class EditorWindow {
 public:
  // `fromTitle`: the game's window lent to the editor, which Esc gives
  // back; a stop signal then ends it at once.
  EditorWindow(RunHost& host, HostInput& machine, Game& game, Editor& ed, const GameFolders& folders,
               FrameSound& sound, bool fit, editor::Language words, bool fromTitle)
      : host_(host), machine_(machine), pause_(host, machine), game_(game), ed_(ed), folders_(folders),
        sound_(sound), fit_(fit), fromTitle_(fromTitle) {
    extras_.Words = words;
    extras_.FromTitle = fromTitle;
    pause_.Tell(&sound_);
  }

  // Until the editor is closed; false when a stop signal closed it.
  bool Run() {
    for (;;) {
      SDL_WaitEventTimeout(nullptr, bot_.Running() ? 100 : 1000);
      const bool open = machine_.BeginFrame();
      if (fromTitle_ && StopSignal() != 0) return false;
      if (!open && !CloseAsked()) return true;
      while (!tap_.Events.empty()) {
        const SDL_Event event = tap_.Events.front();
        tap_.Events.pop_front();
        Handle(event);
        if (testAsked_) {
          testAsked_ = false;
          if (!TestPlay()) {
            if (fromTitle_ && StopSignal() != 0) return false;
            if (!CloseAsked()) return true;
          }
        }
        if (leaveAsked_) {
          leaveAsked_ = false;
          if (!CloseAsked()) return true;
        }
      }
      FollowBot();
      if (ed_.Message() != said_) {
        // The panel's line also goes to the terminal the editor runs from.
        said_ = ed_.Message();
        std::printf("pomute --edit: %s\n", said_.c_str());
        std::fflush(stdout);
      }
      if (ed_.Revision() != shown_ || redraw_) {
        editor::DrawEditor(game_, ed_, extras_);
        machine_.Present(game_.Picture);
        shown_ = ed_.Revision();
        redraw_ = false;
      }
    }
  }

 private:
  // The window was closed: true to stay open, once, while edits are
  // unsaved.
  bool CloseAsked() {
    if (!ed_.Unsaved() || closeWarned_) return false;
    closeWarned_ = true;
    ed_.Say({"Unsaved edits: close again to drop them, Ctrl+S saves",
             "未保存の編集があります: もう一度閉じると捨てます (Ctrl+S で保存)"},
            true);
    return true;
  }

  void Handle(const SDL_Event& event) {
    switch (event.type) {
      case SDL_KEYDOWN:
        Key(event.key);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
      case SDL_MOUSEMOTION:
        Mouse(event);
        break;
      case SDL_MOUSEWHEEL: {
        int y = event.wheel.y;
        // A flipped wheel reports its direction reversed; undoing that keeps wheel up on the
        // previous kind.
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
        if (y != 0) ed_.StepKind(y > 0 ? -1 : 1);
        break;
      }
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
          redraw_ = true;
        break;
      default:
        break;
    }
  }

  static editor::EditorKey EditorKeyOf(SDL_Keycode sym) {
    using editor::EditorKey;
    switch (sym) {
      case SDLK_LEFT: return EditorKey::Left;
      case SDLK_RIGHT: return EditorKey::Right;
      case SDLK_UP: return EditorKey::Up;
      case SDLK_DOWN: return EditorKey::Down;
      case SDLK_z: return EditorKey::Z;
      case SDLK_x: return EditorKey::X;
      case SDLK_c: return EditorKey::C;
      case SDLK_v: return EditorKey::V;
      case SDLK_s: return EditorKey::S;
      case SDLK_y: return EditorKey::Y;
      case SDLK_LEFTBRACKET: return EditorKey::LeftBracket;
      case SDLK_RIGHTBRACKET: return EditorKey::RightBracket;
      case SDLK_PAGEUP: return EditorKey::PageUp;
      case SDLK_PAGEDOWN: return EditorKey::PageDown;
      case SDLK_TAB: return EditorKey::Tab;
      case SDLK_F1: return EditorKey::F1;
      case SDLK_F5: return EditorKey::F5;
      case SDLK_F6: return EditorKey::F6;
      case SDLK_ESCAPE: return EditorKey::Escape;
      default: return EditorKey::Other;
    }
  }

  void Key(const SDL_KeyboardEvent& key) {
    // Ctrl+E and Ctrl+I share a set as one file; the clipboard is the window's.
    if ((key.keysym.mod & KMOD_CTRL) != 0 && (key.keysym.sym == SDLK_e || key.keysym.sym == SDLK_i)) {
      if (key.repeat != 0) return;
      closeWarned_ = false;
      if (key.keysym.sym == SDLK_i) {
        ImportFromClipboard();
      } else if (ed_.ExportSet(ed_.ExportFile())) {
        // The file's path, to paste into a mail or a chat.
        SDL_SetClipboardText(ed_.ExportFile().c_str());
      }
      return;
    }
    editor::KeyPress press;
    press.Key = EditorKeyOf(key.keysym.sym);
    press.Ctrl = (key.keysym.mod & KMOD_CTRL) != 0;
    press.Shift = (key.keysym.mod & KMOD_SHIFT) != 0;
    press.Repeat = key.repeat != 0;
    const bool help = extras_.Help;
    const editor::KeyAsk ask = editor::PressKey(ed_, extras_.Help, fromTitle_, press);
    if (extras_.Help != help) redraw_ = true;
    // Esc gives the window back to the game as closing the editor does (a
    // second time with edits unsaved); any other key is a second thought.
    if (ask != editor::KeyAsk::Leave && press.Key != editor::EditorKey::Escape) closeWarned_ = false;
    switch (ask) {
      case editor::KeyAsk::TestPlay: testAsked_ = true; break;
      case editor::KeyAsk::BotCheck: StartBot(); break;
      case editor::KeyAsk::Leave: leaveAsked_ = true; break;
      case editor::KeyAsk::Nothing: break;
    }
  }

  // Ctrl+I: the set file whose path (or file:// address, as file managers
  // copy one) is on the clipboard.
  void ImportFromClipboard() {
    std::string path;
    if (char* text = SDL_GetClipboardText()) {
      path = text;
      SDL_free(text);
    }
    path = editor::PathOfClipboardText(path);
    if (path.empty()) {
      ed_.Say({"Ctrl+I takes a set file: copy its path (or the file, in a file manager) first",
               "Ctrl+I: 先にファイルのパスをコピーしてください"}, true);
      return;
    }
    ed_.ImportSet(path);
  }

  void Mouse(const SDL_Event& event) {
    int x = 0;
    int y = 0;
    const bool down = event.type == SDL_MOUSEBUTTONDOWN;
    if (event.type == SDL_MOUSEMOTION) {
      if (painting_ < 0) return;
      const bool on = ToPicture(event.motion.windowID, fit_, event.motion.x, event.motion.y, x, y);
      const auto cell = on ? editor::CellAt(x, y) : std::nullopt;
      if (!cell) {
        // Off the board: coming back paints from where it comes back.
        lastCell_.reset();
        return;
      }
      const auto from = lastCell_.value_or(*cell);
      ed_.PaintLine(from.first, from.second, cell->first, cell->second, static_cast<int16_t>(painting_));
      lastCell_ = *cell;
      return;
    }
    const Uint8 button = event.button.button;
    if (button != SDL_BUTTON_LEFT && button != SDL_BUTTON_RIGHT) return;
    if (!down) {
      if (painting_ >= 0) ed_.EndStroke();
      painting_ = -1;
      return;
    }
    if (!ToPicture(event.button.windowID, fit_, event.button.x, event.button.y, x, y)) return;
    if (extras_.Help) {
      // A click puts the help away; it paints nothing on the board beneath.
      extras_.Help = false;
      redraw_ = true;
      if (editor::CellAt(x, y)) return;
    }
    if (const auto kind = editor::PaletteKindAt(x, y)) {
      if (button == SDL_BUTTON_LEFT) ed_.PickKind(*kind);
      return;
    }
    if (const auto cell = editor::CellAt(x, y)) {
      painting_ = button == SDL_BUTTON_LEFT ? ed_.Kind() : 0;
      ed_.BeginStroke();
      ed_.Paint(cell->first, cell->second, static_cast<int16_t>(painting_));
      lastCell_ = *cell;
    }
  }

  // Plays the open board with the real game until it is cleared or lost,
  // or Esc; false when the window was closed meanwhile.
  bool TestPlay() {
    ed_.EndStroke();
    painting_ = -1;
    auto play = std::make_unique<Game>(machine_, ed_.ProgramDir());
    play->Sheets = game_.Sheets;
    play->Words = game_.Words;
    // The panel shows the player's best; a test play never counts as one.
    play->SaveDir = folders_.Save;
    play->WritesRecords = false;
    const editor::BoardSet& set = ed_.CurrentSet();
    const int slot = editor::PlaySlot(set, ed_.Board());
    editor::SetUpTestPlay(*play, ed_.Sets(), ed_.Set(), ed_.Board(), SeedFromTimeOfDay());
    // A pause asked for while editing is no part of the test.
    pause_.Step(play->Picture, false, false);
    tap_.Events.clear();
    bool open = true;
    bool escaped = false;
    bool over = false;  // the game-over banner went up
    while (!editor::TestPlayOver(play->State, set.Mode, slot)) {
      PauseStep step;
      while ((step = pause_.Step(play->Picture, true, false)) == PauseStep::Paused) host_.WaitForInput(100);
      if (step == PauseStep::Closed || !RunFrame(*play)) {
        // A driver's fatal error stops the test; anything else closed the window.
        open = !play->FatalError.empty();
        break;
      }
      sound_.AfterFrame(*play);
      over = over || play->State.RunStageMode.OverOn == 1;
      for (const SDL_Event& e : tap_.Events) {
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE) escaped = true;
      }
      tap_.Events.clear();
      if (escaped) break;
    }
    if (!play->FatalError.empty()) {
      ed_.Say({"Test play stopped: " + play->FatalError, "テストプレイが止まりました: " + play->FatalError}, true);
    } else if (escaped || !open) {
      ed_.Say({"Test play left with Esc", "Esc でテストプレイを終えました"});
    } else if (over) {
      ed_.Say({"Test play: game over", "テストプレイ: ゲームオーバー"});
    } else {
      ed_.Say({"Test play: board cleared", "テストプレイ: クリア"});
    }
    redraw_ = true;
    return open;
  }

  void StartBot() {
    const editor::BoardSet& set = ed_.CurrentSet();
    const auto mode = autoplay::FindMode(ModeName(set.Mode));
    const int slot = editor::PlaySlot(set, ed_.Board()) + 1;
    const std::string label = std::string(set.Name) + " " + std::to_string(ed_.Board() + 1);
    if (!mode || !bot_.Start(*mode, slot, ed_.Current(), ed_.ProgramDir(), folders_.Save, label)) {
      ed_.Say({"The bot is still checking " + bot_.Label(), "ボットはまだ " + JapaneseLabel(botSet_, botBoard_) + " を調べています"});
      return;
    }
    botDone_ = -1;
    botSet_ = set.Mode;
    botBoard_ = ed_.Board() + 1;
  }

  // "ハイブリッド 3" for the panel, as the English label is "hybrid 3".
  static std::string JapaneseLabel(int16_t mode, int board) {
    return std::string(editor::SetNameOf(mode, editor::Language::Japanese)) + " " + std::to_string(board);
  }

  std::string PanelLabel() const {
    return extras_.Words == editor::Language::Japanese ? JapaneseLabel(botSet_, botBoard_) : bot_.Label();
  }

  void FollowBot() {
    if (bot_.Running()) {
      if (bot_.Done() == botDone_) return;
      botDone_ = bot_.Done();
      extras_.BotLines = editor::BotProgressLines(PanelLabel(), botDone_, extras_.Words);
      redraw_ = true;
      return;
    }
    if (auto verdicts = bot_.Take()) {
      const editor::BotVerdict& best = verdicts->Best;
      const editor::BotVerdict& person = verdicts->Person;
      const std::string skill = std::to_string(editor::BotCheck::PersonSkill);
      extras_.BotLines = editor::BotVerdictLines(PanelLabel(), *verdicts, extras_.Words);
      redraw_ = true;
      const auto print = [](const editor::BotVerdict& v, const char* who) {
        for (const auto& row : v.Rows) {
          std::printf("pomute --edit: %s on %s, seed %u: %s, %lld frames, %d lost\n", who, v.Board.c_str(),
                      row.Seed, row.Cleared ? "cleared" : "not cleared", static_cast<long long>(row.Frames),
                      row.BallsLost);
        }
      };
      print(best, "bot");
      print(person, ("bot at skill " + skill).c_str());
      std::printf("pomute --edit: bot on %s: cleared %d of %zu, median %lld frames (%.1f s), %d lost; "
                  "skill %d: %d of %zu, %lld frames (%.1f s), %d lost\n",
                  best.Board.c_str(), best.Cleared, best.Rows.size(), static_cast<long long>(best.MedianFrames),
                  best.MedianSeconds, best.BallsLost, editor::BotCheck::PersonSkill, person.Cleared,
                  person.Rows.size(), static_cast<long long>(person.MedianFrames), person.MedianSeconds,
                  person.BallsLost);
      std::fflush(stdout);
    }
  }

  RunHost& host_;
  HostInput& machine_;  // the window's keys, as the game reads them
  Pause pause_;         // test play's
  Game& game_;
  Editor& ed_;
  const GameFolders& folders_;
  FrameSound& sound_;
  bool fit_;
  bool fromTitle_;
  bool leaveAsked_ = false;
  EventTap tap_;
  editor::ViewExtras extras_;
  editor::BotCheck bot_;
  int botDone_ = -1;
  int16_t botSet_ = ModeStages;  // what the bot checks
  int botBoard_ = 0;
  // The editor revision last drawn. redraw_ starts out true, so the first picture appears even if
  // the editor's revision is also 0.
  uint64_t shown_ = 0;
  std::string said_;
  bool redraw_ = true;
  bool closeWarned_ = false;
  bool testAsked_ = false;
  int painting_ = -1;  // the kind the held mouse button paints, -1 for none
  std::optional<std::pair<int, int>> lastCell_;  // the cell it painted last, if on the board
};

}  // namespace

namespace {

// The editor on `host`, whose window is open; see RunEditorInGameWindow.
// 0 once closed, 1 with a line in `error` when it could not start, 2 when
// a stop signal closed it.
int RunEditorOn(RunHost& host, const GameFolders& folders, const std::string& setName, bool japanese, bool fit,
                FrameSound& sound, SoundSettings& soundSettings, bool fromTitle, std::string& error) {
  // The command line's --data edits that folder's files; the title's
  // editor works on the player's sets whatever folder the game plays from.
  std::optional<Editor> opened = editor::OpenEditor(folders, setName, !fromTitle && folders.DataGiven, error);
  if (!opened) return 1;
  Editor& ed = *opened;
  HostInput machine(host);
  machine.ControlSound(&soundSettings);
  auto game = std::make_unique<Game>(machine, folders.Program);
  game->Words = japanese ? Language::Japanese : Language::English;
  if (!StartUp(*game, 1, error)) return 1;
  EditorWindow front(host, machine, *game, ed, folders, sound, fit,
                     japanese ? editor::Language::Japanese : editor::Language::English, fromTitle);
  return front.Run() ? 0 : 2;
}

}  // namespace

int RunEditorWindow(const WindowOptions& window, const GameFolders& folders, const std::string& setName,
                    bool japanese, FrameSound& sound, SoundSettings& soundSettings, std::string& error) {
  // Boards that do not read are said before a window opens.
  if (!editor::OpenEditor(folders, setName, folders.DataGiven, error)) return 1;
  auto host = CreateSdlPlatform(window, error);
  if (!host) {
    error = "cannot open the window: " + error;
    return 1;
  }
  sound.OpenDevice();
  return RunEditorOn(*host, folders, setName, japanese, window.Fit, sound, soundSettings, false, error) == 1 ? 1 : 0;
}

bool RunEditorInGameWindow(RunHost& host, const GameFolders& folders, const std::string& setName, bool japanese,
                           bool fit, FrameSound& sound, SoundSettings& soundSettings, std::string& error) {
  return RunEditorOn(host, folders, setName, japanese, fit, sound, soundSettings, true, error) != 2;
}

}  // namespace pomute

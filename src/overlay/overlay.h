// The overlay: a layer over the arcade picture that talks to the player,
// with the Esc menu and the help that hold the game still beneath it.
// It reads the game state and the frame's events and never writes them
// (leaving a game from the menu is the modes' own LeaveGame), draws no
// random number and never draws into the arcade picture.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "audio/sound_settings.h"
#include "gfx/overlay_layer.h"
#include "overlay/bitmap_font.h"
#include "overlay/key_labels.h"
#include "overlay/language.h"
#include "overlay/menu_items.h"
#include "overlay/overlay_keys.h"
#include "shell/game.h"
#include "shell/skipped_line.h"

namespace pomute {

// Frames things stand (the game runs at about 59 frames a second).
constexpr int ResultFrames = 235;    // the last game's result over the title
constexpr int OutHoldFrames = 59;    // the scroller's last picture with "アウト"
constexpr int MissFrames = 40;       // the "ミス" flash
constexpr int SoundMarkFrames = 59;  // the muted / unmuted marker
constexpr int ContinuedFrames = 176; // the "つづき" note over a continued game
constexpr int SkippedSettingsFrames = 354;  // the settings file's skipped lines (about six seconds)
constexpr int SkippedSettingsShown = 3;     // lines named on the overlay; the rest counted
constexpr int TitleNoteFrames = 176;        // a short line over the title (about three seconds)

// What the overlay holds over the game.
enum class Standing { Nothing, Menu, Help, WaitingForRelease };

// What the layer shows, in so few words that comparing two is cheap: the
// layer is drawn again only on a frame where this changes.
struct Scene {
  Standing Stands = Standing::Nothing;
  int Row = 0;  // the menu's row or the help's page
  int16_t Mode = -1;
  bool Out = false, Result = false, Prompt = false, Miss = false;
  int MissX = 0, MissY = 0;
  int Sound = 0;  // 0 no marker, 1 muted, 2 unmuted
  bool Continued = false, Demo = false;
  bool SkippedSettings = false;
  int64_t Serial = 0;  // grows when the best scores or the result change
  int16_t Cursor = 0;    // the title's row
  StagesReached Reached;  // the stages X continues from
  StagesReached Highest, ChosenStage;  // the stages Z may start at, and the chosen ones
  int Progress = -1;  // the side-scroller's gauge, in its pixels; -1 for none
  std::string BoardSet;  // the set the title names, if it names one
  std::string Note;      // a short line over the title

  bool operator==(const Scene&) const = default;
};

// The result of the last game, as the title shows it.
struct GameResult {
  int16_t Mode = 0;
  int32_t End = 0;   // a GameEnd
  int32_t Score = 0;
  bool NewBest = false;
  int16_t Runs[2] = {0, 0};  // the baseball game's
  int16_t Speed = 100;       // the game speed it was played at
};

class Overlay final : public FrameCompanion {
 public:
  Overlay(Language language, BitmapFont font);

  bool HoldsGame() const override { return standing_ != Standing::Nothing; }
  void FollowFrame(Game& game) override;

  // The player's sound settings, or null: a change of Muted shows the
  // marker for about a second.
  void WatchSound(const SoundSettings* sound) { sound_ = sound; }

  // A short line over the title for `frames` frames from the next one (a
  // key that cannot do its work now says why); an empty one takes the
  // line away.
  void TellOnTitle(std::string line, int frames = TitleNoteFrames);
  // The line standing over the title now, if any.
  std::string TitleNote() const { return noteLeft_ > 0 ? note_ : std::string(); }

  // The lines of the settings file that were skipped at start-up: named
  // at the foot of the picture for a few seconds from the next frame (the
  // terminal has them too).
  void TellSkippedSettings(const std::vector<SkippedLine>& lines);

  Language Speaks() const { return language_; }
  // The language from the next frame on (the options screen's choice).
  void Speak(Language language);
  // The keys the texts name: the ones bound, or the pad's buttons while
  // the pad is the input.
  void NameKeys(const KeyLabels& labels);
  const KeyLabels& KeysNamed() const { return labels_; }
  const BitmapFont& Font() const { return font_; }
  const OverlayLayer& Layer() const { return layer_; }
  const OverlayLayer& PauseNote() const { return pauseNote_; }
  Standing Stands() const { return standing_; }
  int MenuRow() const { return menuRow_; }
  // The entries of the menu standing (or last stood).
  const std::vector<MenuItem>& MenuItems() const { return *menu_; }

  // What the menu asked of the run since the last call: the options
  // screen, the end of the program, and the keys to hold on the frames
  // after this one (one list a frame), as the title's "start" hands it
  // the bunt key.
  bool TakeOptionsAsked() { return std::exchange(optionsAsked_, false); }
  bool TakeQuitAsked() { return std::exchange(quitAsked_, false); }
  // The board editor, asked for from the title's menu.
  bool TakeEditorAsked() { return std::exchange(editorAsked_, false); }
  // The title menu asked for the score tables.
  bool TakeTablesAsked() { return std::exchange(tablesAsked_, false); }
  // The title menu asked for the day's game.
  bool TakeDailyAsked() { return std::exchange(dailyAsked_, false); }
  // Whether the title's menu asked for the next board set since the last call.
  bool TakeNextSetAsked() { return std::exchange(nextSetAsked_, false); }
  std::vector<std::vector<int>> TakeKeysToHand() { return std::exchange(keysToHand_, {}); }
  // Back from a screen that stood in the game's place (the options, the
  // board editor, the score tables, the name entry): the keys held then
  // count as pressed only once let go, so the Esc that closed it opens no
  // menu, and the overlay is drawn afresh.
  void BackFromAScreen();
  int HelpPage() const { return helpPage_; }

  // The help's pages in a block-breaking mode: the keys and the first
  // block kinds, then the other kinds. The side-scroller, without blocks,
  // has one page: its keys and its enemies.
  static constexpr int HelpPages = 2;
  static int HelpPagesOf(int16_t mode) { return mode == ModeScroller ? 1 : HelpPages; }

 private:
  void TakeKeys(Game& game);
  void FollowEvents(const Game& game);
  void ReadBestScores(const Game& game);
  Scene SceneOf(const Game& game) const;
  void Draw(const Game& game);
  void DrawPauseNote();

  Language language_;
  BitmapFont font_;
  KeyLabels labels_;
  OverlayLayer layer_;
  OverlayLayer pauseNote_;
  const SoundSettings* sound_ = nullptr;

  Standing standing_ = Standing::Nothing;
  OverlayKeys keysBefore_;
  const std::vector<MenuItem>* menu_ = &GameMenu();
  int menuRow_ = 0;
  bool optionsAsked_ = false;
  bool quitAsked_ = false;
  bool editorAsked_ = false;
  bool tablesAsked_ = false;
  bool dailyAsked_ = false;
  bool nextSetAsked_ = false;
  std::vector<std::vector<int>> keysToHand_;
  int helpPage_ = 0;

  int64_t frames_ = 0;  // frames followed, for blinking
  int16_t modeBefore_ = -1;
  std::string setBefore_;  // the board set in play on the last frame
  int16_t speedBefore_ = 100;  // the game speed on the last frame
  // The best scores the title shows, by mode; nothing for a mode without a
  // file yet.
  std::array<std::optional<int64_t>, 8> bests_{};

  std::optional<GameResult> result_;
  int resultLeft_ = 0;
  Surface outPicture_;  // the scroller's last picture
  int outLeft_ = 0;
  int missLeft_ = 0;
  int missX_ = 0, missY_ = 0;
  int ballX_ = 0, ballY_ = 0, batterX_ = 0, batterY_ = 0;  // last frame's
  bool mutedBefore_ = false;
  bool soundSeen_ = false;
  int soundLeft_ = 0;
  int continuedLeft_ = 0;
  std::vector<SkippedLine> skippedSettings_;
  int skippedSettingsLeft_ = 0;
  std::string note_;  // see TellOnTitle
  int noteLeft_ = 0;
  int64_t serial_ = 0;  // see Scene::Serial
  std::optional<Scene> drawn_;  // what the layer shows now
};

// The parts of the overlay's picture, drawn by their own files.
struct Painter;
// The title's line of keys names continuing while the cursor stands on a
// row with a stage to continue from; each such row shows it after its best.
// Below the rules' speed, the speed stands beside the line of keys. A row
// whose mode has reached a stage past the first shows the stage Z starts at
// (`chosen`, up to `highest`).
void DrawTitleOverlay(const Painter& paint, Language language, const std::array<std::optional<int64_t>, 8>& bests,
                      const StagesReached& reached, int16_t cursor, int16_t speed = 100,
                      const StagesReached& highest = {}, const StagesReached& chosen = {});
// Where the title picture's label of the menu row ends (the best score is
// written after it), in the given language's set; -1 for a row without a
// best.
int TitleLabelEnd(int16_t row, Language language);
void DrawResult(const Painter& paint, Language language, const GameResult& result);
// A short line over the title, between its upper and lower rows (under
// the result while one stands there).
void DrawTitleNote(const Painter& paint, const std::string& line, bool underResult);
// Under the title's line of keys: the set key and the board set in play
// (an empty name: the shipped one).
void DrawBoardSetLine(const Painter& paint, Language language, const std::string& set);
// The board editor's key, on a plate at the right under the line of keys
// (a row lower when the board set's line reaches that far, or when the
// game speed's mark may stand there).
void DrawEditorKey(const Painter& paint, Language language, const std::string& set, bool speedMarked);
void DrawHelpPage(const Painter& paint, Language language, const Game& game, int page);
// The menu's entries, the row under its bar, in the middle of the
// playfield over a game (of the whole picture over the title).
void DrawMenu(const Painter& paint, Language language, const std::vector<MenuItem>& items, int row, bool overTitle);
// Where a banner that waits for a press stands: the middle of its prompt's
// line and the line's top; nothing while no banner waits.
std::optional<std::pair<int, int>> PromptPlace(const GameState& s);
void DrawBannerPrompt(const Painter& paint, Language language, std::pair<int, int> place);
// The side-scroller's gauge of the way to the goal: how many of its
// ScrollerGaugeLength pixels are filled at the view's place in the stage.
constexpr int ScrollerGaugeLength = 160;
int ScrollerGaugeFill(const GameState& s);
void DrawScrollerGauge(const Painter& paint, Language language, int fill);

// The lines that name the settings file's skipped lines: one a line, at
// most SkippedSettingsShown, then one that counts the rest.
std::vector<std::string> SkippedSettingsText(Language language, const std::vector<SkippedLine>& lines);

// The text of a game's result line ("ゲームオーバー  スコア 120  新記録!"),
// without the new-best part, which DrawResult adds in its own colour.
std::string ResultText(Language language, const GameResult& result);

}  // namespace pomute

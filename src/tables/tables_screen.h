// The score tables looked at from the title, between two frames of the
// player's game (the title stands still beneath and no recording holds
// these keys): the table of the mode under the title's cursor, left and
// right for the others, up and down to choose a game, Z to watch it, Esc
// back. A game watched plays its recording at the game's pace, with whose
// game it is over it; left and right make it 1x, 2x or 4x, P pauses, Esc
// (or its end) goes back to the table. A recording that does not replay
// to its game says so instead of playing something else. Each board set
// has tables of its own: those of the set in play are shown, its name
// below the rows, and a game watched plays on the set it was played on.
//
// With an online score board at hand, X turns from the player's own table
// to the board's over all time, the week and the day, and back; a game of
// the board is watched the same way, its recording fetched first.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>
#include <string>

#include "boardsets/set_boards.h"
#include "gfx/overlay_layer.h"
#include "gfx/screen.h"
#include "overlay/bitmap_font.h"
#include "overlay/language.h"
#include "overlay/overlay.h"
#include "overlay/painter.h"
#include "platform/headless_platform.h"
#include "platform/input_script.h"
#include "run/interlude.h"
#include "tables/online_boards.h"
#include "tables/score_table.h"

namespace pomute {

class TablesScreen final : public Interlude {
 public:
  TablesScreen(std::filesystem::path programDir, std::filesystem::path saveDir, Language language,
               const BitmapFont& font);
  ~TablesScreen() override;

  // Opens on the table of `mode` (the first table's for a mode without one).
  void Open(int16_t mode);
  // The tables of the board set `name` (empty: the shipped set, whose
  // tables are in the folder given at the start) from now on, kept under
  // `saveDir`; `own` are the player's sets the recordings may play on.
  void ShowSet(std::string name, std::filesystem::path saveDir, std::vector<PlayedSet> own);
  const std::filesystem::path& SaveDir() const { return saveDir_; }
  // The online board's games come from `source` (none: the own tables alone).
  void UseBoards(BoardSource* source);

  bool Standing() const override { return open_; }
  bool Busy() const override { return (watch_ != nullptr && !watchPaused_) || request_ >= 0; }
  // It reads the keyboard alone: its texts name the keys, never the pad's buttons.
  void NameKeys(const KeyLabels& labels) override {
    keys_ = labels;
    keys_.PadIsInput = false;
  }
  const Screen& Step(const HostEvents& events, RunHost& host, const Screen& last, bool& fresh) override;

  int16_t Mode() const { return mode_; }
  int Chosen() const { return chosen_; }
  bool Watching() const { return watch_ != nullptr; }
  const std::string& Note() const { return note_; }
  // The online board on show, if one is.
  std::optional<BoardPeriod> Board() const;
  const std::vector<BoardRow>& BoardRows() const { return rows_; }
  const std::string& BoardProblem() const { return boardProblem_; }

 private:
  struct Watch;
  void Load();
  void StartWatching(RunHost& host);
  void BeginWatch(const std::string& recording, uint32_t seed, const std::string& whose, RunHost& host);
  void AskBoard();
  void LookForAnswer(RunHost& host);
  void WatchFetched(const std::string& recording, RunHost& host);
  void DrawBoard(const Painter& paint, int left, int top, int width, int height);
  void StepWatch(const HostEvents& events, RunHost& host);
  void DrawTable(const Screen& last);
  void DrawWatch();

  std::filesystem::path programDir_, shippedSave_, saveDir_;
  std::string setName_;        // the set whose tables are shown (empty: the shipped one)
  std::vector<PlayedSet> own_;  // the player's sets, for the games watched
  Language language_;
  const BitmapFont& font_;
  KeyLabels keys_;
  bool open_ = false;
  int16_t mode_ = 0;
  ScoreTable table_;
  std::string problem_;  // the table file cannot be read
  int chosen_ = 0;
  std::string note_;     // why the game chosen cannot be watched
  std::unique_ptr<Watch> watch_;
  bool watchPaused_ = false;
  // The online board: 0 shows the own table, 1 to 3 the board's periods.
  BoardSource* boards_ = nullptr;
  int view_ = 0;
  std::vector<BoardRow> rows_;
  bool boardRead_ = false;      // rows_ holds the board on show
  std::string boardProblem_;    // the board could not be read
  int request_ = -1;            // waiting for the board or a recording
  bool askedRecording_ = false;
  std::string fetchedWhose_;    // over the game whose recording is asked for
  std::optional<std::string> fingerprint_;  // of the data here, once needed
  OverlayLayer layer_;
  Screen still_;
};

}  // namespace pomute

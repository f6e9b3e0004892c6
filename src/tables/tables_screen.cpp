/*
 * Shows the score tables and replays a chosen game over them. Step is the one entry for each
 * frame: a running watch takes the keys first, then an awaited answer from the online board is
 * looked for, then the table's own keys are handled and the picture is drawn into still_. view_
 * decides which list is on show, table_ or rows_, and chosen_ is an index into that list. A single
 * request_ serves both boards and recordings, with askedRecording_ telling which, so a new
 * question must drop the old one. Own and fetched recordings both end in BeginWatch.
 */
#include "tables/tables_screen.h"

#include <algorithm>

#include "gfx/compose.h"
#include "overlay/painter.h"
#include "overlay/texts.h"
#include "shell/frame_loop.h"
#include "shell/data_fingerprint.h"
#include "shell/game_speed.h"
#include "shell/stages_reached.h"
#include "tables/entry_replay.h"
#include "tables/table_files.h"
#include "tables/table_texts.h"

namespace pomute {

namespace {

// The panels are centred on this column of the overlay.
constexpr int kCentre = OverlayLayer::Width / 2;
constexpr int kFrameMs = 17;
// StepWatch stops the speed index at 2, the last one here, so a longer list needs that bound
// changed too.
constexpr int kSpeeds[] = {1, 2, 4};
// The games of an online board shown, as many as the own table's.
constexpr int kBoardRows = 10;
// view_ minus 1 is the index here, since view 0 is the own table.
constexpr BoardPeriod kPeriods[] = {BoardPeriod::All, BoardPeriod::Week, BoardPeriod::Day};

// A game of the board as an entry of the own tables, to be told the same way.
TableEntry AsEntry(const BoardRow& row) {
  TableEntry e;
  e.Score = row.Score;
  e.Name = row.Name;
  e.When = row.Date;
  e.Stage = static_cast<int16_t>(row.Stage);
  // The board's words for an ending must match exactly; a result that is none of these keeps the
  // End a new TableEntry starts with.
  if (row.Result == "all cleared") {
    e.End = Ending::Cleared;
  } else if (row.Result == "left") {
    e.End = Ending::Quit;
  } else if (row.Result == "goal") {
    e.End = Ending::Goal;
  } else if (row.Result == "out") {
    e.End = Ending::Out;
  }
  return e;
}

}  // namespace

// A game watched: its recording replayed headless as its entry was
// checked, on a simulated clock, as many frames a step as the host's
// clock has come to.
struct TablesScreen::Watch {
  std::unique_ptr<RecordingReplay> replay;
  Game& game() const { return replay->TheRun.Player(); }
  double due = 0;     // the host's clock at the next frame
  int speed = 0;      // index into kSpeeds
  std::string whose;
};

// shippedSave_ copies the folder before saveDir_ moves it away. Members are initialised in the
// order the class declares them, so shippedSave_ must stay declared before saveDir_.
TablesScreen::TablesScreen(std::filesystem::path programDir, std::filesystem::path saveDir, Language language,
                           const BitmapFont& font)
    : programDir_(std::move(programDir)),
      shippedSave_(saveDir),
      saveDir_(std::move(saveDir)),
      language_(language),
      font_(font) {}

// Defined here, where Watch is complete, because the unique_ptr to it must be able to delete it.
TablesScreen::~TablesScreen() = default;

// The view survives closing, so a screen left on a board opens on that board again and asks for
// fresh rows.
void TablesScreen::Open(int16_t mode) {
  mode_ = TableModeOf(mode) ? mode : TableModes().front().Mode;
  open_ = true;
  chosen_ = 0;
  Load();
  if (view_ > 0) AskBoard();
}

void TablesScreen::UseBoards(BoardSource* source) {
  // The old source has to drop its request before the pointer changes, as the number means nothing
  // to the new one. Going back to view 0 also keeps the rule that a board is on show only while
  // boards_ is set; AskBoard uses the pointer without a test.
  if (boards_ != nullptr && request_ >= 0) boards_->Forget(request_);
  boards_ = source;
  request_ = -1;
  view_ = 0;
}

std::optional<BoardPeriod> TablesScreen::Board() const {
  if (view_ == 0) return std::nullopt;
  return kPeriods[view_ - 1];
}

// Needs view_ above 0. The old rows go at once, so the screen shows that it is waiting instead of
// another mode's or period's games. The answer is picked up by LookForAnswer in a later Step.
void TablesScreen::AskBoard() {
  if (request_ >= 0) boards_->Forget(request_);
  rows_.clear();
  boardRead_ = false;
  boardProblem_.clear();
  note_.clear();
  askedRecording_ = false;
  request_ = boards_->Get(BoardPath(TableModeOf(mode_)->Word, kPeriods[view_ - 1], kBoardRows));
}

void TablesScreen::LookForAnswer(RunHost& host) {
  long status = 0;
  std::string body;
  if (request_ < 0 || !boards_->Take(request_, status, body)) return;
  // Cleared before the answer is used, so that the screen no longer counts as busy and a new
  // question can be asked.
  request_ = -1;
  if (askedRecording_) {
    askedRecording_ = false;
    if (status == 200) {
      WatchFetched(body, host);
    } else {
      // Status 0 means that no answer came from the board; any other status but 200 is told as a
      // missing recording.
      note_ = status == 0 ? SayBoard(BoardWords::Unreachable, language_) : SayTable(TableWords::NoRecording, language_);
    }
    return;
  }
  std::string why;
  if (status != 200) {
    boardProblem_ = SayBoard(BoardWords::Unreachable, language_);
  } else if (!ReadBoard(body, rows_, why)) {
    boardProblem_ = why;
  } else {
    boardRead_ = true;
  }
  // The choice may have moved while the rows were awaited. With no rows the upper bound is max(0,
  // -1) = 0, so chosen_ rests at 0 even for an empty list.
  chosen_ = std::clamp(chosen_, 0, std::max(0, static_cast<int>(rows_.size()) - 1));
}

void TablesScreen::WatchFetched(const std::string& recording, RunHost& host) {
  InputScript script;
  std::string why;
  if (!script.Parse(recording, why)) {
    note_ = SayTable(TableWords::NoRecording, language_);
    return;
  }
  // Played with other boards or enemies than these, it would play another game.
  const std::vector<std::string> head = script.LeadingComments();
  // Taken at the first fetched recording that parses and kept from then on, so later ones are
  // compared without going through the data again.
  if (!fingerprint_) fingerprint_ = DataFingerprint(programDir_);
  const auto seed = SeedOfRecording(head);
  if (!seed || DataFingerprintInHead(head) != fingerprint_) {
    note_ = SayTable(TableWords::Differs, language_);
    return;
  }
  BeginWatch(recording, *seed, fetchedWhose_, host);
}

void TablesScreen::ShowSet(std::string name, std::filesystem::path saveDir, std::vector<PlayedSet> own) {
  setName_ = std::move(name);
  // For the shipped set the folder passed in is ignored and the one from the constructor comes
  // back.
  saveDir_ = setName_.empty() ? shippedSave_ : std::move(saveDir);
  own_ = std::move(own);
  // A closed screen need not read anything now, since Open loads the table itself.
  if (open_) Load();
}

void TablesScreen::Load() {
  const TableRead read = ReadTable(saveDir_, mode_);
  table_ = read.Table;
  // Other outcomes leave problem_ empty, and a table without entries is then drawn as having no
  // games yet.
  problem_ = read.What == TableRead::Found::Bad || read.What == TableRead::Found::Unreadable ? read.Why : "";
  // The own table is read again even while a board is on show, but the choice is held within the
  // list the player sees.
  const size_t count = view_ > 0 ? rows_.size() : table_.Entries.size();
  chosen_ = std::clamp(chosen_, 0, std::max(0, static_cast<int>(count) - 1));
  note_.clear();
}

void TablesScreen::StartWatching(RunHost& host) {
  if (view_ > 0) {
    // While an answer is awaited a second press does nothing, so the first question is not lost.
    if (request_ >= 0 || chosen_ >= static_cast<int>(rows_.size())) return;
    const BoardRow& row = rows_[static_cast<size_t>(chosen_)];
    // Put together now, from the row chosen at this moment: the player may move to another row
    // before the recording arrives.
    fetchedWhose_ = SayWith(TableWords::Whose, language_, row.Name) + "   " + ModeName(mode_, language_) + "   " +
                    EntryScoreText(mode_, AsEntry(row), language_);
    note_.clear();
    request_ = boards_->Get(RecordingPath(row.Id));
    askedRecording_ = true;
    return;
  }
  if (table_.Entries.empty()) return;
  const TableEntry& e = table_.Entries[static_cast<size_t>(chosen_)];
  std::string why;
  const auto recording = ReadRecording(saveDir_, e, why);
  const Reproduces check = CheckEntry(programDir_, saveDir_, mode_, e, recording, why, own_);
  // Past this test the recording is there to be dereferenced, as a missing one has its own result.
  if (check != Reproduces::Yes) {
    note_ = SayTable(check == Reproduces::Missing ? TableWords::NoRecording : TableWords::Differs, language_);
    return;
  }
  BeginWatch(*recording, e.Seed,
             SayWith(TableWords::Whose, language_, e.Name) + "   " + ModeName(mode_, language_) + "   " +
                 EntryScoreText(mode_, e, language_),
             host);
}

void TablesScreen::BeginWatch(const std::string& recording, uint32_t seed, const std::string& whose, RunHost& host) {
  std::string why;
  auto watch = std::make_unique<Watch>();
  watch->replay = StartReplay(programDir_, saveDir_, recording, seed, own_, language_, why);
  // The new watch is built aside and put in place once its replay has started; if that fails, the
  // table stays on show.
  if (!watch->replay) return;
  // The first frame is due at once, at speed index 0, which is 1x.
  watch->due = host.PreciseClock();
  watch->whose = whose;
  watch_ = std::move(watch);
  watchPaused_ = false;
}

void TablesScreen::StepWatch(const HostEvents& events, RunHost& host) {
  Watch& w = *watch_;
  if (events.Pressed(GameKey::Menu) > 0) {
    // `w` refers to the object destroyed here, so the function has to return without touching it
    // again.
    watch_.reset();
    return;
  }
  if (events.Pressed(GameKey::Pause) > 0) {
    watchPaused_ = !watchPaused_;
    // Starting the count afresh keeps the time spent paused from being caught up in a burst of
    // frames.
    w.due = host.PreciseClock();
  }
  if (events.Pressed(GameKey::Right) > 0) w.speed = std::min(w.speed + 1, 2);
  if (events.Pressed(GameKey::Left) > 0) w.speed = std::max(w.speed - 1, 0);
  if (watchPaused_) return;
  const double now = host.PreciseClock();
  if (now < w.due) {
    // The clock counts milliseconds, as a frame adds 17 to it, and Sleep gets thousandths of that.
    // Waiting 5 ms at most lets the keys be read again soon.
    host.Sleep(static_cast<int32_t>(std::min(5.0, w.due - now) * 1000));
    return;
  }
  // The frames due at this speed, a few at most when the host fell behind.
  const double period = static_cast<double>(kFrameMs) / kSpeeds[w.speed];
  int run = 0;
  Run& game = w.replay->TheRun;
  // Speed changes how many frames fall due, not what a frame does: at 4x one is due every 4.25 ms.
  // At 1x and 200 ms behind, eight frames run and `due` has moved on by 136 ms; the remaining 64
  // ms are dropped below, so a slow host plays slower instead of falling further behind.
  while (now >= w.due && run < 8 && w.game().FrameCount < w.replay->Frames) {
    if (game.Step() == RunStep::Ended) {
      watch_.reset();
      return;
    }
    w.due += period;
    ++run;
  }
  if (now >= w.due) w.due = now + period;
  if (w.game().FrameCount >= w.replay->Frames) watch_.reset();
}

const Screen& TablesScreen::Step(const HostEvents& events, RunHost& host, const Screen& last, bool& fresh) {
  fresh = true;
  if (watch_) {
    StepWatch(events, host);
    if (watch_) {
      DrawWatch();
      return still_;
    }
    // The Menu press that ended the watch stops here and does not close the table as well. Loading
    // again also clears the note and checks the choice.
    Load();
    DrawTable(last);
    return still_;
  }
  if (boards_ != nullptr) LookForAnswer(host);
  // A recording that has just arrived may have started a watch, which is drawn in this same step.
  if (watch_) {
    DrawWatch();
    return still_;
  }
  const int count = static_cast<int>(view_ > 0 ? rows_.size() : table_.Entries.size());
  const auto& modes = TableModes();
  auto at = std::find_if(modes.begin(), modes.end(), [&](const TableMode& m) { return m.Mode == mode_; });
  // Relies on mode_ being one of the table modes, which Open sees to.
  const int index = static_cast<int>(at - modes.begin());
  const int n = static_cast<int>(modes.size());
  if (events.Pressed(GameKey::Menu) > 0) {
    open_ = false;
    // Without this a late answer would be waiting at the next opening, and Busy would stay true on
    // a closed screen.
    if (request_ >= 0) boards_->Forget(request_);
    request_ = -1;
    askedRecording_ = false;
    return still_;
  }
  if (events.Pressed(GameKey::Left) > 0 || events.Pressed(GameKey::Right) > 0) {
    const int by = events.Pressed(GameKey::Right) > 0 ? 1 : -1;
    // Adding n keeps the remainder from going negative: with 3 modes, left from the first gives (0
    // - 1 + 3) % 3 = 2, the last.
    mode_ = modes[static_cast<size_t>((index + by + n) % n)].Mode;
    chosen_ = 0;
    Load();
    if (view_ > 0) AskBoard();
  }
  if (boards_ != nullptr && events.Pressed(GameKey::Button2) > 0) {
    // Goes round from the own table through all time, week and day, and back: 0, 1, 2, 3, 0.
    view_ = (view_ + 1) % 4;
    chosen_ = 0;
    if (view_ > 0) {
      AskBoard();
    } else {
      // A recording still on its way would otherwise start playing over the own table.
      if (request_ >= 0) boards_->Forget(request_);
      request_ = -1;
      askedRecording_ = false;
      Load();
    }
  }
  // The note is about the game chosen before, so it goes when the choice moves.
  if (events.Pressed(GameKey::Up) > 0 && chosen_ > 0) --chosen_, note_.clear();
  if (events.Pressed(GameKey::Down) > 0 && chosen_ + 1 < count) ++chosen_, note_.clear();
  if (events.Pressed(GameKey::Button1) > 0 || events.Entered) StartWatching(host);
  if (watch_) {
    DrawWatch();
  } else {
    DrawTable(last);
  }
  return still_;
}

void TablesScreen::DrawTable(const Screen& last) {
  layer_.Clear();
  const Painter paint{layer_, font_, &keys_};
  const int width = 720, top = 24, height = 464;
  paint.FramedPlate(kCentre - width / 2, top, width, height, PlateSolid, PlateEdge);
  const std::string heading =
      view_ > 0 ? std::string(SayBoard(BoardWords::Heading, language_)) + " " + PeriodName(kPeriods[view_ - 1], language_)
                : std::string(SayTable(TableWords::TablesHeading, language_));
  paint.CentredText(kCentre, top + 10, heading + "  ← " + ModeName(mode_, language_) + " →", InkGold, 2);
  const int left = kCentre - width / 2 + 20;
  if (boards_ != nullptr) {
    const std::string key = paint.Keyed(SayBoard(BoardWords::SwitchKey, language_), language_);
    paint.Text(kCentre + width / 2 - 20 - paint.Width(key), top + 44, key, InkGold);
  }
  int y = top + 64;
  if (view_ > 0) {
    DrawBoard(paint, left, top, width, height);
  } else if (!problem_.empty()) {
    paint.Text(left, y, problem_, InkRed);
  } else if (table_.Entries.empty()) {
    paint.CentredText(kCentre, y + 40, SayTable(TableWords::NoGames, language_), InkWhite);
  }
  // Rows stand 30 pixels apart from y 88, so the tenth starts at 358, above the set's name at 398,
  // the note at 428 and the keys at 458. More rows, or taller ones, would run into these.
  for (size_t i = 0; view_ == 0 && i < table_.Entries.size(); ++i, y += 30) {
    const TableEntry& e = table_.Entries[i];
    const bool here = static_cast<int>(i) == chosen_;
    const Pixel ink = here ? InkGold : InkWhite;
    if (here) paint.Plate(left - 8, y - 4, width - 24, BitmapFont::Height + 8, PlateDim);
    paint.Text(left, y, std::to_string(i + 1) + ".", ink);
    paint.Text(left + 36, y, EntryScoreText(mode_, e, language_), ink);
    paint.Text(left + 180, y, e.Name, ink);
    paint.Text(left + 310, y, LocalTimeText(e.When), ink);
    std::string ended = EntryEndingText(e, language_);
    // The speed is told just for games played at another speed than the rules'.
    if (e.Speed != RulesSpeed) ended += "  " + SpeedMark(static_cast<int16_t>(e.Speed));
    paint.Text(left + 480, y, ended, ink);
  }
  // A player's set names itself below its own ten rows; the shipped set's
  // tables, and the online board's (of the shipped set alone), look as
  // they always have.
  if (!setName_.empty() && view_ == 0) {
    paint.CentredText(kCentre, top + height - 90, SayWith(TableWords::BoardsOf, language_, setName_), InkGold);
  }
  if (!note_.empty()) paint.CentredText(kCentre, top + height - 60, note_, InkRed);
  paint.CentredText(kCentre, top + height - 30, paint.Keyed(SayTable(TableWords::TablesKeys, language_), language_), InkWhite);
  // The overlay goes on last, over the picture of the game beneath, which is composed anew since
  // still_ holds the previous drawing.
  ComposeShown(last, still_.BackBuffer);
  LayOver(still_.BackBuffer, layer_);
}

void TablesScreen::DrawBoard(const Painter& paint, int left, int top, int width, int height) {
  int y = top + 64;
  // The order matters: a failed board also has boardRead_ false, and would look as if it were
  // still awaited if that were tested first.
  if (!boardProblem_.empty()) {
    paint.Text(left, y, boardProblem_, InkRed);
  } else if (!boardRead_) {
    paint.CentredText(kCentre, y + 40, SayBoard(BoardWords::Waiting, language_), InkWhite);
  } else if (rows_.empty()) {
    paint.CentredText(kCentre, y + 40, SayBoard(BoardWords::NoGames, language_), InkWhite);
  }
  for (size_t i = 0; i < rows_.size(); ++i, y += 30) {
    const BoardRow& row = rows_[i];
    const TableEntry e = AsEntry(row);
    const bool here = static_cast<int>(i) == chosen_;
    const Pixel ink = here ? InkGold : InkWhite;
    if (here) paint.Plate(left - 8, y - 4, width - 24, BitmapFont::Height + 8, PlateDim);
    // A row without a rank above 0 is numbered by its position.
    paint.Text(left, y, std::to_string(row.Rank > 0 ? row.Rank : static_cast<int64_t>(i + 1)) + ".", ink);
    paint.Text(left + 36, y, EntryScoreText(mode_, e, language_), ink);
    paint.Text(left + 180, y, e.Name, ink);
    paint.Text(left + 310, y, LocalTimeText(e.When), ink);
    paint.Text(left + 480, y, EntryEndingText(e, language_), ink);
  }
  // Uses the same line as note_, which StartWatching clears when it asks for a recording.
  if (request_ >= 0 && askedRecording_)
    paint.CentredText(kCentre, top + height - 60, SayBoard(BoardWords::Waiting, language_), InkWhite);
}

void TablesScreen::DrawWatch() {
  const Watch& w = *watch_;
  ComposeShown(w.game().Picture, still_.BackBuffer);
  layer_.Clear();
  const Painter paint{layer_, font_, &keys_};
  paint.FramedPlate(8, 8, paint.Width(w.whose) + 16, BitmapFont::Height + 8, PlateDim, PlateEdge);
  paint.Text(16, 12, w.whose, InkGold);
  std::string speed = watchPaused_ ? SayTable(TableWords::SpeedPaused, language_)
                                   : std::to_string(kSpeeds[w.speed]) + "x";
  speed += "   " + paint.Keyed(SayTable(TableWords::WatchKeys, language_), language_);
  // Ends 8 pixels above the bottom of the 512, as the upper plate starts 8 below the top.
  paint.FramedPlate(8, 512 - BitmapFont::Height - 16, paint.Width(speed) + 16, BitmapFont::Height + 8, PlateDim,
                    PlateEdge);
  paint.Text(16, 512 - BitmapFont::Height - 12, speed, InkWhite);
  LayOver(still_.BackBuffer, layer_);
}

}  // namespace pomute

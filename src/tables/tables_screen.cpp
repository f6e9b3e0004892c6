#include "tables/tables_screen.h"

#include <algorithm>

#include "gfx/compose.h"
#include "overlay/painter.h"
#include "overlay/texts.h"
#include "shell/frame_loop.h"
#include "shell/game_speed.h"
#include "shell/stages_reached.h"
#include "tables/entry_replay.h"
#include "tables/table_files.h"
#include "tables/table_texts.h"

namespace pomute {

namespace {

constexpr int kCentre = OverlayLayer::Width / 2;
constexpr int kFrameMs = 17;
constexpr int kSpeeds[] = {1, 2, 4};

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

TablesScreen::TablesScreen(std::filesystem::path programDir, std::filesystem::path saveDir, Language language,
                           const BitmapFont& font)
    : programDir_(std::move(programDir)),
      shippedSave_(saveDir),
      saveDir_(std::move(saveDir)),
      language_(language),
      font_(font) {}

TablesScreen::~TablesScreen() = default;

void TablesScreen::Open(int16_t mode) {
  mode_ = TableModeOf(mode) ? mode : TableModes().front().Mode;
  open_ = true;
  chosen_ = 0;
  Load();
}

void TablesScreen::ShowSet(std::string name, std::filesystem::path saveDir, std::vector<PlayedSet> own) {
  setName_ = std::move(name);
  saveDir_ = setName_.empty() ? shippedSave_ : std::move(saveDir);
  own_ = std::move(own);
  if (open_) Load();
}

void TablesScreen::Load() {
  const TableRead read = ReadTable(saveDir_, mode_);
  table_ = read.Table;
  problem_ = read.What == TableRead::Found::Bad || read.What == TableRead::Found::Unreadable ? read.Why : "";
  chosen_ = std::clamp(chosen_, 0, std::max(0, static_cast<int>(table_.Entries.size()) - 1));
  note_.clear();
}

void TablesScreen::StartWatching(RunHost& host) {
  if (table_.Entries.empty()) return;
  const TableEntry& e = table_.Entries[static_cast<size_t>(chosen_)];
  std::string why;
  const auto recording = ReadRecording(saveDir_, e, why);
  const Reproduces check = CheckEntry(programDir_, saveDir_, mode_, e, recording, why, own_);
  if (check != Reproduces::Yes) {
    note_ = SayTable(check == Reproduces::Missing ? TableWords::NoRecording : TableWords::Differs, language_);
    return;
  }
  auto watch = std::make_unique<Watch>();
  watch->replay = StartReplay(programDir_, saveDir_, *recording, e.Seed, own_, language_, why);
  if (!watch->replay) return;
  watch->due = host.PreciseClock();
  watch->whose = SayWith(TableWords::Whose, language_, e.Name) + "   " + ModeName(mode_, language_) + "   " +
                 EntryScoreText(mode_, e, language_);
  watch_ = std::move(watch);
  watchPaused_ = false;
}

void TablesScreen::StepWatch(const HostEvents& events, RunHost& host) {
  Watch& w = *watch_;
  if (events.Pressed(GameKey::Menu) > 0) {
    watch_.reset();
    return;
  }
  if (events.Pressed(GameKey::Pause) > 0) {
    watchPaused_ = !watchPaused_;
    w.due = host.PreciseClock();
  }
  if (events.Pressed(GameKey::Right) > 0) w.speed = std::min(w.speed + 1, 2);
  if (events.Pressed(GameKey::Left) > 0) w.speed = std::max(w.speed - 1, 0);
  if (watchPaused_) return;
  const double now = host.PreciseClock();
  if (now < w.due) {
    host.Sleep(static_cast<int32_t>(std::min(5.0, w.due - now) * 1000));
    return;
  }
  // The frames due at this speed, a few at most when the host fell behind.
  const double period = static_cast<double>(kFrameMs) / kSpeeds[w.speed];
  int run = 0;
  Run& game = w.replay->TheRun;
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
    Load();
    DrawTable(last);
    return still_;
  }
  const int count = static_cast<int>(table_.Entries.size());
  const auto& modes = TableModes();
  auto at = std::find_if(modes.begin(), modes.end(), [&](const TableMode& m) { return m.Mode == mode_; });
  const int index = static_cast<int>(at - modes.begin());
  const int n = static_cast<int>(modes.size());
  if (events.Pressed(GameKey::Menu) > 0) {
    open_ = false;
    return still_;
  }
  if (events.Pressed(GameKey::Left) > 0 || events.Pressed(GameKey::Right) > 0) {
    const int by = events.Pressed(GameKey::Right) > 0 ? 1 : -1;
    mode_ = modes[static_cast<size_t>((index + by + n) % n)].Mode;
    chosen_ = 0;
    Load();
  }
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
  paint.CentredText(kCentre, top + 10,
                    std::string(SayTable(TableWords::TablesHeading, language_)) + "  ← " + ModeName(mode_, language_) + " →",
                    InkGold, 2);
  // A player's set names itself below the ten rows; the shipped set's
  // tables look as they always have.
  if (!setName_.empty()) {
    paint.CentredText(kCentre, top + height - 90, SayWith(TableWords::BoardsOf, language_, setName_), InkGold);
  }
  const int left = kCentre - width / 2 + 20;
  int y = top + 64;
  if (!problem_.empty()) {
    paint.Text(left, y, problem_, InkRed);
  } else if (table_.Entries.empty()) {
    paint.CentredText(kCentre, y + 40, SayTable(TableWords::NoGames, language_), InkWhite);
  }
  for (size_t i = 0; i < table_.Entries.size(); ++i, y += 30) {
    const TableEntry& e = table_.Entries[i];
    const bool here = static_cast<int>(i) == chosen_;
    const Pixel ink = here ? InkGold : InkWhite;
    if (here) paint.Plate(left - 8, y - 4, width - 24, BitmapFont::Height + 8, PlateDim);
    paint.Text(left, y, std::to_string(i + 1) + ".", ink);
    paint.Text(left + 36, y, EntryScoreText(mode_, e, language_), ink);
    paint.Text(left + 180, y, e.Name, ink);
    paint.Text(left + 310, y, LocalTimeText(e.When), ink);
    std::string ended = EntryEndingText(e, language_);
    if (e.Speed != RulesSpeed) ended += "  " + SpeedMark(static_cast<int16_t>(e.Speed));
    paint.Text(left + 480, y, ended, ink);
  }
  if (!note_.empty()) paint.CentredText(kCentre, top + height - 60, note_, InkRed);
  paint.CentredText(kCentre, top + height - 30, paint.Keyed(SayTable(TableWords::TablesKeys, language_), language_), InkWhite);
  ComposeShown(last, still_.BackBuffer);
  LayOver(still_.BackBuffer, layer_);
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
  paint.FramedPlate(8, 512 - BitmapFont::Height - 16, paint.Width(speed) + 16, BitmapFont::Height + 8, PlateDim,
                    PlateEdge);
  paint.Text(16, 512 - BitmapFont::Height - 12, speed, InkWhite);
  LayOver(still_.BackBuffer, layer_);
}

}  // namespace pomute

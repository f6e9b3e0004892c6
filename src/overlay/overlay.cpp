#include "overlay/overlay.h"

#include <algorithm>

#include "gfx/compose.h"
#include "gfx/paused_marker.h"
#include "modes/leave_game.h"
#include "overlay/painter.h"
#include "overlay/texts.h"
#include "shell/best_score.h"
#include "shell/game_speed.h"

namespace pomute {

namespace {

// Every key counted as held: a key held as a menu or the help opens must
// be let go before it counts as pressed there.
OverlayKeys AllHeld() {
  OverlayKeys k;
  k.Menu = k.Help = k.Up = k.Down = k.Left = k.Right = k.Choose = k.ButtonHeld = true;
  return k;
}

bool KeepsBest(int16_t mode) { return BestScoreFor(mode).has_value(); }

// The text, or as much of it as fits in `width` followed by "...", cut
// between two characters.
std::string CutToWidth(const Painter& paint, const std::string& text, int width) {
  if (paint.Width(text) <= width) return text;
  std::string cut = text;
  while (!cut.empty() && paint.Width(cut + "...") > width) {
    // The last character goes whole: its continuation bytes, then its first.
    while (!cut.empty() && (static_cast<unsigned char>(cut.back()) & 0xC0) == 0x80) cut.pop_back();
    if (!cut.empty()) cut.pop_back();
  }
  return cut + "...";
}

}  // namespace

// The pause note needs the language and the font, so it is drawn in the body, after both are set.
// Neither changes later, so once is enough.
Overlay::Overlay(Language language, BitmapFont font) : language_(language), font_(std::move(font)) {
  DrawPauseNote();
}

void Overlay::Speak(Language language) {
  if (language == language_) return;
  language_ = language;
  DrawPauseNote();
  drawn_.reset();
}

void Overlay::NameKeys(const KeyLabels& labels) {
  if (labels == labels_) return;
  labels_ = labels;
  DrawPauseNote();
  drawn_.reset();
}

void Overlay::TellSkippedSettings(const std::vector<SkippedLine>& lines) {
  skippedSettings_ = lines;
  skippedSettingsLeft_ = lines.empty() ? 0 : SkippedSettingsFrames;
}

std::vector<std::string> SkippedSettingsText(Language language, const std::vector<SkippedLine>& lines) {
  auto with = [&](Words words, size_t number) {
    std::string text = Say(words, language);
    const size_t hash = text.find('#');
    if (hash != std::string::npos) text.replace(hash, 1, std::to_string(number));
    return text;
  };
  std::vector<std::string> said;
  for (size_t i = 0; i < lines.size() && i < SkippedSettingsShown; ++i)
    said.push_back(with(Words::SettingsLineSkipped, static_cast<size_t>(lines[i].Line)) + ": " + lines[i].What);
  if (lines.size() > SkippedSettingsShown) said.push_back(with(Words::MoreSettingsSkipped, lines.size() - SkippedSettingsShown));
  return said;
}

void Overlay::TellOnTitle(std::string line, int frames) {
  note_ = std::move(line);
  noteLeft_ = note_.empty() ? 0 : frames;
}

void Overlay::FollowFrame(Game& game) {
  ++frames_;
  TakeKeys(game);
  FollowEvents(game);
  const GameState& s = game.State;
  // The bests shown are the board set's: a set chosen on the title brings
  // its own, and so does a change of the game speed.
  if (s.GameMode == ModeTitle &&
      (modeBefore_ != ModeTitle || game.BoardSetName != setBefore_ || game.Speed != speedBefore_))
    ReadBestScores(game);
  setBefore_ = game.BoardSetName;
  speedBefore_ = game.Speed;
  modeBefore_ = s.GameMode;
  if (sound_ != nullptr) {
    if (soundSeen_ && sound_->Muted != mutedBefore_) soundLeft_ = SoundMarkFrames;
    mutedBefore_ = sound_->Muted;
    soundSeen_ = true;
  }
  Draw(game);
  game.Picture.Overlay = layer_.Empty() ? nullptr : &layer_;
  game.Picture.PauseNote = &pauseNote_;
  resultLeft_ = std::max(0, resultLeft_ - 1);
  outLeft_ = std::max(0, outLeft_ - 1);
  missLeft_ = std::max(0, missLeft_ - 1);
  soundLeft_ = std::max(0, soundLeft_ - 1);
  continuedLeft_ = s.GameMode == ModeTitle ? 0 : std::max(0, continuedLeft_ - 1);
  skippedSettingsLeft_ = std::max(0, skippedSettingsLeft_ - 1);
  noteLeft_ = s.GameMode == ModeTitle ? std::max(0, noteLeft_ - 1) : 0;
  ballX_ = static_cast<int>(s.Ball.X);
  ballY_ = static_cast<int>(s.Ball.Y);
  batterX_ = (s.Player.X + s.Player.Right) / 2;
  batterY_ = s.Player.Y;
}

void Overlay::TakeKeys(Game& game) {
  const bool inGame = game.State.GameMode != ModeTitle;
  if (standing_ == Standing::Nothing) {
    const OverlayKeys now = ReadMenuKeys(game.Machine);
    const OverlayKeys press = Pressed(now, keysBefore_);
    keysBefore_ = now;
    if (press.Menu) {
      standing_ = Standing::Menu;
      menu_ = inGame ? &GameMenu() : &TitleMenu();
      menuRow_ = 0;
      keysBefore_ = AllHeld();
    } else if (press.Help) {
      standing_ = Standing::Help;
      helpPage_ = 0;
      keysBefore_ = AllHeld();
    }
    return;
  }
  const OverlayKeys now = ReadAllKeys(game.Machine);
  const OverlayKeys press = Pressed(now, keysBefore_);
  keysBefore_ = now;
  switch (standing_) {
    case Standing::Menu: {
      if (press.Menu) {
        standing_ = Standing::Nothing;
        break;
      }
      // A move comes before a choice made in the same frame.
      const int last = static_cast<int>(menu_->size()) - 1;
      if (press.Up) menuRow_ = std::max(0, menuRow_ - 1);
      if (press.Down) menuRow_ = std::min(last, menuRow_ + 1);
      if (!press.Choose) break;
      switch ((*menu_)[static_cast<size_t>(menuRow_)].Choice) {
        case MenuChoice::Continue:
          // The game goes on once the button is let go, so that the press
          // does not bunt too.
          standing_ = Standing::WaitingForRelease;
          break;
        case MenuChoice::ToTitle:
          LeaveGame(game);
          standing_ = Standing::Nothing;
          break;
        case MenuChoice::Options:
          optionsAsked_ = true;
          keysBefore_ = AllHeld();
          break;
        case MenuChoice::Start:
          // The title takes the bunt key on the next frame as its own
          // choice of the row under the cursor.
          standing_ = Standing::Nothing;
          keysToHand_ = {{VkZ}};
          break;
        case MenuChoice::Help:
          standing_ = Standing::Help;
          helpPage_ = 0;
          keysBefore_ = AllHeld();
          break;
        case MenuChoice::Quit:
          quitAsked_ = true;
          keysBefore_ = AllHeld();
          break;
        case MenuChoice::Tables:
          // They stand between the frames; the title is as it was after.
          tablesAsked_ = true;
          standing_ = Standing::Nothing;
          keysBefore_ = AllHeld();
          break;
        case MenuChoice::EditBoards:
          // The title stands as it was once the editor closes; the keys
          // held then count only once let go.
          editorAsked_ = true;
          standing_ = Standing::Nothing;
          keysBefore_ = AllHeld();
          break;
        case MenuChoice::Daily:
          // The menu goes, so that the title says what comes of it.
          dailyAsked_ = true;
          standing_ = Standing::Nothing;
          keysBefore_ = AllHeld();
          break;
        case MenuChoice::NextBoardSet:
          // The menu goes, so that the title shows the set now in play.
          nextSetAsked_ = true;
          standing_ = Standing::Nothing;
          keysBefore_ = AllHeld();
          break;
      }
      break;
    }
    case Standing::Help:
      if (press.Menu || press.Help) {
        standing_ = Standing::Nothing;
        break;
      }
      if (press.Left) helpPage_ = std::max(0, helpPage_ - 1);
      if (press.Right) helpPage_ = std::min(HelpPagesOf(game.State.GameMode) - 1, helpPage_ + 1);
      if (press.Choose) {
        if (helpPage_ + 1 < HelpPagesOf(game.State.GameMode)) {
          ++helpPage_;
        } else {
          standing_ = Standing::WaitingForRelease;
        }
      }
      break;
    case Standing::WaitingForRelease:
      if (!now.ButtonHeld) standing_ = Standing::Nothing;
      break;
    case Standing::Nothing:
      break;
  }
}

void Overlay::BackFromAScreen() {
  keysBefore_ = AllHeld();
  drawn_.reset();
}

void Overlay::FollowEvents(const Game& game) {
  const GameState& s = game.State;
  for (const FrameEvent& e : game.Events.List()) {
    switch (e.Kind) {
      case GameEvent::BallLost:
        missLeft_ = MissFrames;
        missX_ = std::clamp(ballX_, 40, 472);
        missY_ = 384;
        break;
      case GameEvent::TitleContinue:
        continuedLeft_ = ContinuedFrames;
        break;
      case GameEvent::BatterCrushed:
        missLeft_ = MissFrames;
        missX_ = std::clamp(batterX_, 40, 472);
        missY_ = std::clamp(batterY_ - 48, 8, 440);
        break;
      case GameEvent::GameEnded: {
        GameResult r;
        r.Mode = static_cast<int16_t>(e.Extra);
        r.End = e.Detail;
        r.Score = e.Value;
        r.NewBest = KeepsBest(r.Mode) && e.Value > e.Best;
        // As the save judges it: against the whole best the title read (the
        // event carries the 16 bits the panel shows), and none over a file
        // that could not be read, which is never replaced.
        if (game.ChosenBest.Mode == r.Mode) {
          const BestScoreRead& read = game.ChosenBest;
          const int64_t best = read.What == BestScoreRead::Found::Number ? read.Value : 0;
          r.NewBest = KeepsBest(r.Mode) && read.What != BestScoreRead::Found::Unreadable && e.Value > best;
        }
        r.Runs[0] = s.Teams[0].Runs;
        r.Runs[1] = s.Teams[1].Runs;
        r.Speed = game.Speed;
        result_ = r;
        resultLeft_ = ResultFrames;
        ++serial_;
        missLeft_ = 0;
        if (e.Detail == static_cast<int32_t>(GameEnd::ScrollerOut)) {
          game.Picture.Compose(outPicture_);
          outLeft_ = OutHoldFrames;
        }
        break;
      }
      default:
        break;
    }
  }
}

void Overlay::ReadBestScores(const Game& game) {
  ++serial_;
  for (int16_t mode = 0; mode < static_cast<int16_t>(bests_.size()); ++mode) {
    bests_[static_cast<size_t>(mode)].reset();
    // The bests of the game's speed: with the assist on, its own.
    const auto file = BestScoreFileOf(mode, game.Speed);
    if (!file) continue;
    // Only a file holding a number shows; a fresh player's title shows none.
    const BestScoreRead read = ReadBestScoreFile(game.SaveDir / *file);
    if (read.What == BestScoreRead::Found::Number) bests_[static_cast<size_t>(mode)] = read.Value;
  }
}

Scene Overlay::SceneOf(const Game& game) const {
  const GameState& s = game.State;
  Scene scene;
  scene.Stands = standing_;
  scene.Row = standing_ == Standing::Menu ? menuRow_ : standing_ == Standing::Help ? helpPage_ : 0;
  scene.Mode = s.GameMode;
  scene.Serial = serial_;
  if (s.GameMode == ModeTitle) {
    scene.Cursor = s.Title.Cursor;
    scene.Reached = game.Reached;
    scene.Highest = game.Highest;
    scene.ChosenStage = game.ChosenStage;
    scene.Out = outLeft_ > 0;
    scene.Result = result_.has_value() && resultLeft_ > 0;
    if (game.ChoosesBoardSet || !game.BoardSetName.empty())
      scene.BoardSet = game.BoardSetName.empty() ? Say(Words::ShippedSet, language_) : game.BoardSetName;
    if (noteLeft_ > 0) scene.Note = note_;
  } else {
    // The prompt blinks: on for 24 frames, off for 12.
    scene.Prompt = PromptPlace(s).has_value() && frames_ % 36 < 24;
    if (s.GameMode == ModeScroller) scene.Progress = ScrollerGaugeFill(s);
    // "ミス" flashes: on for six frames, off for two.
    scene.Miss = missLeft_ > 0 && (MissFrames - missLeft_) % 8 < 6;
    if (scene.Miss) {
      scene.MissX = missX_;
      scene.MissY = missY_;
    }
  }
  if (soundLeft_ > 0 && sound_ != nullptr) scene.Sound = sound_->Muted ? 1 : 2;
  scene.Continued = continuedLeft_ > 0 && s.GameMode != ModeTitle;
  scene.Demo = game.IsDemo;
  scene.SkippedSettings = skippedSettingsLeft_ > 0;
  return scene;
}

void Overlay::Draw(const Game& game) {
  const Scene scene = SceneOf(game);
  if (drawn_ && *drawn_ == scene) return;
  drawn_ = scene;
  layer_.Clear();
  const Painter paint{layer_, font_, &labels_};
  const GameState& s = game.State;
  if (standing_ == Standing::Menu) {
    DrawMenu(paint, language_, *menu_, menuRow_, s.GameMode == ModeTitle);
  } else if (standing_ == Standing::Help) {
    DrawHelpPage(paint, language_, game, helpPage_);
  } else if (s.GameMode == ModeTitle) {
    if (outLeft_ > 0) {
      // The scroller's last picture stands a moment over the title.
      layer_.Use(0, 0, OverlayLayer::Width, OverlayLayer::Height);
      layer_.CopyOpaque(0, 0, outPicture_, 0, 0, OverlayLayer::Width, OverlayLayer::Height);
      paint.OutlinedText(256 - paint.Width(Say(Words::Out, language_), 3) / 2, 200, Say(Words::Out, language_),
                         InkRed, 3);
    } else {
      DrawTitleOverlay(paint, language_, bests_, game.Reached, s.Title.Cursor, game.Speed, game.Highest,
                       game.ChosenStage);
      if (!scene.BoardSet.empty()) DrawBoardSetLine(paint, language_, scene.BoardSet);
      DrawEditorKey(paint, language_, scene.BoardSet, game.Speed != RulesSpeed);
      if (scene.Result) DrawResult(paint, language_, *result_);
      if (!scene.Note.empty()) DrawTitleNote(paint, scene.Note, scene.Result);
    }
  } else {
    if (scene.Prompt) DrawBannerPrompt(paint, language_, *PromptPlace(s));
    if (scene.Progress >= 0) DrawScrollerGauge(paint, language_, scene.Progress);
    if (scene.Miss) {
      const char* miss = Say(Words::Miss, language_);
      paint.OutlinedText(missX_ - paint.Width(miss, 2) / 2, missY_, miss, InkRed, 2);
    }
  }
  // A game continued from the stage it reached says so for a while.
  if (scene.Continued) {
    const char* note = Say(Words::Continued, language_);
    paint.FramedPlate(8, 40, paint.Width(note) + 16, BitmapFont::Height + 8, PlateSolid, PlateEdge);
    paint.Text(16, 44, note, InkGold);
  }
  // A demo (a game that keeps no records) is marked as one all along.
  if (scene.Demo) {
    const char* mark = Say(Words::Demo, language_);
    const int width = paint.Width(mark, 2) + 16;
    paint.FramedPlate(512 - width - 8, 8, width, 2 * BitmapFont::Height + 8, PlateDim, PlateEdge);
    paint.Text(512 - width, 12, mark, InkGold, 2);
  }
  // The settings file's skipped lines, at the foot of the picture over
  // whatever stands there, each cut to the picture's width.
  if (scene.SkippedSettings) {
    const std::vector<std::string> said = SkippedSettingsText(language_, skippedSettings_);
    const int lineHeight = BitmapFont::Height + 2;
    const int height = static_cast<int>(said.size()) * lineHeight + 10;
    const int top = OverlayLayer::Height - 8 - height;
    paint.FramedPlate(8, top, OverlayLayer::Width - 16, height, PlateSolid, InkRed);
    for (size_t i = 0; i < said.size(); ++i)
      paint.Text(16, top + 5 + static_cast<int>(i) * lineHeight, CutToWidth(paint, said[i], OverlayLayer::Width - 32),
                 InkWhite);
  }
  if (scene.Sound != 0) {
    const char* mark = Say(scene.Sound == 1 ? Words::Muted : Words::Unmuted, language_);
    paint.FramedPlate(8, 8, paint.Width(mark) + 16, BitmapFont::Height + 8, PlateSolid, PlateEdge);
    paint.Text(16, 12, mark, InkWhite);
  }
}

void Overlay::DrawPauseNote() {
  pauseNote_.Clear();
  const Painter paint{pauseNote_, font_, &labels_};
  std::string note = paint.Keyed(Say(Words::PauseKeys, language_), language_);
  // The marker's own word is Japanese; an English player is told too.
  if (language_ == Language::English) note = std::string(Say(Words::Paused, language_)) + ": " + note;
  const MarkerBox box = PausedMarkerBox();
  const int width = paint.Width(note) + 20;
  const int top = box.Y + box.Height + 6;
  paint.FramedPlate(256 - width / 2, top, width, BitmapFont::Height + 10, PlateSolid, PlateEdge);
  paint.CentredText(256, top + 5, note, InkWhite);
}

}  // namespace pomute

#include "run/run.h"

#include <algorithm>

#include "gfx/compose.h"
#include "run/run_options.h"
#include "shell/data_fingerprint.h"
#include "shell/game_speed.h"
#include "shell/title.h"

namespace pomute {

Run::Run(RunHost& host) : host_(host), input_(host), pause_(host, input_) {}

Run::~Run() = default;

int Run::Start(RunSetup setup, std::string& error) {
  input_.ControlSound(setup.Sound, std::move(setup.MuteChanged));
  pause_.PauseOnFocusLoss(setup.PauseOnFocusLoss);
  sets_ = std::move(setup.Sets);
  if (sets_.empty()) sets_.push_back(PlayedSet{});
  sets_[0].Name.clear();
  sets_[0].SaveDir = setup.SaveDir;
  setInPlay_ = setup.SetInPlay < sets_.size() ? setup.SetInPlay : 0;
  replaying_ = setup.Replaying || setup.Script.has_value();
  notes_ = std::move(setup.Notes);
  Platform* input = &input_;
  // The pointer holds keys as the keyboard does, before anything reads
  // them: a script plays over it, and the recorder keeps what it held. It
  // stands even while off, for the options screen may turn it on.
  pointer_ = std::make_unique<PointerSteering>(input_, host_, [this] { return AimOfPointer(); });
  pointer_->TurnOn(setup.Pointer);
  pointerByDefault_ = setup.PointerByDefault;
  input = pointer_.get();
  if (setup.Script) {
    notes_ = setup.Script->Notes();
    script_ = std::make_unique<ScriptedInput>(*input, std::move(*setup.Script));
    input = script_.get();
  }
  // The gate stands whenever there are demos: the options screen may set
  // an idle time later.
  if (setup.DemoIdleFrames >= 0 && !setup.Demos.empty()) {
    gate_ = std::make_unique<InputGate>(*input);
    input = gate_.get();
  }
  // The head of a recording, and of the tape, notes what a replay must
  // start from: the stages reached, the data the game plays with and the
  // board set, unless it is the shipped one.
  const bool tapes = setup.Tapes && setup.PlayDemo == nullptr;
  std::vector<std::string> head;
  if (!setup.RecordFile.empty() || tapes) {
    fingerprintLine_ = DataFingerprintHeadLine(DataFingerprint(setup.ProgramDir));
    head = {StagesReachedHeadLine(setup.Reached), fingerprintLine_};
    if (const PlayedSet& set = sets_[setInPlay_]; !set.Name.empty()) head.push_back(BoardSetHeadLine(set.Name, set.Digest));
    // A game with the assist notes its speed (one without plays at the
    // rules' pace), and the stages the title lets it start from, once
    // there are any.
    if (setup.Speed != RulesSpeed) head.push_back(SpeedHeadLine(setup.Speed));
    if (setup.Highest != StagesReached{}) head.push_back(HighestStagesHeadLine(setup.Highest));
  }
  if (!setup.RecordFile.empty()) {
    recorder_ = std::make_unique<InputRecorder>(*input);
    if (!recorder_->Open(setup.RecordFile, setup.Seed, error, head)) {
      error = "--record: " + error;
      return 2;
    }
    input = recorder_.get();
  }
  padSource_ = script_ ? static_cast<Platform*>(script_.get()) : &input_;
  playerSettings_ = std::move(setup.PlayerSettings);
  if (playerSettings_) settings_ = playerSettings_();
  settingsChanged_ = std::move(setup.SettingsChanged);
  languageOf_ = std::move(setup.LanguageOf);
  soundSettings_ = setup.Sound;
  if (tapes) {
    tape_ = std::make_unique<InputTape>(*input, setup.Seed, head);
    input = tape_.get();
  }

  game_ = std::make_unique<Game>(*input, setup.ProgramDir);
  game_->SaveDir = sets_[setInPlay_].SaveDir;
  game_->WritesRecords = setup.WritesRecords;
  game_->WritesStagesReached = setup.WritesStagesReached;
  game_->Words = setup.Speaks;
  game_->Speed = setup.Speed;
  if (setup.PaceSpeed != RulesSpeed) pacePeriod_ = FramePeriodOfSpeed(setup.PaceSpeed);
  if (setup.PlayDemo != nullptr ? !StartDemoGame(*game_, *setup.PlayDemo, error)
                                : !StartUp(*game_, setup.Seed, error)) {
    return 1;
  }
  // The shipped boards, as start-up read them, for the set key to come back to.
  sets_[0].Boards.Series[0].assign(game_->State.Stages.begin(), game_->State.Stages.end());
  sets_[0].Boards.Series[1].assign(game_->State.ExtraStages.begin(), game_->State.ExtraStages.end());
  sets_[0].Boards.Series[2].assign(game_->State.HybridStages.begin(), game_->State.HybridStages.end());
  sets_[0].Digest = DigestOfBoards(sets_[0].Boards);
  if (setInPlay_ != 0) {
    PlaceBoards(sets_[setInPlay_].Boards, game_->State);
    game_->BoardSetName = sets_[setInPlay_].Name;
  }
  game_->ChoosesBoardSet = sets_.size() > 1 && !replaying_;
  BitmapFont font;
  if (!font.Load(setup.ProgramDir / "データ" / "フォント.txt", error)) return 1;
  overlay_ = std::make_unique<Overlay>(setup.Speaks, std::move(font));
  overlay_->WatchSound(setup.Sound);
  overlay_->TellSkippedSettings(setup.SkippedSettings);
  game_->Companion = overlay_.get();
  game_->Reached = setup.Reached;
  game_->Highest = setup.Highest;
  if (gate_) {
    // The demos read the host's keys under their scripts, and any of them
    // ends a demo; each is marked by an overlay of its own.
    attract_ = std::make_unique<Attract>(*game_, input_, *gate_, std::move(setup.Demos), setup.DemoIdleFrames);
    demoOverlay_ = std::make_unique<Overlay>(overlay_->Speaks(), overlay_->Font());
    attract_->SetDemoCompanion(demoOverlay_.get());
  }
  NameKeys();
  return 0;
}

void Run::HearThrough(RunSound* sound) {
  if (sound_ != nullptr) followers_.erase(std::remove(followers_.begin(), followers_.end(), sound_), followers_.end());
  sound_ = sound;
  if (sound != nullptr) followers_.push_back(sound);
  pause_.Tell(sound);
}

std::vector<std::string> Run::HeadLines() const {
  std::vector<std::string> head = {StagesReachedHeadLine(game_->Reached)};
  if (const PlayedSet& set = sets_[setInPlay_]; !set.Name.empty()) head.push_back(BoardSetHeadLine(set.Name, set.Digest));
  return head;
}

void Run::PlaySet(size_t index) {
  setInPlay_ = index;
  const PlayedSet& set = sets_[index];
  PlaceBoards(set.Boards, game_->State);
  game_->BoardSetName = set.Name;
  game_->SaveDir = set.SaveDir;
}

void Run::BackFromEditor() {
  overlay_->BackFromAScreen();
  input_.ForgetTaps();
}

void Run::ReplaceSets(std::vector<PlayedSet> own) {
  const std::string inPlay = sets_[setInPlay_].Name;
  sets_.resize(1);
  for (PlayedSet& set : own) sets_.push_back(std::move(set));
  size_t found = 0;
  for (size_t i = 1; i < sets_.size() && !inPlay.empty(); ++i) {
    if (sets_[i].Name == inPlay) found = i;
  }
  game_->ChoosesBoardSet = sets_.size() > 1 && !replaying_;
  if (game_->State.GameMode != ModeTitle) return;  // a game under way keeps its boards
  PlaySet(found);
  if (game_->WritesStagesReached) {
    game_->Reached = ReadStagesReached(game_->SaveDir);
    game_->Highest = ReadHighestStages(game_->SaveDir);
  }
}

bool Run::TakeTablesAsked() {
  const bool menu = overlay_ && overlay_->TakeTablesAsked();
  return std::exchange(tablesAsked_, false) || menu;
}

bool Run::StartDailyGame(uint32_t seed, const std::string& date, std::string& why) {
  why.clear();
  // Only the player's own game, on the title with nothing over it.
  if (script_ || replaying_ || PlayingDemo() || game_->State.GameMode != ModeTitle || overlay_->HoldsGame()) return false;
  // A file's recording holds the run from its start: a game started afresh
  // in it would not replay.
  if (recorder_) {
    why = Say(Words::DailyRecording, overlay_->Speaks());
    return false;
  }
  const int16_t row = game_->State.Title.Cursor;
  if (TitleRowMode(row) < 0) return false;
  // Afresh, as start-up leaves the game, on the shipped boards; only the
  // frame limiter goes on as it was, so that the frames keep their pace.
  PlaySet(0);
  GameState& s = game_->State;
  const FrameLimiterState limiter = s.FrameLimiter;
  s = GameState{};
  s.FrameLimiter = limiter;
  s.Random.Seed(seed);
  PlaceBoards(sets_[0].Boards, s);
  s.Player.Lives = 2;
  s.StageNo = 0;
  s.GameMode = ModeTitle;
  game_->FrameCount = 0;
  game_->Events.Clear();
  game_->Reached = StagesReached{};
  game_->Highest = StagesReached{};
  game_->ChosenStage = StagesReached{};
  game_->StageHoldTicks = 0;
  game_->ChosenBest = BestScoreRead{};
  if (tape_) {
    std::vector<std::string> head = {StagesReachedHeadLine(StagesReached{}), fingerprintLine_,
                                     "daily game of " + date};
    if (game_->Speed != RulesSpeed) head.push_back(SpeedHeadLine(game_->Speed));
    tape_->Restart(seed, head);
  }
  // The title, started afresh, has its cursor on row 0: a frame with
  // nothing held (so that the bunt key counts), a press of up or down and
  // a frame let go for each row to the mode's, then the bunt key.
  std::vector<std::vector<int>> keys = {{}};
  for (int16_t r = 0; r != row; r = static_cast<int16_t>(r + (row < 0 ? -1 : 1))) {
    keys.push_back({row < 0 ? VkUp : VkDown});
    keys.push_back({});
  }
  keys.push_back({VkZ});
  input_.Hand(std::move(keys));
  dailyDate_ = date;
  return true;
}

void Run::FollowSetKey() {
  // The editor's key on the title of the player's own game, with nothing
  // standing over it, lends the window to the board editor; the tables'
  // key opens the score tables, and the daily key asks for the day's game.
  const bool onTitle = !script_ && !PlayingDemo() && game_->State.GameMode == ModeTitle && !overlay_->HoldsGame();
  if (input_.TakeEditorPressed() && onTitle) editorAsked_ = true;
  if (input_.TakeTablesPressed() && onTitle) tablesAsked_ = true;
  const bool dailyMenu = overlay_->TakeDailyAsked();
  if ((input_.TakeDailyPressed() || dailyMenu) && onTitle) {
    if (offersDaily_) {
      dailyAsked_ = true;
    } else {
      overlay_->TellOnTitle(Say(Words::DailyNeedsBoard, overlay_->Speaks()));
    }
  }
  const int presses = input_.TakeSetPresses() + (overlay_ && overlay_->TakeNextSetAsked() ? 1 : 0);
  // Only the player's own game on the title changes its set: a script
  // plays the sets its notes name, and a game under way keeps its boards.
  if (presses == 0 || replaying_ || sets_.size() < 2 || PlayingDemo() || game_->State.GameMode != ModeTitle) return;
  PlaySet((setInPlay_ + static_cast<size_t>(presses)) % sets_.size());
  if (game_->WritesStagesReached) {
    game_->Reached = ReadStagesReached(game_->SaveDir);
    game_->Highest = ReadHighestStages(game_->SaveDir);
  }
  // A replay (of the recording, or of a table's entry from the tape)
  // chooses the same set at the same frame and continues from the same
  // stages.
  const PlayedSet& set = sets_[setInPlay_];
  for (const std::string& note : {BoardSetNote(set.Name, set.Digest), StagesReachedHeadLine(game_->Reached),
                                  HighestStagesHeadLine(game_->Highest)}) {
    if (recorder_) recorder_->Note(note);
    if (tape_) tape_->Note(note);
  }
}

void Run::FollowSetNotes() {
  while (nextNote_ < notes_.size() && notes_[nextNote_].Frame <= game_->FrameCount) {
    const InputScript::Note& note = notes_[nextNote_++];
    if (const auto reached = StagesReachedInHead({note.Text})) {
      game_->Reached = *reached;
      continue;
    }
    if (const auto highest = HighestStagesInHead({note.Text})) {
      game_->Highest = *highest;
      continue;
    }
    const auto recorded = ParseBoardSetLine(note.Text);
    if (!recorded) continue;
    size_t found = sets_.size();
    for (size_t i = 0; i < sets_.size() && found == sets_.size(); ++i) {
      if (sets_[i].Name == recorded->Name && (recorded->Name.empty() || sets_[i].Digest == recorded->Digest)) found = i;
    }
    for (size_t i = 1; i < sets_.size() && found == sets_.size() && !recorded->Name.empty(); ++i) {
      if (sets_[i].Digest == recorded->Digest) found = i;
    }
    if (found == sets_.size()) {
      game_->FatalError = "the recording goes on with the board set '" + recorded->Name + "' (digest " +
                          recorded->Digest + ") at frame " + std::to_string(note.Frame) + ", which is not among your sets";
      return;
    }
    PlaySet(found);
  }
}

void Run::EndDailyGame() {
  dailyDate_.clear();
  // The title offers the player's own stages again: those the files keep
  // (this game's among them), noted for a replay as a set chosen is.
  if (!game_->WritesStagesReached) return;
  game_->Reached = ReadStagesReached(game_->SaveDir);
  game_->Highest = ReadHighestStages(game_->SaveDir);
  for (const std::string& note : {StagesReachedHeadLine(game_->Reached), HighestStagesHeadLine(game_->Highest)}) {
    if (tape_) tape_->Note(note);
  }
}

RunStep Run::Step(FrameTimes* times) { return Advance(true, times); }

RunStep Run::StepIfDue(FrameTimes* times) { return Advance(false, times); }

RunStep Run::Advance(bool wait, FrameTimes* times) {
  if (ended_) return RunStep::Ended;
  if (options_) return StepOptions();
  NameKeys();
  if (Interlude* interlude = StandingInterlude()) {
    // Between two frames, with the host's keys its own.
    if (!host_.BeginFrame()) {
      ended_ = true;
      return RunStep::Ended;
    }
    bool fresh = false;
    const Screen& shown = interlude->Step(host_.TakeEvents(), host_, game_->Picture, fresh);
    host_.ShowStill(shown, fresh);
    if (interlude->Standing()) return interlude->Busy() ? RunStep::Ran : RunStep::Paused;
    // What was pressed before it stood plays no part in the next frame,
    // nor does a key still held from it (the Esc that closed it).
    input_.ForgetTaps();
    overlay_->BackFromAScreen();
    return RunStep::Paused;
  }
  // A pause sits between two frames and is no part of either. A demo
  // never pauses: any key ends it.
  Game& shown = Shown();
  const bool inGame = &shown == game_.get() && shown.State.GameMode != ModeTitle;
  switch (pause_.Step(shown.Picture, inGame, inGame && overlay_->HoldsGame())) {
    case PauseStep::Closed:
      ended_ = true;
      return RunStep::Ended;
    case PauseStep::Paused:
      return RunStep::Paused;
    case PauseStep::Playing:
      break;
  }
  if (!PaceAllows(shown.Machine, wait)) return RunStep::NotDue;
  const bool demo = &shown != game_.get();
  if (!demo) {
    FollowSetNotes();
    if (!game_->FatalError.empty()) {
      ended_ = true;
      return RunStep::Ended;
    }
  }
  FrameTimes* stats = demo ? nullptr : times;
  const FrameTick tick =
      wait ? (RunFrame(shown, stats) ? FrameTick::Ran : FrameTick::Closed) : RunFrameIfDue(shown, stats);
  if (tick == FrameTick::NotDue) return RunStep::NotDue;
  if (pacePeriod_ > 0) {
    // The next frame counts from this one's release, as the limiter's do.
    paceDue_ = static_cast<int32_t>(static_cast<uint32_t>(shown.State.FrameLimiter.Now) +
                                    static_cast<uint32_t>(pacePeriod_));
    paceStarted_ = true;
  }
  if (tick == FrameTick::Closed) {
    if (demo && !shown.FatalError.empty()) {
      attract_->DemoStopped();
      return RunStep::Ran;
    }
    ended_ = true;
    return RunStep::Ended;
  }
  for (FrameFollower* follower : followers_) follower->AfterFrame(shown);
  if (!demo && !dailyDate_.empty() && game_->Events.Has(GameEvent::GameEnded)) EndDailyGame();
  if (!demo) {
    // Back on the title, the speed chosen in the options counts again.
    if (speedChosen_ && game_->State.GameMode == ModeTitle) game_->Speed = *speedChosen_;
    // What the player's menu asked for: the keys the title's "start" hands
    // on are held on the next frames, so a recording keeps them too.
    if (std::vector<std::vector<int>> keys = overlay_->TakeKeysToHand(); !keys.empty()) input_.Hand(std::move(keys));
    if (overlay_->TakeQuitAsked()) {
      ended_ = true;
      quitChosen_ = true;
      return RunStep::Ended;
    }
    // The options screen is the player's: a script playing has none, and
    // the menu stands on as if it had been closed at once.
    if (overlay_->TakeOptionsAsked()) {
      if (playerSettings_ && !script_) {
        OpenOptions();
      } else {
        overlay_->BackFromAScreen();
      }
    }
    if (overlay_->TakeEditorAsked()) editorAsked_ = true;
  }
  FollowSetKey();
  if (attract_) attract_->AfterFrame();
  return RunStep::Ran;
}

void Run::NameKeys() {
  KeyLabels labels;
  if (settings_) {
    labels.Keys = settings_->Keys;
    labels.Pad = settings_->Pad;
  }
  labels.PadIsInput = padSource_ != nullptr && static_cast<int16_t>(padSource_->QueryJoystick(0).Result) == 0;
  overlay_->NameKeys(labels);
  for (Interlude* interlude : interludes_) interlude->NameKeys(labels);
}

void Run::OpenOptions() {
  settings_ = playerSettings_();
  options_ = std::make_unique<OptionsScreen>(*settings_);
  ComposeShown(Shown().Picture, optionsUnder_);
  optionsStill_ = std::make_unique<Screen>();
  optionsFresh_ = true;
  if (sound_ != nullptr) sound_->Paused();
}

RunStep Run::StepOptions() {
  if (!host_.BeginFrame()) {
    ended_ = true;
    return RunStep::Ended;
  }
  const HostEvents events = host_.TakeEvents();
  const PadBindings& pad = options_->Now().Pad;
  auto padDown = [&](const std::string& button) {
    return std::any_of(events.PadButtonsDown.begin(), events.PadButtonsDown.end(),
                       [&](const std::string& b) { return SameKeyName(b, button); });
  };
  OptionsInput in;
  in.Up = events.Pressed(GameKey::Up) > 0 || padDown("dpup");
  in.Down = events.Pressed(GameKey::Down) > 0 || padDown("dpdown");
  in.Left = events.Pressed(GameKey::Left) > 0 || padDown("dpleft");
  in.Right = events.Pressed(GameKey::Right) > 0 || padDown("dpright");
  in.Choose = events.Pressed(GameKey::Button1) > 0 || padDown(pad.Of(PadKey::Button1));
  in.Back = events.Pressed(GameKey::Menu) > 0 || padDown("back");
  in.Keys = events.KeysDown;
  in.PadButtons = events.PadButtonsDown;
  const bool open = options_->Take(in);
  if (options_->TakeChanged()) ApplySettings(options_->Now());
  if (options_->TakeSoundChanged() && sound_ != nullptr) sound_->Preview();
  if (!open) {
    // Back to the menu it was opened from, which takes no key still held.
    options_.reset();
    optionsStill_.reset();
    overlay_->BackFromAScreen();
    input_.ForgetTaps();
    if (sound_ != nullptr) sound_->Resumed();
    return RunStep::Paused;
  }
  const bool pressed = in.Up || in.Down || in.Left || in.Right || in.Choose || in.Back || !in.Keys.empty() ||
                       !in.PadButtons.empty();
  if (optionsFresh_ || pressed) {
    optionsLayer_.Clear();
    const Painter paint{optionsLayer_, overlay_->Font(), &overlay_->KeysNamed()};
    options_->Draw(paint, overlay_->Speaks());
    optionsStill_->BackBuffer = optionsUnder_;
    LayOver(optionsStill_->BackBuffer, optionsLayer_);
  }
  host_.ShowStill(*optionsStill_, optionsFresh_ || pressed);
  optionsFresh_ = false;
  return RunStep::Paused;
}

void Run::ApplySettings(const Settings& settings) {
  const Settings before = *settings_;
  settings_ = settings;
  if (soundSettings_ != nullptr && !(settings.Sound == before.Sound)) *soundSettings_ = settings.Sound;
  if (settings.Language != before.Language && languageOf_) {
    // The overlay speaks the new language at once; the arcade picture's
    // words follow from the next frame, from the other set of pictures.
    const Language speaks = languageOf_(settings.Language);
    overlay_->Speak(speaks);
    if (demoOverlay_) demoOverlay_->Speak(speaks);
    if (speaks != game_->Words) {
      SpriteSheets sheets;
      std::string error;
      if (LoadAllSheets(game_->Machine, game_->ProgramDir, sheets, error, speaks)) {
        game_->Sheets = std::move(sheets);
        game_->Words = speaks;
        game_->Picture.Words = speaks;
        game_->Picture.Title = StillPicture{};
        game_->Picture.Field = PlayfieldCache{};
        game_->Picture.Backdrop = RepeatingBackdrop{};
      }
    }
  }
  if (!(settings.Keys == before.Keys) || !(settings.Pad == before.Pad)) host_.UseBindings(settings.Keys, settings.Pad);
  if (settings.Scale != before.Scale || settings.Fullscreen != before.Fullscreen || settings.Fit != before.Fit ||
      settings.WholeMultiples != before.WholeMultiples)
    host_.UseWindow(settings.Scale, settings.Fullscreen, settings.Fit, settings.WholeMultiples);
  if (settings.Speed != before.Speed) {
    // The new pace holds from the next frame. A game under way counts as
    // played at the lowest speed it saw, so that its best goes where an
    // assisted game's goes; the title takes the new speed at once.
    pacePeriod_ = settings.Speed != RulesSpeed ? FramePeriodOfSpeed(settings.Speed) : 0;
    speedChosen_ = settings.Speed;
    game_->Speed = game_->State.GameMode == ModeTitle ? settings.Speed : std::min(game_->Speed, settings.Speed);
  }
  if ((settings.DemoIdle != before.DemoIdle || settings.Speed != before.Speed) && attract_)
    attract_->SetIdleFrames(DemoIdleFrames(settings.DemoIdle, FramePeriodOfSpeed(settings.Speed)));
  if (settings.Pointer != before.Pointer && !script_) {
    const bool on = settings.Pointer.value_or(pointerByDefault_);
    pointer_->TurnOn(on);
    host_.UsePointer(on);
  }
  NameKeys();
  if (settingsChanged_) settingsChanged_(settings);
}

namespace {

// Differences of the 32-bit clock, taken across its wrap.
int32_t ClockDifference(int32_t later, int32_t earlier) {
  return static_cast<int32_t>(static_cast<uint32_t>(later) - static_cast<uint32_t>(earlier));
}

}  // namespace

bool Run::PaceAllows(Platform& machine, bool wait) {
  if (pacePeriod_ <= 0 || !paceStarted_) return true;
  for (;;) {
    const int32_t left = ClockDifference(paceDue_, machine.Clock());
    if (left <= 0) return true;
    if (!wait) return false;
    // As the frame limiter waits: asleep, never past the due time.
    machine.Sleep(left >= 2 ? (left - 1) * 1000 : 200);
  }
}

int32_t Run::NextFrameDue() {
  const int32_t limiter = Shown().State.FrameLimiter.NextDue;
  if (pacePeriod_ <= 0 || !paceStarted_) return limiter;
  return ClockDifference(paceDue_, limiter) > 0 ? paceDue_ : limiter;
}

PointerAim Run::AimOfPointer() const {
  PointerAim aim;
  if (!game_ || (attract_ && attract_->PlayingDemo())) return aim;
  const GameState& s = game_->State;
  switch (s.GameMode) {
    case ModeStages:
    case ModeBlockCount:
    case ModeHidden:
    case ModeBaseball:
    case ModeExtra:
    case ModeHybrid:
      // Not under the menu or the help, which take only their keys.
      aim.Plays = !(overlay_ && overlay_->HoldsGame());
      break;
    default:
      break;
  }
  aim.BatterX = s.Player.X;
  aim.BatterY = s.Player.Y;
  return aim;
}

bool Run::FinishRecording(std::string& error) {
  if (!recorder_ || recorder_->Finish(error)) return true;
  error = "cannot write the recording: " + error;
  return false;
}

bool Run::FinishSound(std::string& error) {
  if (sound_ == nullptr || sound_->Finish(error)) return true;
  error = "cannot write the sound: " + error;
  return false;
}

}  // namespace pomute

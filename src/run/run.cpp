#include "run/run.h"

#include <algorithm>

#include "shell/data_fingerprint.h"
#include "shell/game_speed.h"

namespace pomute {

Run::Run(RunHost& host) : host_(host), input_(host), pause_(host, input_) {}

Run::~Run() = default;

int Run::Start(RunSetup setup, std::string& error) {
  input_.ControlSound(setup.Sound, std::move(setup.MuteChanged));
  pause_.PauseOnFocusLoss(setup.PauseOnFocusLoss);
  Platform* input = &input_;
  // The pointer holds keys as the keyboard does, before anything reads
  // them: a script plays over it, and the recorder keeps what it held.
  if (setup.Pointer) {
    pointer_ = std::make_unique<PointerSteering>(input_, host_, [this] { return AimOfPointer(); });
    input_.PauseByPointer(true);
    input = pointer_.get();
  }
  if (setup.Script) {
    script_ = std::make_unique<ScriptedInput>(*input, std::move(*setup.Script));
    input = script_.get();
  }
  if (setup.DemoIdleFrames > 0 && !setup.Demos.empty()) {
    gate_ = std::make_unique<InputGate>(*input);
    input = gate_.get();
  }
  // The head of a recording, and of the tape, notes what a replay must
  // start from: the stages reached and the data the game plays with.
  const bool tapes = setup.Tapes && setup.PlayDemo == nullptr;
  std::vector<std::string> head;
  if (!setup.RecordFile.empty() || tapes) {
    head = {StagesReachedHeadLine(setup.Reached), DataFingerprintHeadLine(DataFingerprint(setup.ProgramDir))};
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
  if (tapes) {
    tape_ = std::make_unique<InputTape>(*input, setup.Seed, head);
    input = tape_.get();
  }

  game_ = std::make_unique<Game>(*input, setup.ProgramDir);
  game_->SaveDir = setup.SaveDir;
  game_->WritesRecords = setup.WritesRecords;
  game_->WritesStagesReached = setup.WritesStagesReached;
  game_->Words = setup.Speaks;
  game_->Speed = setup.Speed;
  if (setup.PaceSpeed != RulesSpeed) pacePeriod_ = FramePeriodOfSpeed(setup.PaceSpeed);
  if (setup.PlayDemo != nullptr ? !StartDemoGame(*game_, *setup.PlayDemo, error)
                                : !StartUp(*game_, setup.Seed, error)) {
    return 1;
  }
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
  return 0;
}

void Run::HearThrough(RunSound* sound) {
  if (sound_ != nullptr) followers_.erase(std::remove(followers_.begin(), followers_.end(), sound_), followers_.end());
  sound_ = sound;
  if (sound != nullptr) followers_.push_back(sound);
  pause_.Tell(sound);
}

RunStep Run::Step(FrameTimes* times) { return Advance(true, times); }

RunStep Run::StepIfDue(FrameTimes* times) { return Advance(false, times); }

RunStep Run::Advance(bool wait, FrameTimes* times) {
  if (ended_) return RunStep::Ended;
  if (interlude_ != nullptr && interlude_->Standing()) {
    // Between two frames, with the host's keys its own.
    if (!host_.BeginFrame()) {
      ended_ = true;
      return RunStep::Ended;
    }
    bool fresh = false;
    const Screen& shown = interlude_->Step(host_.TakeEvents(), host_, game_->Picture, fresh);
    host_.ShowStill(shown, fresh);
    if (interlude_->Standing()) return RunStep::Paused;
    // What was pressed before it stood plays no part in the next frame.
    input_.ForgetTaps();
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
  if (!demo) {
    // What the player's menu asked for: the keys the title's "start" hands
    // on are held on the next frames, so a recording keeps them too.
    if (std::vector<std::vector<int>> keys = overlay_->TakeKeysToHand(); !keys.empty()) input_.Hand(std::move(keys));
    if (overlay_->TakeQuitAsked()) {
      ended_ = true;
      quitChosen_ = true;
      return RunStep::Ended;
    }
    if (overlay_->TakeOptionsAsked()) overlay_->BackFromOptions();
    if (overlay_->TakeEditorAsked()) editorAsked_ = true;
  }
  if (attract_) attract_->AfterFrame();
  return RunStep::Ran;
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

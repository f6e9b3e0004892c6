// One run of the game on a host, the same for the window, the browser and
// the headless runner: the input chain from the host's keys to the game
// (taps and the keys a pause hands on, a script in place of the keys, the
// gate that lets go of the key ending a title demo, the recorder), the game
// with its overlay, the title's demos beside it, the pause, and what
// follows every frame. The host steps it, one frame or one look at the
// pause a step, and presents what it is given.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "audio/sound_settings.h"
#include "boardsets/set_boards.h"
#include "demo/attract.h"
#include "demo/demo_file.h"
#include "overlay/language.h"
#include "overlay/options_screen.h"
#include "overlay/overlay.h"
#include "platform/input_recorder.h"
#include "platform/input_script.h"
#include "platform/scripted_input.h"
#include "run/host_input.h"
#include "run/input_tape.h"
#include "run/interlude.h"
#include "run/pause.h"
#include "run/pointer.h"
#include "run/run_host.h"
#include "shell/frame_loop.h"
#include "shell/skipped_line.h"
#include "shell/stages_reached.h"

namespace pomute {

// Told of every frame that ran, with the game that ran it (the player's or
// a title demo's).
class FrameFollower {
 public:
  virtual ~FrameFollower() = default;
  virtual void AfterFrame(const Game& game) = 0;
};

// The game's sound as a run drives it: fed after every frame, told of the
// pauses, finished when the run ends (a sound file is completed then).
class RunSound : public FrameFollower, public PauseListener {
 public:
  // A short cue, heard while no frame runs (the options screen's sound
  // settings changed).
  virtual void Preview() {}
  virtual bool Finish(std::string& error) {
    (void)error;
    return true;
  }
};

// Any sound with those calls (the window's FrameSound, the page's
// WebSound), as a RunSound.
template <typename Sound>
class RunSoundOf final : public RunSound {
 public:
  explicit RunSoundOf(Sound& sound) : sound_(sound) {}
  void AfterFrame(const Game& game) override { sound_.AfterFrame(game); }
  void Paused() override { sound_.Paused(); }
  void Resumed() override { sound_.Resumed(); }
  void Preview() override {
    if constexpr (requires { sound_.Preview(); }) sound_.Preview();
  }
  bool Finish(std::string& error) override {
    if constexpr (requires { sound_.Finish(error); }) {
      return sound_.Finish(error);
    } else {
      (void)error;
      return true;
    }
  }

 private:
  Sound& sound_;
};

// What a run plays.
struct RunSetup {
  std::filesystem::path ProgramDir;  // the data folders
  std::filesystem::path SaveDir;     // user_data's parent
  uint32_t Seed = 0;
  const Demo* PlayDemo = nullptr;     // a shipped demo, played in place of the title
  std::optional<InputScript> Script;  // the keys and pad, from a script instead of the host
  std::filesystem::path RecordFile;   // record what the game reads into this file
  bool WritesRecords = true;          // best scores and stages reached are written back
  bool WritesStagesReached = true;    // false: a replay keeps the player's continue points
  StagesReached Reached;              // where the stage games last ended
  StagesReached Highest;              // the highest stage each ever reached, to choose from
  // The title's demos, one after another when the title has stood this
  // many frames with nothing pressed (none: never).
  std::vector<std::filesystem::path> Demos;
  int64_t DemoIdleFrames = 0;
  Language Speaks = Language::Japanese;
  // The settings file's lines skipped at start-up, which the overlay names
  // for a few seconds.
  std::vector<SkippedLine> SkippedSettings;
  bool PauseOnFocusLoss = true;
  // The pointer steers the batter (and its middle button pauses), and
  // whether it does for the settings' `auto` (the options screen may
  // change it).
  bool Pointer = false;
  bool PointerByDefault = false;
  // The sound settings the overlay shows and the mute key changes (null:
  // none), and who is told the new state after each press of the mute key.
  SoundSettings* Sound = nullptr;
  std::function<void(bool muted)> MuteChanged;
  // The player's settings as they stand (F11 and M change them too), for
  // the options screen and for the keys the texts name; none for a run
  // that has no player's settings (headless), which then has no options
  // screen either.
  std::function<Settings()> PlayerSettings;
  // Told every change the options screen makes, once the run has applied
  // its own part (the language, the sound, the keys, the window, the idle
  // time): writes it to the settings file.
  std::function<void(const Settings& now)> SettingsChanged;
  // The language a setting of the language ("ja", "en", "" to follow the
  // locale) speaks.
  std::function<Language(const std::string& setting)> LanguageOf;
  // The board sets the stage modes may play: the shipped one first (its
  // boards are left empty: they are the ones start-up reads; its SaveDir
  // is SaveDir above), then the player's own. The one in play at the start
  // is SetInPlay, whose SaveDir and stages reached the run then uses; the
  // title's set key steps through them (a script's notes choose them
  // instead). Empty: the shipped set alone.
  std::vector<PlayedSet> Sets;
  size_t SetInPlay = 0;
  // A run whose input is a script played by the host itself (headless):
  // the set key is not followed, and the script's notes choose the sets.
  bool Replaying = false;
  std::vector<InputScript::Note> Notes;
  // The game speed the game is played at (a replay: the one its recording
  // noted), which the overlay shows and the best scores follow, and the
  // speed the frames are paced at: below 100, each frame starts at least
  // FramePeriodOfSpeed ms after the one before (a host with a simulated
  // clock keeps the rules' pace).
  int16_t Speed = 100;
  int16_t PaceSpeed = 100;
  // Keep the run's input in memory (Run::Tape), for the games that enter
  // a score table; a replay made only to check one needs none.
  bool Tapes = true;
};

enum class RunStep {
  Ran,     // a frame ran
  NotDue,  // too early for the next frame (StepIfDue only)
  Paused,  // the game stands paused
  Ended,   // the window was closed or the game stopped (see Player().FatalError)
};

class Run {
 public:
  explicit Run(RunHost& host);
  ~Run();
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  // Builds the input chain and the game, loads what it needs and leaves it
  // on the title (or at the start of the demo). 0 when it is ready; on a
  // failure, the program's exit status (2 for a recording that cannot be
  // made, 1 otherwise) with one line in `error`.
  int Start(RunSetup setup, std::string& error);

  // Heard after every frame and told of the pauses; null for silence.
  void HearThrough(RunSound* sound);
  // Told of every frame after the others (before the title's demos are
  // looked at), with the game that ran it.
  void Follow(FrameFollower* follower) { followers_.push_back(follower); }

  // What stands between the player's frames while it says so (a name
  // asked for, the score tables looked at); the first of them standing
  // takes the step.
  void StandBetweenFrames(Interlude* interlude) { interludes_.push_back(interlude); }
  // The title menu, or the tables key on the title, asked for the score
  // tables since the last call.
  bool TakeTablesAsked();

  // The day's game of the online board. `on`: the host can fetch the
  // day's seed, and the daily key on the title asks for it
  // (TakeDailyAsked); off (the default), the key says in one line that
  // the daily game needs the online board.
  void OfferDailyGames(bool on) { offersDaily_ = on; }
  bool TakeDailyAsked() { return std::exchange(dailyAsked_, false); }
  // Starts the day's game on the title of the player's own game: the game
  // starts afresh on `seed`, as start-up leaves it, with the shipped
  // boards and no stage to continue from or to choose, the tape (and its
  // games' recordings) from a new head there, and the keys that choose
  // the mode under the cursor and start it handed to the next frames; so
  // its recording replays from the title as any recording does. The game
  // carries `date` (DailyDate) until it ends. False, with the line the
  // title says in `why` (empty: nothing to say), when it cannot start now.
  bool StartDailyGame(uint32_t seed, const std::string& date, std::string& why);
  // The day's game started and not yet ended: its date; empty otherwise.
  const std::string& DailyDate() const { return dailyDate_; }
  // A short line over the title (see Overlay::TellOnTitle).
  void TellOnTitle(std::string line, int frames = TitleNoteFrames) { overlay_->TellOnTitle(std::move(line), frames); }

  // The player's input since the run began, or null when none is kept.
  const InputTape* Tape() const { return tape_.get(); }

  // One step: the pause, then, unless paused, one frame, waiting for it
  // through the host's Sleep. `times` gathers the player's frames.
  RunStep Step(FrameTimes* times = nullptr);
  // The same for a host that calls back rather than waits (the page):
  // NotDue while it is too early for the frame.
  RunStep StepIfDue(FrameTimes* times = nullptr);

  Game& Player() { return *game_; }
  // The game on show: a title demo's while one plays, else the player's.
  Game& Shown() { return attract_ ? attract_->Shown() : *game_; }
  bool PlayingDemo() const { return attract_ && attract_->PlayingDemo(); }
  int DemoNumber() const { return attract_ ? attract_->DemoNumber() : 0; }
  // Paused, or something standing between the frames.
  bool Paused() const { return pause_.Paused() || StandingInterlude() != nullptr; }
  bool Ended() const { return ended_; }
  // The clock reading (the host's milliseconds) from which the next frame
  // may start: the game's frame limiter's, or later while the game speed
  // holds the frame back.
  int32_t NextFrameDue();
  // Whether the run ended because the player chose to quit in the title's
  // menu (the window ends then as when it is closed; a headless run as
  // when its frames run out).
  bool QuitChosen() const { return quitChosen_; }
  // Whether the player chose the board editor in the title's menu since
  // the last call: the window hands itself to the editor, then steps the
  // run on from the title; other hosts stay on the title.
  bool TakeEditorAsked() { return std::exchange(editorAsked_, false); }
  // Back from the editor: the keys held then (the Esc that closed it)
  // count only once let go, and the overlay is drawn afresh.
  void BackFromEditor();
  const Overlay& TheOverlay() const { return *overlay_; }

  // When the run ends: puts the recording in place (if one is made) and
  // completes the sound. false with one line in `error` for each that failed.
  bool FinishRecording(std::string& error);

  // The lines a recording of the player's game starting now opens with:
  // the stages reached, and the board set unless it is the shipped one.
  std::vector<std::string> HeadLines() const;
  // The board set in play (an empty name: the shipped one).
  const std::string& SetName() const { return game_->BoardSetName; }
  // The player's own sets anew (the editor made or changed some), the
  // shipped one kept first; the set in play stays, with its new boards,
  // when it is still there, else the shipped one comes back.
  void ReplaceSets(std::vector<PlayedSet> own);
  bool FinishSound(std::string& error);

 private:
  RunStep Advance(bool wait, FrameTimes* times);
  // One look at the options screen while it stands.
  RunStep StepOptions();
  void OpenOptions();
  void ApplySettings(const Settings& settings);
  void NameKeys();
  // Whether the game speed lets the next frame start now; `wait`: sleeps
  // through the host until it does.
  bool PaceAllows(Platform& machine, bool wait);
  PointerAim AimOfPointer() const;
  Interlude* StandingInterlude() const {
    for (Interlude* i : interludes_)
      if (i->Standing()) return i;
    return nullptr;
  }
  // Puts set `index` in play: its boards, its save folder and, for a game
  // that keeps them, its stages reached.
  void PlaySet(size_t index);
  // The title's set key, between frames of the player's own game; the
  // notes of a script, before the frame they stand before.
  void FollowSetKey();
  void FollowSetNotes();
  // The day's game ended: the title offers the player's stages again.
  void EndDailyGame();

  RunHost& host_;
  HostInput input_;
  Pause pause_;
  std::vector<Interlude*> interludes_;
  std::unique_ptr<PointerSteering> pointer_;
  bool pointerByDefault_ = false;
  std::unique_ptr<ScriptedInput> script_;
  std::unique_ptr<InputGate> gate_;
  std::unique_ptr<InputRecorder> recorder_;
  std::unique_ptr<InputTape> tape_;
  std::unique_ptr<Game> game_;
  std::unique_ptr<Overlay> overlay_;
  std::unique_ptr<Overlay> demoOverlay_;  // marks the title's demos
  std::unique_ptr<Attract> attract_;
  RunSound* sound_ = nullptr;
  // What follows every frame, in order; the attract mode comes after them
  // all, since it may end the demo whose frame they follow.
  std::vector<FrameFollower*> followers_;
  bool ended_ = false;
  // The game speed's pace: the least ms between frame starts (0: the
  // frame limiter's alone), and when the next frame may start.
  int32_t pacePeriod_ = 0;
  bool paceStarted_ = false;
  int32_t paceDue_ = 0;
  std::optional<int16_t> speedChosen_;  // the speed the options screen set, for the games after
  bool quitChosen_ = false;

  std::function<Settings()> playerSettings_;
  std::optional<Settings> settings_;  // the player's, as the options screen left them
  std::function<void(const Settings&)> settingsChanged_;
  std::function<Language(const std::string&)> languageOf_;
  SoundSettings* soundSettings_ = nullptr;
  Platform* padSource_ = nullptr;  // where the pad is read below the recorder
  std::unique_ptr<OptionsScreen> options_;
  Surface optionsUnder_;           // the picture the options screen stands over
  std::unique_ptr<Screen> optionsStill_;
  OverlayLayer optionsLayer_;
  bool optionsFresh_ = false;
  std::vector<PlayedSet> sets_;
  size_t setInPlay_ = 0;
  std::vector<InputScript::Note> notes_;  // the script's, still to come
  size_t nextNote_ = 0;
  bool replaying_ = false;
  bool editorAsked_ = false;
  bool tablesAsked_ = false;
  bool offersDaily_ = false;
  bool dailyAsked_ = false;
  std::string dailyDate_;
  std::string fingerprintLine_;  // the head's data fingerprint
};

}  // namespace pomute

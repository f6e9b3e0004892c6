// Carries each frame's sound from the game to where it goes: the window's
// audio device, a WAV file of a headless run, or nowhere (a headless run
// without one makes no sound and spends nothing on it).
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "audio/game_sound.h"
#include "audio/wav_file.h"
#include "shell/platform.h"
#include "platform/sdl_audio.h"
#include "shell/game.h"

namespace pomute {

class FrameSound final : public PauseListener {
 public:
  explicit FrameSound(SoundSettings& settings) : settings_(settings), sound_(settings) {}

  // Reads the music and the cues. A missing or broken file is reported in
  // `warning` (one line); the game then plays on silent.
  void Load(const std::filesystem::path& programDir, std::string& warning);
  // The window's device; without one the window is silent. The sound of
  // the frames run since OpenDeviceSoon is made and played first.
  void OpenDevice();
  // For a run that writes no file: the window's device is opened later
  // (once the first picture is on the screen, which need not wait for it
  // nor for the sound to be made); until then what each frame's sound is
  // made from is kept for it.
  void OpenDeviceSoon() { deviceSoon_ = true; }
  // A WAV file for a headless run. False (with error) when it cannot be made.
  bool WriteTo(const std::filesystem::path& wav, std::string& error);

  // After each frame that ran.
  void AfterFrame(const Game& game);
  // Completes the WAV file; false (with error) when it could not be written.
  bool Finish(std::string& error);

  void Paused() override;
  void Resumed() override;
  // The choice's cue, at the volumes as they are now, while no frame runs.
  void Preview();

 private:
  SoundSettings& settings_;
  GameSound sound_;
  std::unique_ptr<SdlAudioDevice> device_;
  bool deviceSoon_ = false;
  struct EarlyFrame {
    GameEvents Events;
    int16_t Mode;
  };
  std::vector<EarlyFrame> early_;  // the frames kept for the device to come
  std::unique_ptr<WavWriter> wav_;
};

}  // namespace pomute

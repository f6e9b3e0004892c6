// The game's sound: reads the music and the cues from data/サウンド, and
// after each frame turns what the frame's driver reported into the frame's
// 816 samples (17 ms at 48 kHz). The outputs (the window's audio device,
// the browser's, a WAV file) take those samples as they come, so the sound
// of frame n always starts at sample 816 × n.
#pragma once

#include <array>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "audio/mixer.h"
#include "audio/sound_settings.h"
#include "audio/tune.h"
#include "events/game_events.h"

namespace pomute {

// Where the sound's text lives under the program folder.
inline constexpr const char* MusicFile = "サウンド/音楽.mml";
inline constexpr const char* CueFile = "サウンド/効果音.mml";

class GameSound {
 public:
  explicit GameSound(const SoundSettings& settings) : settings_(settings) {}

  // Reads both files. On failure returns false with one line naming the
  // file, the line and what is wrong; the sound then stays silent.
  bool Load(const std::filesystem::path& programDir, std::string& error);
  // The same from texts in memory (the names are for messages).
  bool LoadTexts(const std::string& music, const std::string& cues, std::string& error);
  bool Loaded() const { return loaded_; }

  // The sound of one frame: its events' cues and jingles, the loop of
  // `gameMode`, rendered into `out` (SamplesPerFrame samples).
  void Frame(const GameEvents& events, int16_t gameMode, int16_t* out);

  // A pause between frames: its cue plays, the music stands still until
  // Resume (which plays its own cue). RenderHeld gives the samples meanwhile.
  void Pause();
  void Resume();
  void RenderHeld(int16_t* out, int count);
  // One cue by its name, over whatever plays (nothing when there is none).
  void PlayCue(const char* name) {
    if (loaded_) mixer_.PlayCue(FindCue(name));
  }

  // The cues and jingles the latest Frame started, by name, in order.
  std::span<const char* const> Started() const { return {started_.data(), startedCount_}; }

  const Mixer& Mix() const { return mixer_; }
  const Tune* FindCue(const std::string& name) const;
  const Tune* FindMusic(const std::string& name) const;

 private:
  const SoundSettings& settings_;
  std::vector<Tune> music_;
  std::vector<Tune> cues_;
  Mixer mixer_;
  bool loaded_ = false;
  std::array<const char*, GameEvents::Capacity> started_{};
  size_t startedCount_ = 0;
};

}  // namespace pomute

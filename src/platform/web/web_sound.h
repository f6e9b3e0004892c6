// The browser's sound: the same synthesizer as the window's, its samples
// posted frame by frame to a small AudioWorklet (a ScriptProcessor where
// worklets are missing) that plays them from a queue. Browsers let a page
// make sound only after the player has pressed a key or clicked, so the
// page's audio starts with the first of those.
#pragma once

#include <filesystem>
#include <string>

#include "audio/game_sound.h"
#include "shell/game.h"

namespace pomute {

class WebSound {
 public:
  explicit WebSound(const SoundSettings& settings) : sound_(settings) {}

  // Reads the music and cues and gets the page ready to start its audio at
  // the first key or click. A problem is said in `warning` (one line); the
  // game then plays silent.
  void Start(const std::filesystem::path& programDir, std::string& warning);

  void AfterFrame(const Game& game);
  void Paused();
  void Resumed();

 private:
  GameSound sound_;
};

}  // namespace pomute

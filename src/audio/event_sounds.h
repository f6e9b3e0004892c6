// What the game sounds like: the cue or jingle each reported event plays,
// and the music loop of each mode. Names are those of the tunes in
// data/サウンド (cues in 効果音.mml, loops and jingles in 音楽.mml).
#pragma once

#include <cstdint>
#include <span>

#include "events/game_events.h"

namespace pomute {

struct EventSound {
  const char* Cue = nullptr;     // a short sound over the music
  const char* Jingle = nullptr;  // a short tune that ducks the loop
};

EventSound SoundOf(const FrameEvent& event);

// The loop that plays under a mode (GameState::GameMode); null for none.
const char* LoopOf(int16_t gameMode);

// Every name the two lists above can give, and the cues of a pause.
std::span<const char* const> CueNames();
std::span<const char* const> MusicNames();
inline constexpr const char* PauseCue = "pause";
inline constexpr const char* ResumeCue = "resume";
inline constexpr const char* ChoiceCue = "choice";

}  // namespace pomute

// Reads the game's music text: a file of named tunes written in a music
// macro language (MML) of the kind Japanese home computers played, for four
// chip voices. The grammar is described at the top of data/サウンド/音楽.mml.
#pragma once

#include <string>
#include <vector>

#include "audio/tune.h"

namespace pomute {

// Reads every tune of `text`. On failure returns false and sets `error` to
// "line N: what is wrong" (the caller puts the file's name in front).
bool ReadTunes(const std::string& text, std::vector<Tune>& tunes, std::string& error);

// The tune of that name, or null.
const Tune* FindTune(const std::vector<Tune>& tunes, const std::string& name);

}  // namespace pomute

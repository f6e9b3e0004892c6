// What every host of a run takes from its command line (or the page's
// query) and the player's settings in the same way.
#pragma once

#include <cstdint>

#include "audio/sound_settings.h"
#include "overlay/language.h"
#include "platform/command_line.h"
#include "settings/settings.h"

namespace pomute {

// The player's sound settings with the command line's over them: --mute
// silences, --volume and --music-volume replace the volumes.
SoundSettings SoundOfRun(SoundSettings stored, const CommandLine& cl);

// The game's language: --lang, else the settings file's, else the locale's
// (the browser's, in the page). A headless run depends on its command line
// alone: Japanese unless --lang.
Language LanguageOfRun(const CommandLine& cl, const Settings& stored);

// The title frames in `seconds` of --demo-idle, at 17 ms a frame or, for
// the game speed assist, at its own period.
int64_t DemoIdleFrames(int seconds, int32_t framePeriodMs = 17);

}  // namespace pomute

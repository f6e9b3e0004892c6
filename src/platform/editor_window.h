// The board editor in the game's window: the SDL mouse, wheel and keys
// turned into the editor's actions, its picture presented when it changes,
// and test play of the open board with the real game.
#pragma once

#include <string>

#include "platform/frame_sound.h"
#include "platform/sdl_platform.h"
#include "shell/folders.h"

namespace pomute {

// Runs the editor on the stage sets of folders.Program until the window
// is closed, describing the kinds in Japanese or English; test play is
// heard through `sound`, whose device opens with the window, and the mute
// key mutes and unmutes `soundSettings`. Returns the program's exit status;
// on a failure to start, 1 with one line in `error`.
int RunEditorWindow(const WindowOptions& window, const GameFolders& folders, bool japanese,
                    FrameSound& sound, SoundSettings& soundSettings, std::string& error);

}  // namespace pomute

// The board editor in the game's window: the SDL mouse, wheel and keys
// turned into the editor's actions, its picture presented when it changes,
// and test play of the open board with the real game.
#pragma once

#include <string>

#include "platform/frame_sound.h"
#include "platform/sdl_platform.h"
#include "run/run_host.h"
#include "shell/folders.h"

namespace pomute {

// Runs the editor on the stage sets of folders.Program until the window
// is closed, describing the kinds in Japanese or English; test play is
// heard through `sound`, whose device opens with the window, and the mute
// key mutes and unmutes `soundSettings`. Returns the program's exit status;
// on a failure to start, 1 with one line in `error`.
// `setName`: the player's board set to edit (see editor::OpenEditor).
int RunEditorWindow(const WindowOptions& window, const GameFolders& folders, const std::string& setName,
                    bool japanese, FrameSound& sound, SoundSettings& soundSettings, std::string& error);

// The editor in the game's own window `host`, opened from the title: the
// same editor until Esc or the window's close button closes it (asking
// twice while edits are unsaved), and then the game goes on. Returns false
// when a stop signal ended it, which ends the game too; a failure to start
// leaves one line in `error`.
bool RunEditorInGameWindow(RunHost& host, const GameFolders& folders, const std::string& setName, bool japanese,
                           bool fit, FrameSound& sound, SoundSettings& soundSettings, std::string& error);

}  // namespace pomute

// The board editor in the page, opened from the title's menu: the page's
// mouse and keys turned into the editor's actions as in the window, the
// player's board sets kept in the browser's storage (the page's
// user_data/boards), and test play of the open board with the real game. The bot check is the
// window's alone: its plays run in threads, which the page has not.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/web/web_platform.h"
#include "run/run.h"

namespace pomute {

class WebEditor {
 public:
  // `programDir`: the preloaded data; the sets are kept in `boardsFolder`
  // (persisted by the page), as in the window: the set in play
  // (`setName`) is edited, or with the shipped set in play a new set is
  // begun as a copy of its boards. Test play is heard through `sound`
  // (null: silence).
  WebEditor(WebPlatform& machine, const std::filesystem::path& programDir, const std::filesystem::path& saveDir,
            const std::filesystem::path& boardsFolder, const std::string& setName, Language language,
            RunSound* sound);
  ~WebEditor();
  WebEditor(const WebEditor&) = delete;
  WebEditor& operator=(const WebEditor&) = delete;

  // Reads the boards and shows the editor; false with one line when the
  // boards cannot be read.
  bool Open(std::string& error);

  // Takes the page's events and acts on them, runs a test play's frame
  // when one is due and presents what changed. False once the editor is
  // closed (Esc, a second time with edits unsaved).
  bool Step();
  // Milliseconds until Step has something to do at the soonest.
  int WaitMs() const;

  // The board set being edited, by its folder's name.
  std::string SetName() const;

  // Where the page's editor kept its one copy of the boards before it kept
  // sets (a data folder's layout).
  static std::filesystem::path EditedFolder(const std::filesystem::path& saveDir);
  // Boards edited there are kept as a set of the player's, once: the
  // folder is renamed aside (never deleted) when the set is made. One line
  // on stderr says what was done, or why nothing was.
  static void KeepEarlierEdits(const std::filesystem::path& saveDir, const std::filesystem::path& boardsFolder);

 private:
  struct State;
  std::unique_ptr<State> s_;
};

}  // namespace pomute

// The board editor in the page, opened from the title's menu: the page's
// mouse and keys turned into the editor's actions as in the window, the
// boards kept in the browser's storage (the page's user_data), and test
// play of the open board with the real game. The bot check is the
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
  // `programDir`: the preloaded data; the edited boards are kept under
  // `saveDir` (persisted by the page), starting as a copy of the shipped
  // ones. Test play is heard through `sound` (null: silence).
  WebEditor(WebPlatform& machine, const std::filesystem::path& programDir, const std::filesystem::path& saveDir,
            Language language, RunSound* sound);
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

  // Where the page keeps the edited boards (a data folder's layout).
  static std::filesystem::path EditedFolder(const std::filesystem::path& saveDir);

 private:
  struct State;
  std::unique_ptr<State> s_;
};

}  // namespace pomute

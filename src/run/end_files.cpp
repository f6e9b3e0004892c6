/*
 * Writes the picture without the overlay, the picture with it, and the state dump, in that order.
 * A failed file adds its line and the next is still tried.
 */
#include "run/end_files.h"

#include "gfx/compose.h"
#include "platform/png_writer.h"
#include "shell/state_dump.h"

namespace pomute {

bool WriteEndFiles(const Game& game, const EndFiles& files, std::vector<std::string>& errors) {
  // The list may already hold the caller's lines, so success means it did not grow, not that it is
  // empty.
  const size_t before = errors.size();
  std::string error;
  if (!files.Screenshot.empty()) {
    Surface picture;
    game.Picture.Compose(picture);
    if (!WritePng(files.Screenshot, picture, error)) errors.push_back("cannot write the screenshot: " + error);
  }
  if (!files.ScreenshotOverlay.empty()) {
    Surface picture;
    ComposeShown(game.Picture, picture);
    if (!WritePng(files.ScreenshotOverlay, picture, error)) errors.push_back("cannot write the screenshot: " + error);
  }
  if (!files.StateDump.empty() && !WriteStateDump(game, files.StateDump, error))
    errors.push_back("cannot write the state dump: " + error);
  return errors.size() == before;
}

}  // namespace pomute

// The window's picture: the 768 x 512 back buffer that the drivers draw
// into every frame, and the status panel Picture1 that keeps its picture
// and covers the back buffer from x 512 while it is visible.
#pragma once

#include <cstdint>

#include "gfx/playfield.h"
#include "gfx/surface.h"
#include "shell/language.h"

namespace pomute {

class OverlayLayer;

// The colour the back buffer is cleared to before every frame.
constexpr Pixel WindowColour = Rgb(240, 240, 240);
// The status panel's background.
constexpr Pixel PanelColour = Rgb(192, 192, 255);

struct Screen {
  static constexpr int Width = 768;
  static constexpr int Height = 512;
  static constexpr int PanelX = 512;

  Surface BackBuffer{Width, Height, WindowColour};
  Surface Picture1{257, 513, PanelColour};
  bool PanelVisible = false;
  // False for a game whose picture nobody ever sees (the bot's): the
  // drivers then leave out the drawing that only makes pixels, and still
  // do all that drawing changes in the game (countdowns, animations).
  bool Shown = true;
  // How many times a layout has repainted the status panel; it keeps its
  // picture in between, so this grows only on the events that change it.
  int64_t PanelRedraws = 0;
  // The playfield's background and standing blocks, kept composed for
  // the back buffer's left 512 x 512 (drawn by DrawGroundAndBoard).
  PlayfieldCache Field;
  // The title's picture under its cursor, and the side-scroller's
  // background, kept likewise.
  StillPicture Title;
  RepeatingBackdrop Backdrop;
  // What lies over the picture in the window and the browser, or null
  // when nothing does. Never part of the picture itself: Compose leaves it
  // out, ComposeInto puts it over.
  const OverlayLayer* Overlay = nullptr;
  // Goes under the paused marker's plate while the game stands paused
  // (the keys that resume or leave), or null.
  const OverlayLayer* PauseNote = nullptr;
  // The language of the paused marker's words.
  Language Words = Language::Japanese;

  // Writes the picture (back buffer and panel, without the overlay) into
  // out (made 768 x 512).
  void Compose(Surface& out) const;
};

}  // namespace pomute

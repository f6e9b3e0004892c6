/*
 * Builds the picture in two opaque copies; the panel goes last, so it hides what lies beneath.
 */
#include "gfx/screen.h"

namespace pomute {

void Screen::Compose(Surface& out) const {
  if (out.Width() != Width || out.Height() != Height) out = Surface(Width, Height);
  Blit(out, 0, 0, Width, Height, BackBuffer, 0, 0, RasterOp::Copy);
  if (PanelVisible) Blit(out, PanelX, 0, Width - PanelX, Height, Picture1, 0, 0, RasterOp::Copy);
}

}  // namespace pomute

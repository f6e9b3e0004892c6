/*
 * Draws plates and words on the overlay layer, marking the box each covers through Layer.Use
 * before it is filled or written.
 */
#include "overlay/painter.h"

namespace pomute {

void Painter::Plate(int x, int y, int width, int height, Pixel argb) const {
  Layer.Fill(Layer.Use(x, y, width, height), argb);
}

void Painter::FramedPlate(int x, int y, int width, int height, Pixel argb, Pixel edge) const {
  Plate(x, y, width, height, edge);
  // Plate has already marked the outer box, so this one needs no Use: a 10 by 6 plate gets an 8 by
  // 4 inside.
  Layer.Fill(LayerBox{x + 1, y + 1, width - 2, height - 2}, argb);
}

int Painter::Text(int x, int y, std::string_view text, Pixel ink, int zoom) const {
  Layer.Use(x, y, Width(text, zoom), BitmapFont::Height * zoom);
  return Font.Draw(Layer, x, y, text, ink, zoom);
}

int Painter::CentredText(int centreX, int y, std::string_view text, Pixel ink, int zoom) const {
  return Text(centreX - Width(text, zoom) / 2, y, text, ink, zoom);
}

int Painter::OutlinedText(int x, int y, std::string_view text, Pixel ink, int zoom) const {
  // The outline is one pixel at every zoom, so the 2 added is not scaled.
  Layer.Use(x - 1, y - 1, Width(text, zoom) + 2, BitmapFont::Height * zoom + 2);
  for (const int dy : {-1, 0, 1}) {
    for (const int dx : {-1, 0, 1}) {
      if (dx != 0 || dy != 0) Font.Draw(Layer, x + dx, y + dy, text, InkDark, zoom);
    }
  }
  // Drawn last, or the eight dark copies would cover the ink.
  return Font.Draw(Layer, x, y, text, ink, zoom);
}

std::string Painter::Keyed(std::string_view text, Language language) const {
  static const KeyLabels defaults;
  return WithKeys(std::string(text), Keys != nullptr ? *Keys : defaults, language);
}

}  // namespace pomute

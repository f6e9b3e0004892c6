// Drawing on the overlay: plates and words, each marking the box it covers.
#pragma once

#include <string_view>

#include "gfx/overlay_layer.h"
#include "overlay/bitmap_font.h"
#include "overlay/key_labels.h"

namespace pomute {

// The overlay's colours.
constexpr Pixel InkWhite = Opaque(Rgb(255, 255, 255));
constexpr Pixel InkGold = Opaque(Rgb(255, 214, 72));
constexpr Pixel InkRed = Opaque(Rgb(255, 84, 84));
constexpr Pixel InkDark = Opaque(Rgb(16, 16, 40));
constexpr Pixel PlateDim = Argb(200, 12, 12, 36);
constexpr Pixel PlateSolid = Argb(236, 16, 20, 56);
constexpr Pixel PlateEdge = Opaque(Rgb(200, 200, 255));

struct Painter {
  OverlayLayer& Layer;
  const BitmapFont& Font;
  const KeyLabels* Keys = nullptr;  // the keys the texts name; null: the default keys

  // A plate of one colour.
  void Plate(int x, int y, int width, int height, Pixel argb) const;
  // A plate with a one-pixel edge.
  void FramedPlate(int x, int y, int width, int height, Pixel argb, Pixel edge) const;
  // Words with their top-left corner at (x, y); returns their width.
  int Text(int x, int y, std::string_view text, Pixel ink, int zoom = 1) const;
  // Words centred on x.
  int CentredText(int centreX, int y, std::string_view text, Pixel ink, int zoom = 1) const;
  // Words with a one-pixel dark outline, readable over any picture.
  int OutlinedText(int x, int y, std::string_view text, Pixel ink, int zoom = 1) const;
  int Width(std::string_view text, int zoom = 1) const { return Font.Width(text) * zoom; }
  // A text with its marks ("{button1}") replaced by the names of the keys
  // bound (see WithKeys).
  std::string Keyed(std::string_view text, Language language) const;
};

}  // namespace pomute

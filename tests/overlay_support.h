// Finding the overlay's words in a picture by the font's own glyphs.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "overlay/bitmap_font.h"

namespace pomute::testing {

inline const BitmapFont& GameFont() {
  static const BitmapFont font = [] {
    BitmapFont f;
    std::string error;
    if (!f.Load(std::filesystem::path(POMUTE_DATA_DIR) / "データ/フォント.txt", error)) throw std::runtime_error(error);
    return f;
  }();
  return font;
}

// Where `text`, drawn with the game's font at `zoom` in `ink`, stands
// inside `region` of the picture: the first place where every one of its
// ink pixels shows `ink`. Works on anything with At(x, y) giving 0xRRGGBB.
template <typename Picture>
std::optional<std::pair<int, int>> FindText(const Picture& picture, int width, int height, std::string_view text,
                                            Pixel ink, int zoom, LayerBox region) {
  OverlayLayer stamp;
  const int textWidth = GameFont().Draw(stamp, 0, 0, text, Opaque(ink), zoom);
  const int textHeight = BitmapFont::Height * zoom;
  std::vector<std::pair<int, int>> dots;
  for (int y = 0; y < std::min(textHeight, OverlayLayer::Height); ++y)
    for (int x = 0; x < std::min(textWidth, OverlayLayer::Width); ++x)
      if (stamp.At(x, y) != 0) dots.emplace_back(x, y);
  if (dots.empty()) return std::nullopt;
  const Pixel want = ink & 0x00FFFFFFu;
  for (int oy = region.Y; oy + textHeight <= std::min(height, region.Y + region.Height); ++oy) {
    for (int ox = region.X; ox + textWidth <= std::min(width, region.X + region.Width); ++ox) {
      bool all = true;
      for (const auto& [x, y] : dots) {
        if (picture.At(ox + x, oy + y) != want) {
          all = false;
          break;
        }
      }
      if (all) return std::make_pair(ox, oy);
    }
  }
  return std::nullopt;
}

}  // namespace pomute::testing

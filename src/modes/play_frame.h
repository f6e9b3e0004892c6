// What the block-count and baseball drivers share besides the engine: the
// banners every block-breaking mode shows in the middle of the playfield,
// and the playfield drawn in the order all three drivers draw it.
#pragma once

#include <cstdint>

#include "shell/game.h"

namespace pomute {

// Where the banners stand on the playfield.
constexpr int32_t BannerX = 160;
constexpr int32_t BannerY = 240;
// Banners of the value sheet: left edge of each, and their widths.
constexpr int32_t StartBanner = 512;
constexpr int32_t ClearBanner = 704;
constexpr int32_t OverBanner = 896;
constexpr int32_t BannerWidth = 192;
constexpr int32_t HalfInningBanner = 2048;  // + 160 for the bottom half
constexpr int32_t ResultBanner = 1568;      // + 160 per result (1 team 0, 2 team 1)
constexpr int32_t NarrowBannerWidth = 160;

// One more frame of a banner that stands for `frames` frames: while `on`
// is 1 it counts the frame, draws the banner and takes it down once it has
// been drawn that often.
void ShowBanner(Game& game, int16_t& on, int16_t& ticks, int32_t sheetX, int32_t width,
                int16_t frames);

// A banner that stands until the bunt button is pressed: while `on` is 1
// it counts the frame and draws the banner; once it has been drawn
// `frames` times a press takes it down (on = 0) and the result is true.
bool ShowBannerUntilPress(Game& game, int16_t& on, int16_t& ticks, int32_t sheetX, int32_t width,
                          int16_t frames);

// The batter's part of a frame of play before the strike: he walks and
// takes the buttons, his swing advances while the ball is in flight, and
// InReach is set. True when the ball is in reach of a bunt or a swing.
bool BatterMeetsBall(GameState& s);

// Background, the board's rows 0..rows-1 with their break countdowns, the
// ball (advancing its animation counter) and the batter with his bat.
void DrawPlayfield(Game& game, int rows, int16_t& ballFrame);

}  // namespace pomute

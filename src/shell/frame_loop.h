// Start-up and the frame loop: load every picture and board, then run one
// frame after another, each cleared, paced, driven by the current mode's
// driver and presented.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "shell/frame_stats.h"
#include "shell/game.h"

namespace pomute {

// The frame limiter: true when the next frame may start (and schedules the
// one after it 1000 / framesPerSecond ms later, rounded), false while it is
// still too early. Works across the wrap of the 32-bit clock.
bool FrameDue(GameState& s, Platform& machine, int32_t framesPerSecond);

// Milliseconds from the latest clock reading to the next due time; negative
// or zero once the frame is due. Safe across the clock's wrap.
int32_t MillisecondsUntilDue(const FrameLimiterState& limiter);

// Seeds the generator, loads the eleven sheets and the three stage files
// and leaves the game on the title. On failure returns false with a
// one-line error naming the file and what is wrong; no frame may run then.
bool StartUp(Game& game, uint32_t seed, std::string& error);

// A seed from the time of day.
uint32_t SeedFromTimeOfDay();

// Runs the driver of the current GameMode once; modes without a driver
// leave the cleared back buffer as it is.
void RunDriver(Game& game);


// One frame: clear, wait until due, take window events, drive, present. Returns false once the
// window has been closed (the frame is then not run) or once the driver has set
// Game::FatalError (the frame is then not presented).
bool RunFrame(Game& game, FrameTimes* times = nullptr);

// For hosts that call back instead of waiting (the browser's timers): one
// FrameDue reading, and when the frame is due, the frame as RunFrame runs
// it. The host calls again soon; MillisecondsUntilDue says how soon.
enum class FrameTick { NotDue, Ran, Closed };
FrameTick RunFrameIfDue(Game& game, FrameTimes* times = nullptr);

}  // namespace pomute
